// The offline reward window: the normal and the five-fold claim into the warehouse (the excess
// outside), the refusal with nothing unclaimed, a five-fold claim that pays what lies unclaimed when
// the video pays out, a video that pays after the window closed, and the one cool-down controller the
// window keeps. Then the driver scripts that play it from the function bar.
#include <algorithm>
#include <filesystem>

#include "platform/ads.h"
#include "platform/headless/headless_ads.h"
#include "services/rewarded_ads.h"
#include "state/all_stores.h"
#include "support/script_test.h"
#include "support/window_fixture.h"
#include "ui/ad_cooldown.h"
#include "ui/app_hooks.h"
#include "ui/mod_methods.h"
#include "windows/offline_reward_window.h"

namespace {

std::string Big(const BigInt& x) {
  return Mod_方法::Fun_大额数值处理(x);
}

class OfflineRewardTest : public WindowTest<挂机奖励窗口> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Guang::Fun_创建(Engine());
    Frames(6);
    Count<Event_仓库更新>(events_.store);
  }
  static void VideoPaysOut() { Frames(HeadlessAds::kAnswerFrames + 2); }
  static Zdy_挂机信息& Away() { return 挂机().Date; }
  // Unclaimed ore, and room as asked: room is what the capacity leaves above the stored ore.
  static void Prepare(const BigInt& unclaimed, const BigInt& room) {
    Away().未领取奖励 = unclaimed;
    auto& w = Store().Date;
    w.SetStoredSilently(w.最大容量Ex - room);
    w.超出容量Ex = 0;
  }
  static int Shows() {
    auto& ads = dynamic_cast<HeadlessAds&>(app_hooks::TheAds());
    return static_cast<int>(std::count_if(ads.requests.begin(), ads.requests.end(), [](const auto& r) {
      return r.kind == HeadlessAds::Request::Kind::Show;
    }));
  }
  static int InfoBoxesSaying(const std::string& text) {
    int n = 0;
    for (const auto& line : devlog::Captured()) n += line.ends_with("信息框: " + text) ? 1 : 0;
    return n;
  }

  struct Events {
    int store = 0;
  };
  Events events_;
};

// The texts of the last absence and of the waiting ore, before and after a claim: only the waiting ore
// is cleared.
TEST_F(OfflineRewardTest, TheTextsShowTheLastAbsenceAndAClaimClearsOnlyTheWaitingOre) {
  Away().挂机时间 = 3600;
  Away().挂机奖励 = 12000;
  Prepare(13200, 100000);
  Open();
  EXPECT_EQ(Shown("Text_挂机时间"), "挂机时间：3600");
  EXPECT_EQ(Shown("Text_本次奖励"), "本次奖励：" + Big(12000) + "m³");
  EXPECT_EQ(Shown("Text_未领奖励"), "未领奖励：" + Big(13200) + "m³");
  Press("Button_正常领取");
  EXPECT_EQ(Shown("Text_挂机时间"), "挂机时间：3600");
  EXPECT_EQ(Shown("Text_本次奖励"), "本次奖励：" + Big(12000) + "m³");
  EXPECT_EQ(Shown("Text_未领奖励"), "未领奖励：0m³");
  EXPECT_EQ(Away().挂机奖励, 12000);
}

// Normal and five-fold, with room to spare and into a nearly full warehouse: what does not fit lies
// outside, and the warehouse announces the change once.
TEST_F(OfflineRewardTest, AClaimPaysIntoTheWarehouseAndTheExcessGoesOutside) {
  struct Case {
    const char* button;
    int unclaimed, room;
    int paid, outside;
    const char* said;
  };
  const Case cases[] = {
      {"Button_正常领取", 1200, 100000, 1200, 0, "领取奖励1200m³"},
      {"Button_五倍领取", 1200, 100000, 6000, 0, "五倍领取奖励6000m³"},
      {"Button_正常领取", 5000, 3000, 5000, 2000, "领取奖励5000m³"},
      {"Button_五倍领取", 1200, 1000, 6000, 5000, "五倍领取奖励6000m³"},
      {"Button_正常领取", 1, 0, 1, 1, "领取奖励1m³"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.unclaimed) + "/" + std::to_string(c.room));
    广告().Fun_获取广告信息("五倍领取") = {};  // every case starts without a cool-down
    Prepare(c.unclaimed, c.room);
    const BigInt stored = Store().Date.已存容量Ex();
    Open();
    devlog::StartCapture();
    events_.store = 0;
    Press(c.button);
    VideoPaysOut();
    EXPECT_EQ(Store().Date.已存容量Ex() + Store().Date.超出容量Ex, stored + c.paid);
    EXPECT_EQ(Store().Date.超出容量Ex, c.outside);
    EXPECT_EQ(Away().未领取奖励, 0);
    EXPECT_EQ(InfoBoxesSaying(c.said), 1);
    EXPECT_EQ(events_.store, 1);
    EXPECT_EQ(Shown("Text_未领奖励"), "未领奖励：0m³");
    CloseWindow();
  }
}

