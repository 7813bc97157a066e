/*
 * Locates the generated pictures and a font with Chinese characters, reads the skin's nine-slice
 * table, and starts SDL's image and font libraries. For both folder and font the environment
 * variable comes before the override set by the program. The overrides live in function-level
 * statics that are read again at each lookup, so a later setter call affects the next answer. A
 * font candidate counts only once HoldsChinese has opened it and found the probe character.
 */
#include "platform/sdl/sdl_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#if defined(__linux__) && !defined(__ANDROID__)
#include <fontconfig/fontconfig.h>
#endif

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/dev_log.h"

namespace sdlfront {
namespace {

std::optional<std::filesystem::path>& FolderOverride() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

std::optional<std::filesystem::path>& FontOverride() {
  static std::optional<std::filesystem::path> file;
  return file;
}

// A character of the title, which a font without Chinese lacks.
constexpr Uint32 kProbeCharacter = U'矿';

bool HoldsChinese(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code form reports a bad path as false instead of throwing; an empty path, which is
  // what FontconfigChoice gives when it finds nothing, ends here too.
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return false;
  Libraries libraries;  // TTF_Init nests, so a probe may run before anything else started
  TTF_Font* font = TTF_OpenFontIndex(file.string().c_str(), 16, 0);
  if (!font) return false;
  bool ok = TTF_GlyphIsProvided32(font, kProbeCharacter) != 0;
  // The font must be closed before libraries goes out of scope, since its destructor may be the
  // last TTF_Quit.
  TTF_CloseFont(font);
  return ok;
}

const std::vector<std::filesystem::path>& KnownFontFiles() {
  static const std::vector<std::filesystem::path> files = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
      "/system/fonts/NotoSansCJK-Regular.ttc",
      "/system/fonts/NotoSansSC-Regular.otf",
      "/System/Library/Fonts/PingFang.ttc",
      "C:/Windows/Fonts/msyh.ttc",
  };
  return files;
}

}  // namespace

// fontconfig's best match for Chinese text, on desktops that have it (asked through the library: no
// shell and no other program are involved).
std::filesystem::path FontconfigChoice() {
#if defined(__linux__) && !defined(__ANDROID__)
  if (!FcInit()) return {};
  std::filesystem::path found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
  if (!pattern) return {};
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // fontconfig answers with its nearest font even when none covers the language asked for, so the
  // result is just a candidate for HoldsChinese to check.
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      // The string belongs to match, so it is copied into the path before the pattern is
      // destroyed.
      found = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
#else
  return {};
#endif
}

void SetGeneratedFolder(std::filesystem::path folder) {
  FolderOverride() = std::move(folder);
}

std::filesystem::path GeneratedFolder() {
  // A variable that is set but empty counts as unset, and the search goes on to the override.
  if (const char* env = std::getenv("CARTLINE_GENERATED_ASSETS"); env && *env) return env;
  if (FolderOverride()) return *FolderOverride();
#ifdef CARTLINE_GENERATED_ASSETS_DIR
  return CARTLINE_GENERATED_ASSETS_DIR;
#else
  return "assets-generated";
#endif
}

// ---------------------------------------------------------------- Skin

Skin Skin::Load(const std::filesystem::path& folder) {
  Skin skin;
  std::ifstream in(folder / "skin.json", std::ios::binary);
  if (!in) return skin;
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // check turns into an empty skin.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
    devlog::Warn("skin: {} cannot be read; pictures are stretched whole", (folder / "skin.json").string());
    return skin;
  }
  for (auto& [path, entry] : doc["sprites"].items()) {
    Sprite sprite;
    sprite.file = std::filesystem::path(path + ".png");
    if (entry.contains("file") && entry["file"].is_string()) {
      sprite.file = std::filesystem::u8path(entry["file"].get<std::string>());
    }
    // Borders are taken only from an array of exactly four; otherwise they stay zero and the
    // picture is stretched whole. An element that is not a number becomes 0: [12, "a", 8, 8] gives
    // 12, 0, 8, 8.
    if (auto slice = entry.find("slice"); slice != entry.end() && slice->is_array() && slice->size() == 4) {
      for (size_t i = 0; i < 4; ++i) sprite.slice[i] = (*slice)[i].is_number() ? (*slice)[i].get<float>() : 0;
    }
    skin.sprites_[path] = sprite;
  }
  return skin;
}

Skin::Sprite Skin::Find(const std::string& path) const {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  Sprite sprite;
  sprite.file = std::filesystem::u8path(path + ".png");
  return sprite;
}

// ---------------------------------------------------------------- Font

void SetFontFile(std::filesystem::path file) {
  FontOverride() = std::move(file);
}

std::filesystem::path FindFontFile() {
  std::vector<std::filesystem::path> chosen;  // the files asked for by name, in order
  if (const char* env = std::getenv("CARTLINE_FONT"); env && *env) chosen.emplace_back(env);
  if (FontOverride()) chosen.push_back(*FontOverride());
  // Asking fontconfig starts a process: remember the answer for the same choices.
  static std::vector<std::filesystem::path> last_chosen;
  static std::optional<std::filesystem::path> last_found;
  // The answer is reused while the environment variable and the override stay the same, so a font
  // file installed or removed meanwhile goes unnoticed.
  if (last_found && chosen == last_chosen) return *last_found;
  last_chosen = chosen;

  for (const auto& file : chosen) {
    if (HoldsChinese(file)) return *(last_found = file);
    devlog::Warn("font: {} is missing or has no Chinese characters; looking for another", file.string());
  }
  std::vector<std::filesystem::path> candidates{FontconfigChoice()};
  for (const auto& known : KnownFontFiles()) candidates.push_back(known);
  // Stored before the search, so that finding nothing is remembered too and the candidates are not
  // all opened again on the next call.
  last_found = std::filesystem::path();
  for (const auto& file : candidates) {
    if (HoldsChinese(file)) return *(last_found = file);
  }
  return {};
}

bool ShowErrorBox(const std::string& title, const std::string& line) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), line.c_str(), nullptr) == 0;
}

// Takes over the surface given: the caller must go on with the returned pointer only. A null
// passes through, and a failed conversion returns null with the original already freed.
SDL_Surface* ToArgb(SDL_Surface* surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return converted;
}

// ---------------------------------------------------------------- Libraries

Libraries::Libraries() {
  // IMG_Init returns a mask of the formats that are ready, so the PNG bit itself is tested.
  if (!(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG)) error_ = std::string("SDL_image: ") + IMG_GetError();
  if (TTF_Init() == 0) {
    // Recorded even when SDL_image failed, so the destructor matches each successful TTF_Init with
    // one TTF_Quit. If both libraries fail, the SDL_image message is the one kept.
    ttf_ = true;
  } else if (error_.empty()) {
    error_ = std::string("SDL_ttf: ") + TTF_GetError();
  }
}

Libraries::~Libraries() {
  // SDL_image keeps no state worth ending; SDL_ttf counts its starts.
  if (ttf_) TTF_Quit();
}

}  // namespace sdlfront
