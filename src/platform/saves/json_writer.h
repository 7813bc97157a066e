#pragma once
// Compact JSON text written straight into one string, for the save-all: building a JSON document first
// costs an allocation per key and value, and the autosave serialises every record on the main thread.
// The text is the one nlohmann's dump() makes of the same document (strings escaped the same way, valid
// UTF-8 passed through, invalid UTF-8 refused), except that a float is written in the fewest digits
// that read back as the same float (0.3f is "0.3" where the document had 0.30000001192092896), and that
// NaN and infinity are refused where the document had null.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/bigint.h"
#include "platform/number_text.h"

// A member name from the program's own text, checked when it is compiled: it needs no escaping, so the
// writer copies it as it is. (A name that is not a literal goes through Key(std::string_view).)
class JsonName {
 public:
  template <std::size_t N>
  consteval JsonName(const char (&text)[N]) : text_(text), size_(N - 1) {
    for (std::size_t i = 0; i + 1 < N; ++i) {
      auto c = static_cast<unsigned char>(text[i]);
      if (c < 0x20 || c == '"' || c == '\\') throw "a JsonName must need no escaping";
    }
  }
  const char* c_str() const { return text_; }
  std::string_view view() const { return {text_, size_}; }

 private:
  const char* text_;
  std::size_t size_;
};

class JsonWriter {
 public:
  // capacity: about the length of the whole text, so that the buffer is allocated once.
  explicit JsonWriter(std::size_t capacity = 256) : out_(capacity, '\0') {}

  void BeginObject() {
    *Room(1) = '{';
    ++size_;
    first_ = true;
  }
  void EndObject() {
    *Room(1) = '}';
    ++size_;
    first_ = false;  // the object was a value: its parent's next member needs a comma
  }
  // Any text as a name, escaped. (A literal goes to Key(JsonName) instead.)
  template <class Text>
  requires(std::is_convertible_v<const Text&, std::string_view> &&
           !std::is_array_v<Text>) void Key(const Text& name) {
    Comma();
    String(name);
    *Room(1) = ':';
    ++size_;
  }
  void Key(JsonName name) {
    std::string_view text = name.view();
    char* o = Room(text.size() + 4);
    if (!first_) *o++ = ',';
    first_ = false;
    *o++ = '"';
    o = Copy(o, text.data(), text.size());
    *o++ = '"';
    *o++ = ':';
    End(o);
  }

  // bool, any integer, float or double, text, or a big integer (as its decimal text).
  template <class T>
  void Value(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      End(value ? Copy(Room(4), "true", 4) : Copy(Room(5), "false", 5));
    } else if constexpr (std::is_integral_v<T>) {
      char* o = Room(24);
      End(std::to_chars(o, o + 24, value).ptr);
    } else if constexpr (std::is_floating_point_v<T>) {
      Number(value);
    } else if constexpr (std::is_same_v<T, BigInt>) {
      String(value.str());
    } else {
      String(std::string_view(value));
    }
  }

  template <class T>
  void Member(JsonName name, const T& value) {
    Key(name);
    Value(value);
  }

  std::string_view Text() const { return {out_.data(), size_}; }
  std::string Take() {
    out_.resize(size_);
    size_ = 0;
    return std::move(out_);
  }

 private:
  // The text goes into out_ through pointers: out_ is kept larger than the text, whose end is size_.
  char* Room(std::size_t n) {
    if (out_.size() - size_ < n) [[unlikely]]
      Grow(n);
    return out_.data() + size_;
  }
  [[gnu::noinline]] void Grow(std::size_t n) { out_.resize(std::max(2 * out_.size(), size_ + n)); }
  void End(char* o) { size_ = static_cast<std::size_t>(o - out_.data()); }
  static char* Copy(char* o, const void* bytes, std::size_t n) {
    std::memcpy(o, bytes, n);
    return o + n;
  }
  void Comma() {
    if (!first_) {
      *Room(1) = ',';
      ++size_;
    }
    first_ = false;
  }

  template <class T>
  void Number(T value) {
    // JSON has no NaN or infinity. nlohmann writes null for them, which no loader takes for a number:
    // the file would be lost at the next start. The stores keep their numbers finite; one that slipped
    // through fails the save, and the last good file stays.
    if (!std::isfinite(value)) throw std::invalid_argument("a save holds no NaN or infinity");
    // nlohmann reads every number as a double and then rounds it to the float. Of all 2^32 floats, only
    // ±7.038531e-26 has a shortest text that this second rounding takes to a neighbour: it gets the
    // double's digits, which read back exactly.
    if constexpr (std::is_same_v<T, float>) {
      if (std::fabs(value) == 7.038531e-26f) {
        Number(static_cast<double>(value));
        return;
      }
    }
    char* begin = Room(40);
    char* o = WriteShortest(begin, value);
    // A whole number keeps a ".0", so the file still reads it as a floating-point number.
    if (std::find_if(begin, o, [](char c) { return c == '.' || c == 'e'; }) == o) o = Copy(o, ".0", 2);
    End(o);
  }

  // The length of the UTF-8 sequence at p, or 0 when it is not one (overlong forms, surrogates and code
  // points past U+10FFFF included).
  static std::size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
    auto within = [&](std::size_t i, unsigned char lo, unsigned char hi) {
      return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    unsigned char c = p[0];
    if (c >= 0xE0 && c <= 0xEF) {  // first, since Chinese is three bytes a character
      unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
      unsigned char hi = c == 0xED ? 0x9F : 0xBF;
      return within(1, lo, hi) && within(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xC2 && c <= 0xDF) return within(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xF0 && c <= 0xF4) {
      unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
      unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
      return within(1, lo, hi) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
  }

  void String(std::string_view text) {
    // Room for the worst case, every byte a six-byte escape, so the loop needs no checks.
    char* o = Room(6 * text.size() + 2);
    *o++ = '"';
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    const auto* run = p;  // start of the bytes that go out as they are
    while (p < end) {
      unsigned char c = *p;
      if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
        ++p;
      } else if (c >= 0x80) {
        std::size_t n = Utf8Length(p, end);
        if (n == 0) throw std::invalid_argument("JSON text must be valid UTF-8");
        p += n;
      } else {
        o = Escape(Copy(o, run, p - run), c);
        run = ++p;
      }
    }
    o = Copy(o, run, p - run);
    *o++ = '"';
    End(o);
  }

  static char* Escape(char* o, unsigned char c) {
    *o++ = '\\';
    switch (c) {
      case '"':
        *o++ = '"';
        return o;
      case '\\':
        *o++ = '\\';
        return o;
      case '\b':
        *o++ = 'b';
        return o;
      case '\f':
        *o++ = 'f';
        return o;
      case '\n':
        *o++ = 'n';
        return o;
      case '\r':
        *o++ = 'r';
        return o;
      case '\t':
        *o++ = 't';
        return o;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        const char code[] = {'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        return Copy(o, code, sizeof code);
      }
    }
  }

  std::string out_;
  std::size_t size_ = 0;
  bool first_ = true;  // no member yet in the open object
};
