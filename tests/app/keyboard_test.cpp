// The window's keyboard as a player uses it: Return and Space press the front box's default button
// (同意 on the privacy policy, 确定 on a message), Tab moves a visible focus ring between the front
// box's buttons and Return then presses the one that has it.
#include <gtest/gtest.h>

#include "support/script_test.h"

namespace {

class KeyboardTest : public SavedGameScriptTest {};

TEST_F(KeyboardTest, ReturnAgreesAndSpaceClosesTheWelcomeMessage) {
  Outcome run = PlayText(
      "wait 0.5\n"
      "expect 隐私政策窗口//Button_确定 同意\n"
      "key return\n"
      "wait 3\n"
      "expect-active 信息框//Button_关闭2\n"
      "key space\n"
      "wait 1\n"
      "expect-absent 信息框//Button_关闭2\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(KeyboardTest, TabMovesOneRingBetweenTheBoxsButtonsAndReturnPressesTheFocusedOne) {
  Outcome run = PlayText(
      "agree\n"
      "wait 3\n"
      "expect-absent 键盘焦点\n"
      "key tab\n"
      "expect-active 信息框//键盘焦点\n"
      "key tab\n"
      "expect-absent 键盘焦点#2\n"
      "key tab\n"
      "key shift-tab\n"
      "expect-absent 键盘焦点#2\n"
      "key return\n"
      "wait 1\n"
      "expect-absent 信息框//Button_关闭2\n"
      "expect-absent 键盘焦点\n"
      "key bogus\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("line 15: key bogus: \"bogus\" is not a key"), std::string::npos) << run.err;
}

}  // namespace
