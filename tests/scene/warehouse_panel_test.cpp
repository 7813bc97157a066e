// The warehouse panel: the capacity, the full and strike warnings, and the "+" / "-" labels summed
// over each tenth of a second.
#include "scene/warehouse_panel.h"

#include "scene/site_panels_fixture.h"
#include "ui/mod_methods.h"

namespace {

// Changes the stored amount through the store's setter and reads the panel's texts. The capacity
// text and the full warning follow at once, while gains and losses are gathered and appear as
// signed labels at the next tick. NextTick therefore has to come between a change and a look at
// its labels. Strike warnings take a separate path, over the event bus.
class WarehousePanelTest : public SitePanelsTest {
 protected:
  void SetUp() override {
    SitePanelsTest::SetUp();
    Make("UI/场景页面/仓库");
  }
  static std::string Capacity() {
    const auto& w = Store().Date;
    return "容量 " + Mod_方法::Fun_大额数值处理(w.已存容量Ex()) + "/" +
           Mod_方法::Fun_大额数值处理(w.最大容量Ex) + "m³";
  }
  static void Stored(const BigInt& v) { Store().Date.已存容量Ex(v); }
  // To just after the next feedback tick.
  static void NextTick() { RunFor(0.1); }
};

TEST_F(WarehousePanelTest, TheFirstFrameShowsTheCapacityAndNoWarnings) {
  EXPECT_EQ(Shown("Text_仓库信息"), "容量 0/2.40万m³");
  EXPECT_EQ(Shown("Text_警告1"), "");
  EXPECT_EQ(Shown("Text_警告2"), "");
  EXPECT_EQ(Shown("Text_反馈加"), "");
  EXPECT_EQ(Shown("Text_反馈减"), "");
}

TEST_F(WarehousePanelTest, TheFullWarningFollowsTheLastChange) {
  struct Case {
    BigInt stored;
    bool full;
  };
  const BigInt cap = Store().Date.最大容量Ex;
  // Order matters, as each case starts from the one before. At cap + 5 the stored amount is held
  // at cap, so the warning stays, and cap / 2 must then take it away.
  const Case cases[] = {{cap - 1, false}, {cap, true}, {cap + 5, true}, {cap / 2, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.str());
    Stored(c.stored);
    EXPECT_EQ(Shown("Text_警告1"), c.full ? 仓库::kFullWarning : "");
    EXPECT_EQ(Shown("Text_仓库信息"), Capacity());
  }
}

TEST_F(WarehousePanelTest, AnUnloadBeyondTheRoomShowsTheFullLoadAsTheGain) {
  const BigInt cap = Store().Date.最大容量Ex;
  Stored(cap - 100);
  // Lets the jump to cap - 100 pass in a tick of its own, or it would be summed into the gain
  // checked below.
  NextTick();
  // With room for 100, a load of 120 fills the warehouse and sends 20 outside, yet the label
  // counts all 120.
  Stored(Store().Date.已存容量Ex() + 120);
  NextTick();
  EXPECT_EQ(Store().Date.已存容量Ex(), cap);
  EXPECT_EQ(Store().Date.超出容量Ex, 20);
  EXPECT_EQ(Shown("Text_仓库信息"), Capacity());
  EXPECT_EQ(Shown("Text_警告1"), 仓库::kFullWarning);
  EXPECT_EQ(Shown("Text_反馈加"), "+120");
}

TEST_F(WarehousePanelTest, GainsAndLossesOfOneTickShowTogetherAndGoAfterHalfASecond) {
  Stored(1000);
  NextTick();
  Stored(Store().Date.已存容量Ex() - 50);  // the merchants sell
  Stored(Store().Date.已存容量Ex() + 30);  // a cart unloads
  Stored(Store().Date.已存容量Ex() + 5);   // and another
  NextTick();
  // 30 + 5 = 35; the loss of 50 keeps its own label and is not set off against the gains.
  EXPECT_EQ(Shown("Text_反馈加"), "+35");
  EXPECT_EQ(Shown("Text_反馈减"), "-50");
  RunFor(0.35);
  EXPECT_EQ(Shown("Text_反馈减"), "-50");
  // 0.35 + 0.3 = 0.65 s after the labels appeared, past their half second.
  RunFor(0.3);
  EXPECT_EQ(Shown("Text_反馈加"), "");
  EXPECT_EQ(Shown("Text_反馈减"), "");
}

TEST_F(WarehousePanelTest, TheStrikeWarningShowsTheLastLogAndClearsOnAPaidTrip) {
  Event_仓库警告 strike{"缺少金币，矿车全部罢工"};
  Bus().Send(strike);
  Bus().Send(strike);
  EXPECT_EQ(Shown("Text_警告2"), "缺少金币，矿车全部罢工");
  Event_仓库警告 hidden{"缺少金币，隐藏矿车全部罢工"};
  Bus().Send(hidden);
  EXPECT_EQ(Shown("Text_警告2"), "缺少金币，隐藏矿车全部罢工");
  // An event sent without a text is what clears the warning.
  Bus().Send<Event_仓库警告>();
  EXPECT_EQ(Shown("Text_警告2"), "");
}

}  // namespace
