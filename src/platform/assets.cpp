/*
 * Works out where the game's files lie and names the first thing found absent. SetFolder and
 * Folder share one process-wide setting, which ReadText looks up afresh on each call, so a folder
 * set later affects only later reads. Locate ignores that setting and works from its arguments;
 * the pair it returns can go to FindMissing, which checks the folders, then the start-up files,
 * then what the manifest lists.
 */
#include "platform/assets.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace assets {
namespace {
std::optional<fs::path>& Override() {
  static std::optional<fs::path> folder;
  return folder;
}

// What start-up reads before the first frame; a window's own template is read when it opens, so these
// stand for the data folder as a whole.
constexpr const char* kStartUpFiles[] = {"UI/Canvas.json", "UI/Game.json", "UI/styles.json", "deploy.json"};

// An empty path, or one that cannot be examined, matches nothing: the error code keeps equivalent
// from throwing.
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

std::optional<std::string> MissingGenerated(const fs::path& folder) {
  fs::path manifest = folder / "skin.json";
  std::ifstream in(manifest, std::ios::binary);
  if (!in) return "the game's pictures are missing: no " + manifest.string();
  // With exceptions turned off, broken JSON comes back as a discarded value, which the next test
  // turns into a message.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object())
    return "the game's picture list " + manifest.string() + " is damaged";
  for (const char* family : {"sprites", "sounds"}) {
    if (!doc.contains(family) || !doc[family].is_object()) {
      return "the game's picture list " + manifest.string() + " has no " + family;
    }
    for (const auto& [name, entry] : doc[family].items()) {
      if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
        return "the game's picture list " + manifest.string() + " is damaged at " + name;
      }
      fs::path file = folder / entry["file"].get<std::string>();
      if (!fs::is_regular_file(file)) return "the game's files are incomplete: no " + file.string();
    }
  }
  return std::nullopt;
}
}  // namespace

void SetFolder(fs::path folder) {
  Override() = std::move(folder);
}

fs::path Folder() {
  // Read on every call; a variable set to the empty string counts as unset.
  if (const char* env = std::getenv("CARTLINE_ASSETS"); env && *env) return env;
  if (Override()) return *Override();
#ifdef CARTLINE_ASSETS_DIR
  return CARTLINE_ASSETS_DIR;
#else
  return "assets";
#endif
}

std::optional<std::string> ReadText(const fs::path& relative) {
  std::ifstream in(Folder() / relative, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  // An empty file gives an empty string, not nullopt, because only a failed open counts as
  // unreadable.
  s << in.rdbuf();
  return s.str();
}

fs::path InstalledDataFromProgram() {
#ifdef CARTLINE_DATA_FROM_PROGRAM
  return CARTLINE_DATA_FROM_PROGRAM;
#else
  return "../share/games/cartline";
#endif
}

Folders Locate(const fs::path& exe, const fs::path& buildDir, const Folders& build) {
  // With the default, /usr/games/cartline gives /usr/games/../share/games/cartline, normalised to
  // /usr/share/games/cartline. This is done on the text alone, so symbolic links are not followed.
  fs::path installed = (exe.parent_path() / InstalledDataFromProgram()).lexically_normal();
  if (fs::is_directory(installed)) return {installed, installed};
  if (SameFolder(exe.parent_path(), buildDir)) return build;
  return {installed, installed};
}

std::optional<std::string> FindMissing(const Folders& folders) {
  for (const fs::path& folder : {folders.data, folders.generated}) {
    if (!fs::is_directory(folder)) return "the game's files are missing: no folder " + folder.string();
  }
  for (const char* file : kStartUpFiles) {
    if (!fs::is_regular_file(folders.data / file)) {
      return "the game's files are incomplete: no " + (folders.data / file).string();
    }
  }
  return MissingGenerated(folders.generated);
}

fs::path FindHelper(const fs::path& exe, const std::string& name) {
#ifdef CARTLINE_HELPERS_FROM_PROGRAM
  const fs::path installed = CARTLINE_HELPERS_FROM_PROGRAM;
#else
  const fs::path installed = "../lib/cartline";
#endif
  for (const fs::path& candidate : {exe.parent_path() / name, exe.parent_path() / installed / name}) {
    // With an empty exe the candidates would be relative, and a file under the working directory
    // could be picked up as the helper.
    if (!exe.empty() && fs::is_regular_file(candidate)) return candidate.lexically_normal();
  }
  return {};
}

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // The empty path makes SameFolder answer false and FindHelper find nothing.
  return ec ? fs::path() : self;
}

}  // namespace assets
