#pragma once
// What the SDL front end shares: where our generated pictures and sounds lie, the skin's nine-slice
// borders, the CJK font file, and the start and end of SDL's libraries.
//
// The generated folder holds Res/…, Music/… and skin.json. CARTLINE_GENERATED_ASSETS in the environment
// wins, then a folder set at start-up (an installed game, the phone build), then the build's own.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

struct SDL_Surface;

namespace sdlfront {

void SetGeneratedFolder(std::filesystem::path folder);
std::filesystem::path GeneratedFolder();

// The nine-slice borders and picture files of skin.json, by resource path ("Res/ui/button_orange").
class Skin {
 public:
  struct Sprite {
    std::filesystem::path file;  // relative to the generated folder
    // left, top, right, bottom in pixels of the picture; all zero: stretched whole
    std::array<float, 4> slice{0, 0, 0, 0};
    bool sliced() const { return slice[0] > 0 || slice[1] > 0 || slice[2] > 0 || slice[3] > 0; }
  };

  // Reads <folder>/skin.json; a folder without one gives an empty skin (every picture stretched whole).
  static Skin Load(const std::filesystem::path& folder);
  // The entry of a path; one without an entry is the file <path>.png, not sliced.
  Sprite Find(const std::string& path) const;
  size_t size() const { return sprites_.size(); }

 private:
  std::unordered_map<std::string, Sprite> sprites_;
};

// The font file for Chinese text: CARTLINE_FONT in the environment, then a file set at start-up, then
// what fontconfig names for Chinese, then the usual places of the common CJK fonts. Every candidate
// must exist and hold the game's characters. Empty when there is none.
void SetFontFile(std::filesystem::path file);
std::filesystem::path FindFontFile();
// The desktop font configuration's best match for Chinese text (empty where there is none).
std::filesystem::path FontconfigChoice();

// Shows one line in the desktop's error message box (with its own OK button) and waits until it is
// closed; false where no box can be shown (no display).
bool ShowErrorBox(const std::string& title, const std::string& line);

// A surface in ARGB8888, the format pictures are drawn in; the one given is freed when converted.
SDL_Surface* ToArgb(SDL_Surface* surface);

// Holds SDL (without any subsystem), SDL_image and SDL_ttf for as long as it lives; nests freely. The
// window and the audio device add their own subsystems.
class Libraries {
 public:
  Libraries();
  ~Libraries();
  Libraries(const Libraries&) = delete;
  Libraries& operator=(const Libraries&) = delete;
  // Empty when everything started.
  const std::string& error() const { return error_; }

 private:
  std::string error_;
  bool ttf_ = false;
};

}  // namespace sdlfront