// Nothing waiting (or a damaged negative amount): either button says so, plays no video, starts no
// cool-down and changes nothing.
TEST_F(OfflineRewardTest, WithNothingUnclaimedEitherButtonRefusesWithoutAVideo) {
  for (int unclaimed : {0, -50}) {
    for (const char* button : {"Button_正常领取", "Button_五倍领取"}) {
      SCOPED_TRACE(std::string(button) + " " + std::to_string(unclaimed));
      Prepare(unclaimed, 100);
      const BigInt stored = Store().Date.已存容量Ex();
      const int shows = Shows();
      Open();
      devlog::StartCapture();
      events_.store = 0;
      Press(button);
      VideoPaysOut();
      EXPECT_EQ(InfoBoxesSaying(挂机奖励窗口::kNothingText), 1);
      EXPECT_EQ(Shows(), shows);
      EXPECT_EQ(广告().Fun_获取广告信息("五倍领取").时间戳, 0);
      EXPECT_EQ(Store().Date.已存容量Ex(), stored);
      EXPECT_EQ(Store().Date.超出容量Ex, 0);
      EXPECT_EQ(Away().未领取奖励, unclaimed);
      EXPECT_EQ(events_.store, 0);
      CloseWindow();
    }
  }
}

// The second claim after a claim is refused, and the first claim's figures stay.
TEST_F(OfflineRewardTest, ASecondClaimIsRefused) {
  Prepare(1200, 100000);
  const BigInt stored = Store().Date.已存容量Ex();
  Open();
  Press("Button_正常领取");
  DismissBoxes();
  devlog::StartCapture();
  Press("Button_正常领取");
  EXPECT_EQ(InfoBoxesSaying(挂机奖励窗口::kNothingText), 1);
  EXPECT_EQ(Store().Date.已存容量Ex(), stored + 1200);
}

// The video multiplies what lies unclaimed when it pays out, not what lay there at the press: a
// normal claim in between leaves it nothing (and it says so), ore added in between is multiplied too.
TEST_F(OfflineRewardTest, TheFiveFoldClaimPaysWhatIsUnclaimedWhenTheVideoPaysOut) {
  struct Case {
    const char* between;
    int paid_by_video;
  };
  const Case cases[] = {{"a normal claim", 0}, {"more ore", 5 * 2000}, {"nothing", 5 * 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.between);
    广告().Fun_获取广告信息("五倍领取") = {};
    Prepare(1200, 1000000);
    const BigInt stored = Store().Date.已存容量Ex();
    Open();
    devlog::StartCapture();
    Press("Button_五倍领取");
    BigInt before_video = stored;
    if (std::string(c.between) == "a normal claim") {
      Press("Button_正常领取");
      before_video += 1200;
    } else if (std::string(c.between) == "more ore") {
      Away().未领取奖励 = 2000;
    }
    ASSERT_EQ(Store().Date.已存容量Ex(), before_video);
    VideoPaysOut();
    EXPECT_EQ(Store().Date.已存容量Ex(), before_video + c.paid_by_video);
    EXPECT_EQ(Away().未领取奖励, 0);
    EXPECT_EQ(InfoBoxesSaying("五倍领取奖励" + Big(c.paid_by_video) + "m³"), c.paid_by_video ? 1 : 0);
    EXPECT_EQ(InfoBoxesSaying(挂机奖励窗口::kNothingText), c.paid_by_video ? 0 : 1);
    CloseWindow();
  }
}

// Closing the window while the video plays: the reward still reaches the records and the cool-down
// is stamped; reopened, the window shows what is left and the running cool-down.
TEST_F(OfflineRewardTest, AVideoThatPaysAfterTheWindowClosedStillPays) {
  Prepare(1200, 1000000);
  const BigInt stored = Store().Date.已存容量Ex();
  Open();
  Press("Button_五倍领取");
  Ui().HidePanel<挂机奖励窗口>();
  VideoPaysOut();
  EXPECT_FALSE(Ui().IsOpen(挂机奖励窗口::kPath));
  EXPECT_EQ(Store().Date.已存容量Ex(), stored + 6000);
  EXPECT_EQ(Away().未领取奖励, 0);
  EXPECT_NE(广告().Fun_获取广告信息("五倍领取").时间戳, 0);
  Frames(30);
  Open();
  EXPECT_EQ(Shown("Text_未领奖励"), "未领奖励：0m³");
  auto* window = Ui().GetPanel<挂机奖励窗口>();
  ASSERT_NE(window->五倍领取, nullptr);
  EXPECT_GT(window->五倍领取->fill_amount(), 0.9f);
}

