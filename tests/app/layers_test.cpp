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

TEST(LayersTest, EveryIncludeOfOursStaysWithinWhatItsFolderMayUse) {
  const std::regex include(R"re(^\s*#\s*include\s*"([^/"]+)/[^"]*")re");
  std::string broken;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SourceRoot())) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string folder = fs::relative(entry.path(), SourceRoot()).begin()->string();
    auto allowed = kMayUse.find(folder);
    ASSERT_NE(allowed, kMayUse.end()) << "a folder the table does not know: " << folder;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string used = m[1];
      if (!kMayUse.contains(used)) continue;  // a library's header ("spdlog/…", "nlohmann/…")
      if (used != folder && !allowed->second.contains(used)) {
        broken += fs::relative(entry.path(), SourceRoot()).string() + ":" + std::to_string(number) + " " +
                  line + "\n";
      }
    }
  }
  EXPECT_GT(files, 100);
  EXPECT_EQ(broken, "");
}

}  // namespace
