// The boost button of the running game, pressed by the driver script as a player would: one reward
// per press, whether the video pays or fails to play.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_cartline.h"

namespace fs = std::filesystem;

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

using AdScriptTest = ProgramTest;

TEST_F(AdScriptTest, EachPressOfTheGoldBoostPaysExactlyOnceOnRewardAndOnPlayFailure) {
  fs::create_directories(dir_ / "saves");
  const fs::path script = fs::path(__FILE__).parent_path() / "scripts" / "ad_reward_once.txt";
  Outcome run = Cartline("--headless --verbose --seed 1 --clock 1800000000 --data-dir " +
                         (dir_ / "saves").string() + " --script " + script.string());
  ASSERT_EQ(run.status, 0) << run.err;
  // Two videos shown (none for the press during the cool-down), two grants, each with its box.
  EXPECT_EQ(Count(run.err, "ads: show"), 2) << run.err;
  EXPECT_EQ(Count(run.err, "信息框: 最终获取金币"), 2) << run.err;
}

}  // namespace