// One controller on the button for the window's life: claims rewrite the texts but make no second
// one, and the controller that asked for the video is the one that shows its cool-down.
TEST_F(OfflineRewardTest, ClaimsKeepTheOneCoolDownControllerMadeOnTheFirstFrame) {
  Prepare(1200, 1000000);
  Open();
  auto* window = Ui().GetPanel<挂机奖励窗口>();
  Mod_广告冷却* first = window->五倍领取;
  ASSERT_NE(first, nullptr);
  Press("Button_五倍领取");
  VideoPaysOut();
  Away().未领取奖励 = 100;
  Press("Button_正常领取");
  Node* button = Find("Button_五倍领取");
  int controllers = 0;
  for (const auto& c : button->components()) {
    controllers += dynamic_cast<Mod_广告冷却*>(c.get()) && !c->IsDestroyed() ? 1 : 0;
  }
  EXPECT_EQ(controllers, 1);
  EXPECT_EQ(window->五倍领取, first);
  EXPECT_TRUE(first->是否在动画);
  EXPECT_GT(first->fill_amount(), 0.9f);
}

// ---------------------------------------------------------------- driver scripts

namespace fs = std::filesystem;

class OfflineRewardScriptsTest : public SavedGameScriptTest {
 protected:
  Outcome Play(const std::string& name) { return PlayFile(path(__FILE__).parent_path() / "scripts" / name); }
  // Unclaimed ore, and the last save `away` seconds before the game's clock (under 100: no absence).
  void WriteUnclaimed(const std::string& ore, std::int64_t away = 5) {
    Write("guajixinxi", {{"挂机奖励str", "0"},
                         {"未领取奖励str", ore},
                         {"每秒收益str", "1000"},
                         {"挂机时间", 0},
                         {"下线时间", 1'800'000'000 - away}});
  }
  static BigInt Unclaimed(const Json& s) { return Big(s["guajixinxi"]["未领取奖励"]); }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

// An hour away adds 60 trips of the new game's fleet (200 m³ a trip) to the 1200 m³ waiting.
TEST_F(OfflineRewardScriptsTest, ANormalClaimFromTheFunctionBarThenASecondIsRefused) {
  WriteUnclaimed("1200", 3600);
  Outcome run = Play("offline_claim.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json before = State("before.json"), after = State("after.json");
  EXPECT_EQ(Unclaimed(before), 13200);
  EXPECT_EQ(Unclaimed(after), 0);
  EXPECT_EQ(Big(after["guajixinxi"]["挂机奖励"]), 12000);
  EXPECT_EQ(Stored(after) + Outside(after), Stored(before) + Outside(before) + 13200);
  EXPECT_EQ(Count(run.err, "信息框: 领取奖励1.32万m³"), 1);
}

// A warehouse 1000 m³ short of full: five times 1200 puts 1000 inside and 5000 outside, once.
TEST_F(OfflineRewardScriptsTest, AFiveFoldClaimIntoANearlyFullWarehousePutsTheExcessOutsideOnce) {
  WriteUnclaimed("1200");
  Write("Warehouseinformation", {{"仓库等级", 1}, {"已存容量str", "23000"}, {"超出容量str", "0"}});
  Outcome run = Play("offline_five_fold.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json before = State("before.json"), after = State("after.json");
  EXPECT_EQ(Unclaimed(after), 0);
  EXPECT_EQ(Outside(before), 0);
  EXPECT_EQ(Outside(after), 6000 - (24000 - Stored(before)));
  EXPECT_EQ(Stored(after), 24000);
  EXPECT_EQ(Count(run.err, "信息框: 五倍领取奖励6000m³"), 1);
  Json later = State("later.json");
  EXPECT_EQ(Outside(later), Outside(after));  // no second grant
}

TEST_F(OfflineRewardScriptsTest, AClaimWithNothingUnclaimedGrantsNothingAndPlaysNoVideo) {
  Outcome run = Play("offline_nothing.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json before = State("before.json"), after = State("after.json");
  EXPECT_EQ(Unclaimed(after), 0);
  EXPECT_EQ(Outside(after), Outside(before));
  EXPECT_EQ(Count(run.err, "信息框: 没有挂机奖励领取！！！"), 2);
  EXPECT_EQ(Count(run.err, "ads: show"), 0);
}

}  // namespace
