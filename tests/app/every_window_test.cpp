// Every window and row of the game, opened headless from its real template and pressed the way a
// player presses it: a control that a panel looks up and its template lacks is a failing test here,
// not a branch in the panel. The windows look their controls up without a guard because of this test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dev_log.h"
#include "scene/scene_panels.h"
#include "scene/site_panels_fixture.h"
#include "services/rewarded_ads.h"
#include "state/all_stores.h"
#include "ui/confirm_box.h"
#include "ui/feedback.h"
#include "ui/panel_names.h"
#include "ui/row_list.h"

namespace {

// A line of the log that says a template and its panel disagree.
bool Complains(const std::string& line) {
  for (const char* sign : {"没有获取到", "没有读取到", "报错", "template "}) {
    if (line.find(sign) != std::string::npos) return true;
  }
  return false;
}

struct Case {
  const char* window;
  // What is pressed in it, in order: a path under the window ("升级矿车模板_1/Button_一键升级").
  std::vector<std::string> presses;
  // Opened by a press and closed again before the next one ("" for none).
  const char* opens = "";
};

// The rows of the catalogue's second cart type (the first of a list is the dispatch strip's one in view),
// and of the day's first achievement.
const std::string kCart = "_1/";
const std::string kAchievement = "_0/";

const std::vector<Case> kCases = {
    {panel_names::k升级仓库窗口,
     {"Button_一键升级", "Button_兑换容量", "Button_一键升级_提示", "Button_兑换容量_提示",
      "Button_增加十分之一"}},
    {panel_names::k升级矿车窗口,
     {"升级矿车模板" + kCart + "Button_一键升级", "升级矿车模板" + kCart + "Button_提示", "Button_停止升级"}},
    {panel_names::k升级矿车窗口, {"升级矿车模板" + kCart + "Button_查看"}, panel_names::k矿车详情窗口},
    {panel_names::k出售矿石窗口,
     {"Button_刷新价格", "Button_减少出售时间", "Button_一键升级", "Button_新增商人", "Button_增加效率",
      "Button_价格增高"}},
    {panel_names::k出售矿车窗口, {"矿车显示" + kCart + "Button_出售"}, panel_names::k出售矿车},
    {panel_names::k成就奖励窗口,
     {"成就奖励模板" + kAchievement + "Button_详情", "成就奖励模板" + kAchievement + "Button_领取成就奖励"}},
    {panel_names::k露天仓库窗口,
     {"Button_刷新页面", "Button_正常提取", "Button_刷新出售价格", "Button_全部出售"}},
    {panel_names::k神秘抽奖, {"Button_抽1次", "Button_抽10次"}},
    {panel_names::k挂机奖励窗口, {"Button_正常领取", "Button_五倍领取"}},
    {panel_names::k设置窗口, {"Button_兑换", "Button_一键加群"}},
    {panel_names::k设置窗口, {"Button_查看玩法"}, panel_names::k玩法窗口},
    {panel_names::k作者的话, {}},
    {panel_names::k玩法窗口, {}},
};

class EveryWindowTest : public SitePanelsTest {
 protected:
  void SetUp() override {
    SitePanelsTest::SetUp();
    Guang::Fun_创建(Engine());
    Player().Date.SetGoldSilently(BigInt(1) << 200);
    // Carts of type 1 beyond its reserve, so that its sale dialog opens.
    派遣().Dict[1].总派遣数量 = 130;
    // The game screen with its panels and the dispatch page's rows.
    Ui().ShowPanel<Mod_ui基类>("Game", 枚举_UI层级::Bot);
    RunFor(1);
  }

  // The log's complaints, one a line ("" when there are none).
  static std::string Complaints() {
    std::string out;
    for (const std::string& line : devlog::Captured()) {
      if (Complains(line)) out += line + "\n";
    }
    return out;
  }

  static Node* Open(const std::string& name, 枚举_UI层级 layer = 枚举_UI层级::Mid) {
    Ui().ShowPanel<Mod_ui基类>(name, layer);
    RunFor(1);
    Mod_ui基类* panel = Ui().GetPanel<Mod_ui基类>(name);
    EXPECT_NE(panel, nullptr) << name;
    return panel ? &panel->node() : nullptr;
  }
  // Presses a control under root as a player would, then clears the messages it left on top.
  static void PressIn(Node* root, const std::string& path) {
    Node* control = root ? root->FindBySuffix(path) : nullptr;
    ASSERT_NE(control, nullptr) << path;
    Node* hit = Click(control);
    bool reached = false;
    for (Node* n = hit; n && !reached; n = n->parent()) reached = n == control;
    EXPECT_TRUE(reached) << path << " is covered by " << (hit ? hit->Path() : "nothing");
    RunFor(0.5);
    DismissBoxes();
  }
  // Closes a window with its bottom button, which every window has, and waits for it to go.
  static void CloseWithButton(const std::string& name) {
    Mod_ui基类* panel = Ui().GetPanel<Mod_ui基类>(name);
    ASSERT_NE(panel, nullptr) << name;
    PressIn(&panel->node(), "Button_关闭2");
    RunFor(0.5);
    EXPECT_FALSE(Ui().IsOpen(name)) << name;
  }
};

TEST_F(EveryWindowTest, EveryWindowAndRowFindsEveryControlItLooksUp) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.window);
    Node* window = Open(c.window);
    ASSERT_NE(window, nullptr);
    for (const std::string& press : c.presses) PressIn(window, press);
    if (*c.opens) CloseWithButton(c.opens);
    CloseWithButton(c.window);
  }
  // The dispatch page's rows, the function bar and the menu of the game screen.
  Node* game = Ui().GetPanel<Mod_ui基类>("Game") ? &Ui().GetPanel<Mod_ui基类>("Game")->node() : nullptr;
  ASSERT_NE(game, nullptr);
  PressIn(game, "派遣模板_0/Button_一键派遣");
  PressIn(game, "派遣模板_0/Button_查看");
  CloseWithButton(panel_names::k矿车详情窗口);
  for (const char* button : {"Button_上一个", "Button_下一个", "Button_保存存档", "Button_奖励金币"})
    PressIn(game, button);
  // The shared boxes and the floating text.
  feedback::Say("信息");
  Mod_单例模式<Mod_确定框>::GetInstance().Fun_确定框_普通("正文", nullptr, nullptr, true, "标题");
  feedback::Float("飘字", game->FindDescendant("Button_保存存档"));
  RunFor(1.5);
  EXPECT_EQ(Complaints(), "");
}

// The two windows that have no close button: the all-cleared window stays until a choice is made, and
// the loading window closes itself when its bar is full.
TEST_F(EveryWindowTest, TheWindowsWithoutACloseButtonFindTheirControls) {
  Open(panel_names::k通关窗口, 枚举_UI层级::System);
  Ui().HidePanel(panel_names::k通关窗口);
  Ui().ShowPanel<进度加载窗口>(panel_names::k进度加载窗口, 枚举_UI层级::System);
  RunFor(0.1);
  bool done = false;
  Ui().GetPanel<进度加载窗口>(panel_names::k进度加载窗口)->Fun_初始化(1, [&done] { done = true; });
  RunFor(2);
  EXPECT_TRUE(done);
  EXPECT_FALSE(Ui().IsOpen(panel_names::k进度加载窗口));
  EXPECT_EQ(Complaints(), "");
}

TEST_F(EveryWindowTest, TheHomeScreensConsentPanelFindsItsControls) {
  Open(panel_names::k隐私政策, 枚举_UI层级::Top);
  EXPECT_EQ(Complaints(), "");
}

}  // namespace
