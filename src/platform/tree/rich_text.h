#pragma once
// Text as the UI shows it: UTF-8 helpers, HTML colours, the rich-text tags that colour parts of a text
// ("<color=red>1-999999</color>", "<color=#E53C3C>…</color>", also <b>, <i> and <size=N>), and the
// breaking of a text into lines for a given width.
//
// Tags: a recognised opening tag starts a run with that style; its closing tag ends it (tags nest). A
// tag that is not recognised, or a closing tag without its opening tag, is shown as typed. An opening
// tag that is never closed styles the text up to the end. Measuring is behind TextMeasurer so that a
// real font (the SDL front end) can replace the estimate that headless runs use.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tree/color.h"

namespace utf8 {
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t code_point);
size_t Length(std::string_view text);  // in code points
// The text without its last code point.
std::string DropLast(std::string_view text);
}  // namespace utf8

// "#E53C3C", "#E53C3C80", "#F00", "#F008", or one of the named colours (red, green, blue, white, black,
// yellow, orange, grey, …); nothing when it is neither.
std::optional<Color> ParseColor(std::string_view text);

struct TextRun {
  std::string text;
  std::optional<Color> color;  // none: the text's own colour
  bool bold = false;
  bool italic = false;
  std::optional<float> size;  // none: the text's own font size
  bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> ParseRichText(std::string_view text);
// The text without its recognised tags.
std::string StripRichText(std::string_view text);

class TextMeasurer {
 public:
  TextMeasurer();
  virtual ~TextMeasurer() = default;
  // How far the pen moves after this character at this size.
  virtual float Advance(char32_t c, float font_size) const;
  virtual float LineHeight(float font_size) const;
  // Whether the font has a picture of c: an input field takes no character that would show as a box.
  virtual bool CanDraw(char32_t) const { return true; }
  // Unique among every measurer made: lines laid out with another measurer are stale, even when the
  // new one happens to live at the old one's address.
  std::uint64_t id() const { return id_; }

 private:
  std::uint64_t id_;
};

// One line of a laid-out text: pieces of runs, left to right.
struct TextLine {
  std::vector<TextRun> pieces;
  float width = 0;
  float height = 0;
};

// Breaks runs into lines no wider than max_width (no limit when max_width ≤ 0 or wrap is off). Lines
// break at "\n", after a space, and between any two CJK characters; a no-break space (U+00A0) never
// breaks, closing punctuation never starts a line nor opening punctuation ends one, and a word longer
// than the line is cut where it must be.
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, float font_size, float max_width,
                                 bool wrap, float line_spacing, const TextMeasurer& measurer);
