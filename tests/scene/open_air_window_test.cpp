// The open-air warehouse window: bringing ore in with its loss, the refusals that change nothing,
// selling it all after a video, and the price re-roll.
#include "scene/open_air_window.h"

#include <set>

#include "platform/tree/ui_engine.h"
#include "scene/site_panels_fixture.h"
#include "services/rewarded_ads.h"
#include "state/ads.h"
#include "support/window_fixture.h"
#include "ui/mod_methods.h"
#include "ui/mod_numbers.h"

namespace {

// Each test fills the warehouse through Pile, opens the window, presses a button, then checks the
// records, the window's texts and the captured info boxes. Pile comes before Open, so the first
// texts already show the prepared amounts.
class OpenAirWindowTest : public WindowTest<露天仓库窗口> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Guang::Fun_创建(Engine());
    Frames(6);
  }
  // Outside and room as asked: room is what the capacity leaves above the stored ore.
  static void Pile(const BigInt& outside, const BigInt& room) {
    auto& w = Store().Date;
    // Stored ore is set backwards from the free room. A negative room stands for an overfull
    // warehouse: -300 stores 300 more than the capacity.
    w.SetStoredSilently(w.最大容量Ex - room);
    w.超出容量Ex = outside;
  }
};

TEST_F(OpenAirWindowTest, ExtractionLosesHalfOfWhatFitsTheLargerHalfArriving) {
  struct Case {
    int outside, room, moved, lost, left;
  };
  // What fits is the smaller of outside and room; half of it, rounded down, is lost and the rest
  // arrives. With 7 outside and room for 100, 3 are lost and 4 arrive; with 1000 and room for 300,
  // 150 arrive, 150 are lost and 700 stay outside. A single m³ loses nothing.
  const Case cases[] = {
      {7, 100, 4, 3, 0}, {1000, 300, 150, 150, 700}, {1, 50, 1, 0, 0}, {100, 100, 50, 50, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outside);
    Pile(c.outside, c.room);
    const BigInt stored = Store().Date.已存容量Ex();
    Open();
    EXPECT_EQ(Shown("Text_容量"), "已存放：" + std::to_string(c.outside) + "m³");
    EXPECT_EQ(Shown("Text_仓库空闲"), "仓库空闲：" + std::to_string(c.room) + "㎡");
    Press("Button_正常提取");
    EXPECT_EQ(Store().Date.已存容量Ex(), stored + c.moved);
    EXPECT_EQ(Store().Date.超出容量Ex, c.left);
    EXPECT_TRUE(Said("提取成功,已提取" + std::to_string(c.moved) + "m³ 本次提取损失" +
                     std::to_string(c.lost) + "m³ 剩余" + std::to_string(c.left) + "m³未提取"));
    EXPECT_EQ(Shown("Text_容量"), "已存放：" + std::to_string(c.left) + "m³");
    Ui().HidePanel<露天仓库窗口>();
    DismissBoxes();
  }
}

// With nothing outside, or no room (also a warehouse holding more than its capacity), the window says
// why and moves nothing, loses nothing and announces nothing.
TEST_F(OpenAirWindowTest, ExtractionWithNothingOutsideOrNoRoomSaysWhyAndChangesNothing) {
  struct Case {
    int outside, room;
    const char* said;
  };
  // The second case meets both refusals at once, and the empty pile is the one reported.
  const Case cases[] = {{0, 100, "露天矿场为0"},
                        {0, 0, "露天矿场为0"},
                        {500, 0, "仓库已满，多余的矿石全部堆积在露天仓库"},
                        {500, -300, "仓库已满，多余的矿石全部堆积在露天仓库"}};
  for (const Case& c : cases) {
    // Folds both inputs into one number, because outside alone repeats between cases: 500 with
    // -300 traces as 499700.
    SCOPED_TRACE(c.outside * 1000 + c.room);
    Pile(c.outside, c.room);
    Open();
    devlog::StartCapture();
    int announced = 0;
    const BigInt stored = Store().Date.已存容量Ex();
    {
      // The inner block limits the spy to the press, so only events sent by the extraction are
      // counted.
      EventSpy<Event_仓库更新> spy(announced);
      Press("Button_正常提取");
    }
    EXPECT_TRUE(Said(c.said));
    EXPECT_FALSE(devlog::CapturedContains("提取成功"));
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(Store().Date.已存容量Ex(), stored);
    EXPECT_EQ(Store().Date.超出容量Ex, c.outside);
    // An overfull warehouse shows 0 free, not a negative figure.
    EXPECT_EQ(Shown("Text_仓库空闲"), "仓库空闲：" + std::to_string(std::max(c.room, 0)) + "㎡");
    Ui().HidePanel<露天仓库窗口>();
    DismissBoxes();
  }
}

