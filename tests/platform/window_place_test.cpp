// The window's remembered size, place and full screen: the desktop's small file, read back as written,
// and every damaged or unlikely file read as "nothing remembered" rather than as a window to open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/sdl/sdl_window_place.h"

namespace fs = std::filesystem;

namespace {

class WindowPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cartline-place-" + std::to_string(std::random_device{}()));
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(WindowPlaceTest, WhatIsWrittenIsReadBackAndLivesInTheDesktopsConfigFolder) {
  const fs::path file = dir_ / "cartline" / "window.json";
  WindowPlace place{400, 720, 30, -20, true};
  ASSERT_TRUE(SaveWindowPlace(file, place));
  auto read = LoadWindowPlace(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, 400);
  EXPECT_EQ(read->height, 720);
  EXPECT_EQ(read->x, 30);
  EXPECT_EQ(read->y, -20);
  EXPECT_TRUE(read->fullscreen);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

  const char* saved = std::getenv("XDG_CONFIG_HOME");
  std::string before = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  EXPECT_EQ(WindowPlaceFile(), file);
  if (saved) {
    setenv("XDG_CONFIG_HOME", before.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

TEST_F(WindowPlaceTest, ADamagedOrUnlikelyFileRemembersNothing) {
  const std::vector<std::string> files = {
      "",
      "not json",
      "[400, 720]",
      R"({"width": 400})",
      R"({"width": "400", "height": 720})",
      R"({"width": 100, "height": 720})",
      R"({"width": 400, "height": 200})",
      R"({"width": 4e9, "height": 720})",
  };
  fs::create_directories(dir_);
  for (const std::string& text : files) {
    std::ofstream(dir_ / "window.json") << text;
    EXPECT_FALSE(LoadWindowPlace(dir_ / "window.json")) << text;
  }
  EXPECT_FALSE(LoadWindowPlace(dir_ / "missing.json"));
  // A place without both coordinates is centred; a full-screen flag that is no flag is off.
  std::ofstream(dir_ / "window.json") << R"({"width": 400, "height": 720, "x": 5, "fullscreen": "yes"})";
  auto read = LoadWindowPlace(dir_ / "window.json");
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->x);
  EXPECT_FALSE(read->fullscreen);
}

}  // namespace
