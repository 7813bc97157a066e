// The program as it is installed: a copy of it under <prefix>/games reads <prefix>/share/games/cartline and
// nothing of the build it came from.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>

#include "support/run_cartline.h"

namespace fs = std::filesystem;

namespace {

class InstallLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("cartline-install-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "prefix/games");
    fs::create_directories(root_ / "elsewhere");
    fs::copy_file(CARTLINE_BINARY, Program());
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Program() const { return root_ / "prefix/games/cartline"; }
  fs::path Share() const { return root_ / "prefix/share/games/cartline"; }
  // The installed folder as the install rules lay it out: templates and texts and the generated
  // pictures and sounds side by side in one folder (links to the build's files, to stay quick).
  void InstallShare() {
    for (const fs::path& from : {fs::path(CARTLINE_ASSETS_DIR), fs::path(CARTLINE_GENERATED_ASSETS_DIR)}) {
      for (const auto& entry : fs::recursive_directory_iterator(fs::absolute(from))) {
        fs::path to = Share() / fs::relative(entry.path(), fs::absolute(from));
        if (entry.is_directory()) {
          fs::create_directories(to);
        } else {
          fs::create_directories(to.parent_path());
          fs::create_symlink(entry.path(), to);
        }
      }
    }
  }
  Outcome Run(const std::string& args) {
    return RunProgram(Program(), args + " --data-dir '" + (root_ / "data").string() + "'", root_,
                      root_ / "elsewhere");
  }

  fs::path root_;
};

TEST_F(InstallLayoutTest, ACopyWithoutItsSharedFolderSaysWhereItLookedAndWritesNothing) {
  Outcome run = Run("--headless --run-for 1");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find(Share().string()), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(root_ / "data"));
  // Asking for the version or the help needs no files at all.
  Outcome version = RunProgram(Program(), "--version", root_);
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("cartline [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
}

TEST_F(InstallLayoutTest, AnInstalledCopyPlaysFromAnyFolderAndAMissingPictureStopsIt) {
  InstallShare();
  Outcome run = Run("--headless --agree --run-for 1 --screenshot shot.png");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(root_ / "elsewhere/shot.png"));
  EXPECT_TRUE(fs::exists(root_ / "data/Playerinformation.json"));

  // One picture gone: the build's complete folders beside the original program do not stand in.
  fs::remove(Share() / "Res/icon/coin.png");
  Outcome broken = Run("--headless --run-for 1");
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(std::count(broken.err.begin(), broken.err.end(), '\n'), 1) << broken.err;
  EXPECT_NE(broken.err.find("Res/icon/coin.png"), std::string::npos) << broken.err;
}

// The players' package has no chart drawer: the simulator still writes its timeline and says what the
// charts need; with the drawer installed in its place, the charts are drawn and listed.
TEST_F(InstallLayoutTest, TheSimulatorWithoutTheToolsWritesItsCsvFilesAndNamesWhatTheChartsNeed) {
  InstallShare();
  const std::string simulate = "simulate --new --hours 0.02 --clock 1800000000 --out out";
  Outcome run = RunProgram(Program(), simulate, root_, root_ / "elsewhere");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(root_ / "elsewhere/out/timeline.csv"));
  EXPECT_NE(run.err.find("the charts need the tools (package cartline-tools"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("结果：out/timeline.csv, out/mountains.csv\n"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(root_ / "elsewhere/out/gold.png"));

  fs::create_directories(root_ / "prefix/lib/cartline");
  fs::copy_file(fs::path(CARTLINE_BINARY).parent_path() / "cartline-charts",
                root_ / "prefix/lib/cartline/cartline-charts");
  run = RunProgram(Program(), simulate, root_, root_ / "elsewhere");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* chart : {"gold.png", "mountains.svg", "fleet.png"}) {
    EXPECT_TRUE(fs::exists(root_ / "elsewhere/out" / chart)) << chart;
    EXPECT_NE(run.out.find(std::string("out/") + chart), std::string::npos) << run.out;
  }
}

}  // namespace
