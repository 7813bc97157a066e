/*
 * Turns tagged UTF-8 text into styled runs, and styled runs into measured lines. ParseRichText
 * keeps a stack of open tags and hands each stretch of text to AppendText, which stamps it with
 * the style of that stack. LayoutText then decodes the runs into one flat list of glyphs, chooses
 * breaks as indexes into that list, and lets MakeLine regroup each range into pieces by run. Text
 * is UTF-8 bytes on the way in and out but code points inside the layout, so byte positions and
 * glyph indexes must not be mixed.
 */
#include "platform/tree/rich_text.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/number_text.h"

// ---------------------------------------------------------------- UTF-8

namespace utf8 {

std::u32string Decode(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    int extra = byte < 0x80           ? 0
                : (byte >> 5) == 0x6  ? 1
                : (byte >> 4) == 0xE  ? 2
                : (byte >> 3) == 0x1E ? 3
                                      : -1;
    // The second test catches a sequence cut off by the end of the text. The bytes E4 BD alone
    // give two marks: E4 wants two more bytes and finds one, then BD cannot start a sequence.
    if (extra < 0 || i + extra >= text.size()) {
      out.push_back(0xFFFD);  // a stray byte stands for itself as a replacement mark
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes. E4 BD A0 starts as 4, becomes 0x13D and ends as 0x4F60.
    char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips the lead byte alone, so the byte that broke the sequence is decoded on its own: C3
      // 41 gives U+FFFD and then "A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Encode(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) Append(out, cp);
  return out;
}

// Malformed bytes count too, one for each replacement mark that Decode produces.
size_t Length(std::string_view text) {
  return Decode(text).size();
}

// Steps back over continuation bytes (10xxxxxx) to the byte that starts the last sequence and cuts
// there. For 61 C3 A9 the end moves from 3 to 1, leaving "a". Empty text stays empty.
std::string DropLast(std::string_view text) {
  size_t end = text.size();
  if (end == 0) return {};
  --end;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

}  // namespace utf8

// ---------------------------------------------------------------- Colours

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects the digits without "#". Three or six digits leave alpha at 1; one bad digit rejects the
// whole colour.
std::optional<Color> ParseHex(std::string_view hex) {
  if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
  bool shorthand = hex.size() <= 4;
  float channel[4] = {0, 0, 0, 1};
  size_t count = shorthand ? hex.size() : hex.size() / 2;
  for (size_t i = 0; i < count; ++i) {
    // Shorthand reads the same digit twice, so "F" is 15 * 16 + 15 = 255 and "F00" equals
    // "FF0000".
    int hi = HexDigit(hex[shorthand ? i : 2 * i]);
    int lo = HexDigit(hex[shorthand ? i : 2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channel[0], channel[1], channel[2], channel[3]};
}

struct NamedColor {
  std::string_view name;
  std::string_view hex;
};

// Names must be lower case, because ParseColor lowers its input before comparing, and the hex
// values carry no "#", as ParseHex expects.
constexpr NamedColor kNamedColors[] = {
    {"aqua", "00ffff"},    {"black", "000000"},    {"blue", "0000ff"},      {"brown", "a52a2a"},
    {"cyan", "00ffff"},    {"darkblue", "0000a0"}, {"fuchsia", "ff00ff"},   {"green", "008000"},
    {"grey", "808080"},    {"gray", "808080"},     {"lightblue", "add8e6"}, {"lime", "00ff00"},
    {"magenta", "ff00ff"}, {"maroon", "800000"},   {"navy", "000080"},      {"olive", "808000"},
    {"orange", "ffa500"},  {"purple", "800080"},   {"red", "ff0000"},       {"silver", "c0c0c0"},
    {"teal", "008080"},    {"white", "ffffff"},    {"yellow", "ffff00"},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

}  // namespace

std::optional<Color> ParseColor(std::string_view text) {
  // The length test keeps a lone quote character from being taken as both the opening and the
  // closing quote.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
    text = text.substr(1, text.size() - 2);
  }
  if (!text.empty() && text.front() == '#') return ParseHex(text.substr(1));
  std::string lower = Lower(text);
  for (const auto& named : kNamedColors) {
    if (named.name == lower) return ParseHex(named.hex);
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- Rich text

namespace {

struct OpenTag {
  std::string name;
  std::optional<Color> color;
  std::optional<float> size;
};

// A tag's inside ("color=red", "/b") as an opening tag we know, or nothing.
std::optional<OpenTag> ParseOpening(std::string_view inside) {
  size_t eq = inside.find('=');
  std::string name = Lower(inside.substr(0, eq));
  std::string_view value = eq == std::string_view::npos ? std::string_view{} : inside.substr(eq + 1);
  if (name == "b" || name == "i") {
    // "<b=1>" is refused here, so ParseRichText shows it as typed.
    if (eq != std::string_view::npos) return std::nullopt;
    return OpenTag{name, {}, {}};
  }
  if (name == "color") {
    auto color = ParseColor(value);
    if (!color) return std::nullopt;
    return OpenTag{name, color, {}};
  }
  if (name == "size") {
    std::optional<float> size = ReadFloat(value);
    if (!size || *size <= 0) return std::nullopt;
    return OpenTag{name, {}, *size};
  }
  return std::nullopt;
}

// Walks from the outermost tag to the innermost: bold and italic add up, while an inner colour or
// size replaces the outer one.
TextRun StyleOf(const std::vector<OpenTag>& stack) {
  TextRun run;
  for (const auto& tag : stack) {
    if (tag.name == "b") run.bold = true;
    if (tag.name == "i") run.italic = true;
    if (tag.color) run.color = tag.color;
    if (tag.size) run.size = tag.size;
  }
  return run;
}

void AppendText(std::vector<TextRun>& runs, const std::vector<OpenTag>& stack, std::string_view text) {
  if (text.empty()) return;
  TextRun style = StyleOf(stack);
  if (!runs.empty()) {
    TextRun& last = runs.back();
    // Compares the style fields one by one because TextRun's own equality includes the text.
    // Merging keeps "a<x>b", which arrives as "a", "<" and "x>b", in a single run.
    if (last.color == style.color && last.bold == style.bold && last.italic == style.italic &&
        last.size == style.size) {
      last.text += text;
      return;
    }
  }
  style.text = std::string(text);
  runs.push_back(std::move(style));
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<OpenTag> stack;
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      AppendText(runs, stack, text.substr(i));
      break;
    }
    AppendText(runs, stack, text.substr(i, open - i));
    size_t close = text.find('>', open);
    if (close == std::string_view::npos) {
      AppendText(runs, stack, text.substr(open));
      break;
    }
    std::string_view inside = text.substr(open + 1, close - open - 1);
    bool handled = false;
    if (!inside.empty() && inside.front() == '/') {
      // A closing tag matches the innermost open tag alone. In "<b><i>x</b>" the "</b>" meets "i",
      // so it is shown as typed and both styles stay on.
      if (!stack.empty() && stack.back().name == Lower(inside.substr(1))) {
        stack.pop_back();
        handled = true;
      }
    } else if (auto tag = ParseOpening(inside)) {
      stack.push_back(std::move(*tag));
      handled = true;
    }
    if (handled) {
      i = close + 1;
    } else {
      AppendText(runs, stack, "<");  // not a tag after all: show it and look again after the '<'
      // Going on after the "<" rather than after the ">" finds a real tag inside a false one:
      // "<<b>x" shows "<" and then a bold "x".
      i = open + 1;
    }
  }
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const auto& run : ParseRichText(text)) out += run.text;
  return out;
}

// ---------------------------------------------------------------- Measuring and lines

namespace {
// Characters that the estimate draws a full em wide. LayoutText also uses this to decide where a
// line may break without a space, so changing a range changes both widths and breaks.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}
}  // namespace

TextMeasurer::TextMeasurer() {
  static std::uint64_t next_id = 0;  // measurers are made on the main thread
  // Counting starts at 1, so no measurer made here has the id 0.
  id_ = ++next_id;
}

float TextMeasurer::Advance(char32_t c, float font_size) const {
  if (c == '\n') return 0;
  return IsWide(c) ? font_size : font_size * 0.5f;
}

float TextMeasurer::LineHeight(float font_size) const {
  return font_size * 1.2f;
}

namespace {

struct Glyph {
  char32_t c;
  size_t run;
  float advance;
};

// Chinese typesetting: closing punctuation never starts a line and opening punctuation never ends
// one, so "，" and "。" stay with the character before them and "（" with the one after.
bool NeverStartsALine(char32_t c) {
  static constexpr std::u32string_view kClosing = U"，。、；：？！）》」』】〕〗〉”’…—·～％,.;:?!)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}
bool NeverEndsALine(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（《「『【〔〖〈“‘([{";
  return kOpening.find(c) != std::u32string_view::npos;
}
// False at both ends of the list; a caller that accepts a break after the last glyph has to test
// for that itself.
bool MayBreakBefore(const std::vector<Glyph>& glyphs, size_t i) {
  return i > 0 && i < glyphs.size() && !NeverStartsALine(glyphs[i].c) && !NeverEndsALine(glyphs[i - 1].c);
}

// Builds one line from the glyphs in [begin, end), opening a new piece whenever the run changes.
// An empty range gives a line without pieces that still has the height of the base font, so blank
// lines take up space.
TextLine MakeLine(const std::vector<Glyph>& glyphs, size_t begin, size_t end,
                  const std::vector<TextRun>& runs, float font_size, float line_spacing,
                  const TextMeasurer& measurer) {
  TextLine line;
  line.height = measurer.LineHeight(font_size) * line_spacing;
  // No glyph has this run index, so the first glyph always opens a piece and pieces.back() below
  // is valid.
  size_t current_run = runs.size();
  for (size_t i = begin; i < end; ++i) {
    const Glyph& g = glyphs[i];
    if (g.run != current_run) {
      current_run = g.run;
      const TextRun& run = runs[g.run];
      // The style without the run's text: a long text is one run, copied whole on every line otherwise.
      line.pieces.push_back(TextRun{{}, run.color, run.bold, run.italic, run.size});
      // The tallest run sets the height: with a base size of 10 and a run of size 20 the line is
      // 24 high at spacing 1. A smaller run does not shrink it below the base height.
      line.height =
          std::max(line.height, measurer.LineHeight(runs[g.run].size.value_or(font_size)) * line_spacing);
    }
    utf8::Append(line.pieces.back().text, g.c);
    line.width += g.advance;
  }
  return line;
}

}  // namespace

// Fills lines greedily in one pass, remembering the latest place where a break is allowed. At size
// 10 and width 30 with the estimate's advances, "ab cd ef" reaches exactly 30 after the second
// space; "e" would make 35, so "ab cd" is emitted without its space and "ef" follows.
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, float font_size, float max_width,
                                 bool wrap, float line_spacing, const TextMeasurer& measurer) {
  std::vector<Glyph> glyphs;
  for (size_t r = 0; r < runs.size(); ++r) {
    float size = runs[r].size.value_or(font_size);
    for (char32_t c : utf8::Decode(runs[r].text)) glyphs.push_back({c, r, measurer.Advance(c, size)});
  }
  bool limited = wrap && max_width > 0;
  std::vector<TextLine> lines;
  size_t start = 0;
  size_t last_break = 0;  // a line may end before this glyph; 0 (or start): no chance yet
  float width = 0;
  auto emit = [&](size_t end) {
    lines.push_back(MakeLine(glyphs, start, end, runs, font_size, line_spacing, measurer));
  };
  for (size_t i = 0; i < glyphs.size(); ++i) {
    char32_t c = glyphs[i].c;
    if (c == '\n') {
      emit(i);
      // The newline glyph lies between the two ranges and is part of neither line.
      start = last_break = i + 1;
      width = 0;
      continue;
    }
    // Must come before the overflow test, so that a wide glyph which does not fit can itself move
    // to the next line.
    if (IsWide(c) && i > start && MayBreakBefore(glyphs, i)) last_break = i;
    // Requiring i > start puts at least one glyph on each wrapped line, even when max_width is
    // narrower than a glyph. A space may overhang, since it is trimmed at the wrap.
    if (limited && i > start && width + glyphs[i].advance > max_width && c != ' ') {
      size_t end = last_break > start ? last_break : i;
      size_t shown = end;
      while (shown > start && glyphs[shown - 1].c == ' ') --shown;  // no trailing space on a wrapped line
      emit(shown);
      start = end;
      while (start < i && glyphs[start].c == ' ') ++start;  // the space that broke the line is not shown
      width = 0;
      // Glyphs after the break have already been passed and now belong to the new line. When "aaa
      // bbbb" overflows at the third "b", two of them carry over and the width restarts at 10.
      for (size_t k = start; k < i; ++k) width += glyphs[k].advance;
      last_break = start;
    }
    width += glyphs[i].advance;
    // Breaks come from spaces and wide characters alone, which is why a no-break space holds its
    // neighbours together.
    if ((c == ' ' || IsWide(c)) && (i + 1 == glyphs.size() || MayBreakBefore(glyphs, i + 1))) {
      last_break = i + 1;
    }
  }
  // Runs even without glyphs, so empty text gives one line and text ending in a newline gives a
  // last blank one.
  emit(glyphs.size());
  return lines;
}
