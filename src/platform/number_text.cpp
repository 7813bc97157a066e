/*
 * Turns floating-point values into text with fmt's default format and reads decimal text back with
 * strtof. PlainText starts from the output of ShortestText and moves the decimal point itself, so
 * both give the same digits. ReadFloat screens the characters first and then leaves the grammar
 * and the range to strtof.
 */
#include "platform/number_text.h"

#include <spdlog/fmt/fmt.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

std::string ShortestText(float value) {
  return fmt::format("{}", value);
}

std::string ShortestText(double value) {
  return fmt::format("{}", value);
}

std::string PlainText(float value) {
  const std::string s = ShortestText(value);
  const std::size_t e = s.find('e');
  if (e == std::string::npos || !std::isfinite(value)) return s;
  std::string digits;
  for (char c : std::string_view(s).substr(0, e)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // The mantissa has one digit before its point, so the point falls after exponent + 1 digits.
  const int point = std::atoi(s.c_str() + e + 1) + 1;
  std::string out = s.front() == '-' ? "-" : "";
  // 1.5e-07 has digits "15" and point -6, which gives "0.", six zeros and "15".
  if (point <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    // 1e+20 has digits "1" and point 21, so twenty zeros follow.
    out += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
           digits.substr(static_cast<std::size_t>(point));
  }
  return out;
}

std::optional<float> ReadFloat(std::string_view text) {
  // strtof alone would take leading spaces, "+", "0x…", "inf" and "nan": only decimal text passes.
  bool digit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '-' && (i == 0 || text[i - 1] == 'e' || text[i - 1] == 'E')) {
    } else if (c == '+' && i > 0 && (text[i - 1] == 'e' || text[i - 1] == 'E')) {
    } else if (c != '.' && c != 'e' && c != 'E') {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  // strtof needs a terminating null, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(copy.c_str(), &end);
  // Text such as "1e" or "1.2.3" passes the character test, but strtof stops before its end. errno
  // is cleared beforehand because a successful call leaves an old ERANGE in place.
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
  return value;
}

char* WriteShortest(char* out, float value) {
  return fmt::format_to(out, "{}", value);
}

char* WriteShortest(char* out, double value) {
  return fmt::format_to(out, "{}", value);
}
