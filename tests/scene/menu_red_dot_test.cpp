// The menu's red dot on 成就奖励: lit while one of the day's achievements has reached its target and
// waits to be claimed, out once it is claimed.
#include "scene/menu_page.h"
#include "scene/site_panels_fixture.h"
#include "state/achievements.h"

namespace {

class MenuRedDotTest : public SitePanelsTest {
 protected:
  static bool Lit() {
    Node* button = Find("Button_成就奖励");
    Node* dot = button ? button->FindDescendant("Image_红点") : nullptr;
    return dot && dot->ActiveInHierarchy();
  }
  static Zdy_成就信息& First() { return Mod_单例模式<Date_成就信息>::GetInstance().Date.begin()->second; }
};

TEST_F(MenuRedDotTest, LitWhileAReachedAchievementWaitsToBeClaimed) {
  ASSERT_FALSE(Mod_单例模式<Date_成就信息>::GetInstance().Date.empty());
  Make("UI/场景页面/菜单页面");
  EXPECT_FALSE(Lit());
  struct Step {
    const char* what;
    float done;  // of the target
    bool claimed;
    bool lit;
  };
  const Step steps[] = {
      {"half way", 0.5f, false, false},
      {"reached", 1.0f, false, true},
      {"claimed", 1.0f, true, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    First().已完目标 = First().成就目标 * s.done;
    First().是否领取奖励 = s.claimed;
    RunFor(1.05);
    EXPECT_EQ(Lit(), s.lit);
  }
}

}  // namespace
