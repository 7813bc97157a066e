// The layers of src/ hold: every include of one of our own files names a folder that the including
// folder may use (app → scene, windows, services → state → ui → platform; the path finder alone).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Who may include whom, a folder always itself.
const std::map<std::string, std::set<std::string>> kMayUse = {
    {"platform", {}},
    {"ui", {"platform"}},
    {"state", {"ui", "platform"}},
    {"scene", {"state", "ui", "platform"}},
    {"windows", {"state", "ui", "platform"}},
    {"services", {"state", "ui", "platform"}},
    {"pathfinding", {}},
    {"app", {"scene", "windows", "services", "state", "ui", "platform", "pathfinding"}},
};

fs::path SourceRoot() {
  return fs::path(CARTLINE_ASSETS_DIR).parent_path() / "src";
}

// Runs line(file, number, text) over every source line, with the file's top folder under src/.
template <class F>
int ForEachSourceLine(F&& line) {
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SourceRoot())) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const fs::path relative = fs::relative(entry.path(), SourceRoot());
    ++files;
    std::ifstream in(entry.path());
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
      line(relative.begin()->string(), relative.string() + ":" + std::to_string(number) + " " + text, text);
    }
  }
  return files;
}

TEST(LayersTest, EveryIncludeOfOursStaysWithinWhatItsFolderMayUse) {
  const std::regex include(R"re(^\s*#\s*include\s*"([^/"]+)/[^"]*")re");
  std::string broken;
  const int files =
      ForEachSourceLine([&](const std::string& folder, const std::string& where, const std::string& text) {
        auto allowed = kMayUse.find(folder);
        ASSERT_NE(allowed, kMayUse.end()) << "a folder the table does not know: " << folder;
        std::smatch m;
        if (!std::regex_search(text, m, include)) return;
        const std::string used = m[1];
        if (!kMayUse.contains(used)) return;  // a library's header ("spdlog/…", "nlohmann/…")
        if (used != folder && !allowed->second.contains(used)) broken += where + "\n";
      });
  EXPECT_GT(files, 100);
  EXPECT_EQ(broken, "");
}

// The scene and the windows tell the panels about a change through the one announcement that names it
// (state/announce.h), so each change sends the same events in the same order wherever it is made.
TEST(LayersTest, ScenePanelsAndWindowsNeverSendEventsThemselves) {
  const std::regex send(R"re(\bSend\s*(<|\())re");
  std::string sent;
  ForEachSourceLine([&](const std::string& folder, const std::string& where, const std::string& text) {
    if ((folder == "scene" || folder == "windows") && std::regex_search(text, send)) sent += where + "\n";
  });
  EXPECT_EQ(sent, "");
}

}  // namespace