TEST_F(OpenAirWindowTest, SellingAllAfterTheVideoPaysThePriceEmptiesThePileAndCloses) {
  // No room is left on purpose: the sale takes ore straight from the pile, 2000 m³ at 5 making
  // 10000.
  Pile(2000, 0);
  const BigInt gold = Player().Date.金币Ex();
  Open();
  EXPECT_EQ(Shown("Text_全部出售"), "全部出售【1m³ = 5￥】");
  Press("Button_全部出售");
  Frames(10);
  EXPECT_EQ(Player().Date.金币Ex(), gold + 10000);
  EXPECT_EQ(Store().Date.超出容量Ex, 0);
  EXPECT_TRUE(Said("最终出售2000m³  获利金额" + Mod_方法::Fun_大额数值处理(BigInt(10000)) + "￥"));
  Frames(30);
  EXPECT_FALSE(Ui().IsOpen(露天仓库窗口::kPath));
  EXPECT_NE(Mod_单例模式<Date_广告信息>::GetInstance().Fun_获取广告信息("全部出售").时间戳, 0);
}

TEST_F(OpenAirWindowTest, SellingWithNothingOutsidePlaysNoVideoAndStartsNoCoolDown) {
  Pile(0, 100);
  const BigInt gold = Player().Date.金币Ex();
  Open();
  Press("Button_全部出售");
  Frames(10);
  EXPECT_TRUE(Said("露天矿场为0"));
  EXPECT_EQ(Player().Date.金币Ex(), gold);
  EXPECT_EQ(Mod_单例模式<Date_广告信息>::GetInstance().Fun_获取广告信息("全部出售").时间戳, 0);
  EXPECT_TRUE(Ui().IsOpen(露天仓库窗口::kPath));
}

TEST_F(OpenAirWindowTest, ANewPriceCostsOneYiAndLandsBetweenFiveAndFifteen) {
  Open();
  std::set<int> seen;
  // If the rolls are uniform over 11 prices, 300 of them practically never miss one, which the set
  // comparison below relies on. The starting gold has to cover all 300 charges.
  for (int i = 0; i < 300; ++i) {
    const BigInt gold = Player().Date.金币Ex();
    Ui().GetPanel<露天仓库窗口>()->Fun_刷新价格();
    const int p = Flags().G_露天出售价格;
    ASSERT_GE(p, 5);
    ASSERT_LE(p, 15);
    seen.insert(p);
    EXPECT_EQ(Player().Date.金币Ex(), gold - Mod_数值::一亿);
    EXPECT_EQ(Shown("Text_全部出售"), "全部出售【1m³ = " + std::to_string(p) + "￥】");
    if (p >= 12) {
      EXPECT_TRUE(Said("当前价格已经很不错了" + std::to_string(p) + ", 请不要太过于贪心?"));
    }
  }
  // Equality with the full set proves that both ends, 5 and 15, can come up.
  EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_TRUE(devlog::CapturedContains("飘字: 金币-1亿"));
}

TEST_F(OpenAirWindowTest, ANewPriceWithoutOneYiChargesNothing) {
  // One coin short of the cost, the largest amount that must still be refused.
  Player().Date.金币Ex(Mod_数值::一亿 - 1);
  Flags().G_露天出售价格 = 7;
  Open();
  Press("Button_刷新出售价格");
  EXPECT_TRUE(Said("当前金币不够!!!"));
  EXPECT_EQ(Player().Date.金币Ex(), Mod_数值::一亿 - 1);
  EXPECT_EQ(Flags().G_露天出售价格, 7);
}

}  // namespace
