// Where an installed or a built game finds its files, and what it says when some are missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/assets.h"

namespace fs = std::filesystem;

namespace {

class AssetFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("cartline-assets-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const fs::path& file, const std::string& text = "{}") {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // A complete installed folder: the start-up templates, the settings, and a manifest with one
  // picture and one sound.
  fs::path Complete(const fs::path& folder) {
    for (const char* f : {"UI/Canvas.json", "UI/Game.json", "UI/styles.json", "deploy.json"})
      Write(folder / f);
    Write(folder / "Res/icon/coin.png", "png");
    Write(folder / "Music/Sound/点击声音.wav", "wav");
    Write(folder / "skin.json", R"({"sprites": {"Res/icon/coin": {"file": "Res/icon/coin.png"}},
                                    "sounds": {"Music/Sound/点击声音": {"file": "Music/Sound/点击声音.wav"}}})");
    return folder;
  }

  fs::path root_;
};

TEST_F(AssetFoldersTest, TheInstalledFolderWinsAndTheBuildServesOnlyItsOwnPrograms) {
  const fs::path build = root_ / "build";
  const assets::Folders buildFolders{root_ / "src/assets", build / "assets-generated"};
  fs::create_directories(build);
  fs::create_directories(root_ / "usr/games");
  fs::create_directories(root_ / "usr/share/games/cartline");
  fs::create_directories(root_ / "opt/games");
  struct Case {
    fs::path exe;
    fs::path data, generated;
  };
  const Case cases[] = {
      {root_ / "usr/games/cartline", root_ / "usr/share/games/cartline", root_ / "usr/share/games/cartline"},
      {build / "cartline", buildFolders.data, buildFolders.generated},
      // A copy outside both: the installed place it would need, so that the error can name it.
      {root_ / "opt/games/cartline", root_ / "opt/share/games/cartline", root_ / "opt/share/games/cartline"},
      // The build folder's name alone does not make a program the build's.
      {root_ / "elsewhere/build/cartline", root_ / "elsewhere/share/games/cartline",
       root_ / "elsewhere/share/games/cartline"},
  };
  for (const Case& c : cases) {
    assets::Folders got = assets::Locate(c.exe, build, buildFolders);
    EXPECT_EQ(got.data, c.data) << c.exe;
    EXPECT_EQ(got.generated, c.generated) << c.exe;
  }
  // No build folder known (a phone build): only the installed place.
  EXPECT_EQ(assets::Locate(build / "cartline", {}, buildFolders).data, root_ / "share/games/cartline");
}

TEST_F(AssetFoldersTest, ACompleteFolderPassesAndEachMissingPieceIsNamed) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    std::string named;  // a part of the one line
  };
  const std::vector<Case> cases = {
      {"nothing", [](const fs::path&) {}, ""},
      {"the folder", [](const fs::path& f) { fs::remove_all(f); }, "no folder"},
      {"a start-up template", [](const fs::path& f) { fs::remove(f / "UI/Game.json"); }, "UI/Game.json"},
      {"the settings", [](const fs::path& f) { fs::remove(f / "deploy.json"); }, "deploy.json"},
      {"the manifest", [](const fs::path& f) { fs::remove(f / "skin.json"); }, "skin.json"},
      {"a picture", [](const fs::path& f) { fs::remove(f / "Res/icon/coin.png"); }, "Res/icon/coin.png"},
      {"a sound", [](const fs::path& f) { fs::remove(f / "Music/Sound/点击声音.wav"); }, "点击声音.wav"},
      {"a picture turned folder",
       [](const fs::path& f) {
         fs::remove(f / "Res/icon/coin.png");
         fs::create_directories(f / "Res/icon/coin.png");
       },
       "Res/icon/coin.png"},
      {"a cut-off manifest", [](const fs::path& f) { std::ofstream(f / "skin.json") << R"({"sprites": {)"; },
       "damaged"},
      {"a manifest without sounds",
       [](const fs::path& f) { std::ofstream(f / "skin.json") << R"({"sprites": {}})"; }, "no sounds"},
      {"an entry without a file",
       [](const fs::path& f) {
         std::ofstream(f / "skin.json") << R"({"sprites": {"a": {"size": 3}}, "sounds": {}})";
       },
       "damaged at a"},
  };
  for (const Case& c : cases) {
    fs::path folder = Complete(root_ / "share" / c.what);
    c.damage(folder);
    auto missing = assets::FindMissing({folder, folder});
    if (c.named.empty()) {
      EXPECT_FALSE(missing) << c.what << ": " << *missing;
      continue;
    }
    ASSERT_TRUE(missing) << c.what;
    EXPECT_NE(missing->find(c.named), std::string::npos) << c.what << ": " << *missing;
    EXPECT_EQ(missing->find('\n'), std::string::npos) << c.what;
  }
}

TEST_F(AssetFoldersTest, TheDataAndGeneratedFoldersAreCheckedApart) {
  fs::path data = Complete(root_ / "data");
  fs::path generated = Complete(root_ / "generated");
  fs::remove(data / "skin.json");  // the data folder needs no manifest of its own
  EXPECT_FALSE(assets::FindMissing({data, generated}));
  fs::remove(generated / "UI/Game.json");  // nor the generated folder the templates
  EXPECT_FALSE(assets::FindMissing({data, generated}));
  fs::remove(generated / "Res/icon/coin.png");
  EXPECT_TRUE(assets::FindMissing({data, generated}));
}

}  // namespace
