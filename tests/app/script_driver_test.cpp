// The driver presses buttons the way a player would: through the hit test, at the button's centre.
#include <gtest/gtest.h>

#include <sstream>

#include "app/script_driver.h"
#include "platform/widgets.h"
#include "support/test_support.h"
#include "ui/ui_context.h"

namespace {

class ScriptDriverTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    root_ = Engine().CreateRoot("屏幕");
    root_->rect.anchor_min = {0, 0};
    root_->rect.anchor_max = {1, 1};
    root_->rect.size_delta = {0, 0};
    button_ = AddBox(*root_, "Button_开始", {0, 0}, {200, 80});
    button_->AddComponent<Button>()->AddListener([this] { ++presses_; });
    AddBox(*button_, "Text", {0, 0}, {200, 80})->AddComponent<Text>()->text = "开始";
  }
  Node* AddBox(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node* n = parent.AddChild(name);
    n->rect.anchored_position = pos;
    n->rect.size_delta = size;
    return n;
  }
  std::pair<int, std::string> Play(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream err;
    int status = RunScript(in, err, {});
    return {status, err.str()};
  }

  Node* root_ = nullptr;
  Node* button_ = nullptr;
  int presses_ = 0;
};

TEST_F(ScriptDriverTest, AClickPressesTheButtonAndItsLabelReadsAsItsText) {
  auto [status, err] = Play("click Button_开始\nclick 屏幕/Button_开始\nexpect Button_开始 开始\n");
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(presses_, 2);
}

TEST_F(ScriptDriverTest, APressOnACoveredOrInactiveButtonFailsAndPressesNothing) {
  Node* cover = AddBox(*root_, "遮挡", {50, 0}, {200, 200});
  cover->AddComponent<Image>();
  auto [status, err] = Play("click Button_开始\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "line 1: click Button_开始: covered by 屏幕/遮挡\n");
  cover->SetActive(false);
  button_->SetActive(false);
  std::tie(status, err) = Play("click Button_开始\n");
  EXPECT_EQ(err, "line 1: click Button_开始: no active button named Button_开始\n");
  EXPECT_EQ(presses_, 0);
}

TEST_F(ScriptDriverTest, TheTopmostOfTwoButtonsOfOneNameIsPressed) {
  Node* second = AddBox(*root_, "Button_开始", {0, 200}, {200, 80});
  int second_presses = 0;
  second->AddComponent<Button>()->AddListener([&] { ++second_presses; });
  auto [status, err] = Play("click Button_开始\n");
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(second_presses, 1);
  EXPECT_EQ(presses_, 0);
}

}  // namespace
