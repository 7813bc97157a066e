// Rewarded videos and the boost buttons that cool down after them: what each answer of the ad library
// grants, the five-minute fill on the wall clock, presses during the cool-down, and results that come
// back after their window has gone.
#include "ui/ad_cooldown.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/headless/headless_ads.h"
#include "platform/headless/headless_device.h"
#include "platform/wall_clock.h"
#include "services/rewarded_ads.h"
#include "state/all_stores.h"
#include "state/store.h"
#include "ui/app_hooks.h"
#include "ui/mod_methods.h"
#include "ui/panel_base.h"
#include "ui/ui_fixture.h"

namespace {

// An ad library that answers only when the test says so, with exactly the callbacks the test names, so
// that duplicate and contradictory answers can be played.
class ScriptedAds : public RewardedAds {
 public:
  static constexpr const char* kPlacement = "b0000000000c01";
  std::string app_id;
  int loads = 0;
  int shows = 0;
  RewardedVideoListener listener;

  void Init(const std::string& id, const std::string&) override { app_id = id; }
  void SetListener(RewardedVideoListener l) override { listener = std::move(l); }
  void Load(const std::string&) override { ++loads; }
  void Show(const std::string&) override { ++shows; }
  void RestrictCollection(const std::vector<AdDeviceId>&) override {}

  enum class Event { Reward, Closed, PlayFailed, LoadFailed };
  void Send(Event e) {
    const RewardedVideoListener l = listener;
    switch (e) {
      case Event::Reward:
        if (l.on_reward) l.on_reward(kPlacement);
        break;
      case Event::Closed:
        if (l.on_closed) l.on_closed(kPlacement, false);
        break;
      case Event::PlayFailed:
        if (l.on_play_failed) l.on_play_failed(kPlacement, 500, "play");
        break;
      case Event::LoadFailed:
        if (l.on_load_failed) l.on_load_failed(kPlacement, 204, "load");
        break;
    }
  }
};

class TestDevice : public HeadlessDevice {
 public:
  bool android = false;
  std::filesystem::path folder;
  bool IsAndroid() const override { return android; }
  std::filesystem::path DataFolder() const override { return folder; }
};

// A window with one boost button, made the way the game's windows make theirs: one controller on the
// first frame, presses through OnClick.
class 广告测试窗口 : public Mod_ui基类 {
 public:
  Mod_广告冷却* 冷却 = nullptr;
  int* 奖励次数 = nullptr;  // outside the window, like a store: it outlives the window
  int 刷新次数 = 0;

  void OnFirstFrame() override {
    冷却 = Mod_广告冷却::Fun_挂上(Fun_Get控件<Button>("Button_加速"), 广告().Fun_获取广告信息("测试加速"));
  }
  void OnClick(const std::string& name) override {
    Mod_ui基类::OnClick(name);
    if (name != "Button_加速" || !冷却) return;
    int* grants = 奖励次数;
    冷却->Fun_播放广告([grants] { ++*grants; }, [this] { ++刷新次数; });
  }
};

class AdCooldownTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    device.folder = dir_;
    Hooks().device = &device;
    Hooks().ads = &ads;
    Engine().templates().RegisterComponent<广告测试窗口>("广告测试窗口");
    Define("UI/测试/广告窗口",
           R"({"name": "广告测试窗口", "style": "全屏", "components": ["广告测试窗口"],
               "children": [{"template": "常用/控件/加速按钮", "anchors": "bottom-left", "pivot": [0, 0],
                             "pos": [100, 100], "size": [200, 90]}]})");
    guang = Guang::Fun_创建(Engine());
  }

  广告测试窗口* Open() {
    Node* root = Engine().Instantiate("UI/测试/广告窗口");
    auto* window = root ? root->GetComponent<广告测试窗口>() : nullptr;
    if (window) window->奖励次数 = &grants;
    Frame();  // the first frame makes the controller
    return window;
  }
  static Node* ButtonOf(广告测试窗口* w) { return w->node().FindDescendant("Button_加速"); }
  static Zdy_广告信息& Record() { return 广告().Fun_获取广告信息("测试加速"); }
  static std::int64_t Now() { return Mod_方法::Fun_获取时间戳(true); }
  // The failure texts floating over the button now.
  static int FailTexts(Node* button) {
    int n = 0;
    for (Text* t : button->GetComponentsInChildren<Text>())
      if (t->text == Mod_广告冷却::kFailText) ++n;
    return n;
  }

  TestDevice device;
  ScriptedAds ads;
  Guang* guang = nullptr;
  int grants = 0;
};

using Event = ScriptedAds::Event;

TEST_F(AdCooldownTest, StartUpInitialisesTheLibraryAndEveryPlayLoadsTheNextVideo) {
  EXPECT_EQ(ads.app_id, "a0000000000c01");
  EXPECT_EQ(guang->广告位, "b0000000000c01");
  EXPECT_EQ(ads.loads, 1);
  EXPECT_EQ(Guang::Fun_创建(Engine()), guang) << "one Guang";

  广告测试窗口* w = Open();
  Click(ButtonOf(w));
  EXPECT_EQ(ads.shows, 1);
  EXPECT_EQ(ads.loads, 2);
}

TEST_F(AdCooldownTest, TheDownloadFolderGoesOnlyOnThePhoneInTheAppsOwnFolderAndNeverThroughALink) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    bool android;
    bool savesElsewhere;  // a data folder given on the command line
    bool link;            // "Download" is a link to a folder of the player's
    bool deleted;
  };
  const Case cases[] = {
      {"phone, own folder", true, false, false, true},
      {"desktop", false, false, false, false},
      {"phone, folder from the command line", true, true, false, false},
      {"phone, Download is a link", true, false, true, false},
  };
  const fs::path outside = dir_ / "player-files";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "Download");
    fs::remove_all(outside);
    fs::create_directories(outside / "sub");
    std::ofstream(outside / "sub" / "keep.txt") << "keep";
    if (c.link) {
      fs::create_directory_symlink(outside, dir_ / "Download");
    } else {
      fs::create_directories(dir_ / "Download" / "sub");
      std::ofstream(dir_ / "Download" / "sub" / "x.bin") << "x";
    }
    device.android = c.android;
    const fs::path saves = store::Saves().Folder();
    if (c.savesElsewhere) store::Saves().SetFolder(outside);

    Guang::Fun_查找(Engine())->node().Destroy();
    Frame();
    Guang::Fun_创建(Engine());
    store::Saves().SetFolder(saves);

    EXPECT_EQ(!fs::exists(fs::symlink_status(dir_ / "Download")), c.deleted);
    EXPECT_TRUE(fs::exists(outside / "sub" / "keep.txt")) << "nothing behind a link goes";
  }
}

TEST_F(AdCooldownTest, EachAnswerOfTheLibraryGrantsAtMostOncePerPress) {
  struct Case {
    const char* name;
    bool android;
    std::vector<Event> events;
    int grants;
    bool cools;
    int fail_texts;
  };
  const std::vector<Case> cases = {
      {"reward", false, {Event::Reward, Event::Closed}, 1, true, 0},
      {"closed before the reward", false, {Event::Closed}, 0, false, 0},
      {"play failed off the phone", false, {Event::PlayFailed}, 1, true, 0},
      {"play failed on the phone", true, {Event::PlayFailed}, 0, true, 1},
      {"load failed off the phone", false, {Event::LoadFailed}, 1, true, 0},
      {"load failed on the phone", true, {Event::LoadFailed}, 0, true, 1},
      {"reward reported twice", false, {Event::Reward, Event::Reward}, 1, true, 0},
      {"reward then play failed off the phone", false, {Event::Reward, Event::PlayFailed}, 1, true, 0},
      {"play failed then load failed off the phone",
       false,
       {Event::PlayFailed, Event::LoadFailed},
       1,
       true,
       0},
      {"reward then load failed on the phone", true, {Event::Reward, Event::LoadFailed}, 1, true, 0},
      {"load failed then reward on the phone", true, {Event::LoadFailed, Event::Reward}, 1, true, 1},
      {"two failures on the phone", true, {Event::PlayFailed, Event::LoadFailed}, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.android = c.android;
    Record() = {};
    grants = 0;
    广告测试窗口* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->冷却, nullptr);
    Click(ButtonOf(w));
    for (Event e : c.events) ads.Send(e);
    Frame();
    EXPECT_EQ(grants, c.grants);
    EXPECT_EQ(w->刷新次数, c.grants);
    EXPECT_EQ(Record().时间戳 != 0, c.cools);
    EXPECT_EQ(w->冷却->是否在动画, c.cools);
    EXPECT_EQ(FailTexts(ButtonOf(w)), c.fail_texts);
    if (c.cools) {
      EXPECT_NEAR(w->冷却->fill_amount(), 1.0f, 0.002) << "full, to within the rounding of the stamp";
    }
    w->node().Destroy();
    Frames(70);  // the floating texts go back to the pool
  }
}

TEST_F(AdCooldownTest, TheFillShrinksWithTheWallClockOverFiveMinutesAndPressesMeanwhilePlayNothing) {
  广告测试窗口* w = Open();
  Click(ButtonOf(w));
  ads.Send(Event::Reward);
  const std::int64_t stamp = Now();
  EXPECT_EQ(Record().时间戳, stamp);
  EXPECT_TRUE(devlog::CapturedContains("广告时间300 fillAmount 1"));

  RunFor(100);
  EXPECT_NEAR(w->冷却->fill_amount(), 200.0f / 300, 0.01);
  // A press during the cool-down re-checks the time and plays nothing.
  Click(ButtonOf(w));
  EXPECT_EQ(ads.shows, 1);
  EXPECT_EQ(Record().已过时间, 100);
  ads.Send(Event::Reward);  // a stray answer of the finished play
  EXPECT_EQ(grants, 1);

  RunFor(150);
  EXPECT_NEAR(w->冷却->fill_amount(), 50.0f / 300, 0.01);
  EXPECT_FALSE(devlog::CapturedContains("冷却完成"));
  RunFor(50.5);
  EXPECT_FLOAT_EQ(w->冷却->fill_amount(), 0);
  EXPECT_EQ(Record().时间戳, 0);
  EXPECT_FALSE(w->冷却->是否在动画);
  EXPECT_TRUE(devlog::CapturedContains("冷却完成"));

  Click(ButtonOf(w));
  EXPECT_EQ(ads.shows, 2) << "ready again";
}

// The button shows the seconds left of its cool-down, and a press during it says how long.
TEST_F(AdCooldownTest, TheButtonShowsTheSecondsLeftAndAPressDuringTheCoolDownSaysHowLong) {
  广告测试窗口* w = Open();
  ASSERT_NE(w->冷却->Text_冷却(), nullptr);
  EXPECT_EQ(w->冷却->Text_冷却()->text, "");  // ready: nothing over the button
  Click(ButtonOf(w));
  ads.Send(Event::Reward);
  Frame();
  EXPECT_EQ(w->冷却->Text_冷却()->text, "5:00");
  RunFor(71);
  EXPECT_EQ(w->冷却->Text_冷却()->text, "3:49");
  devlog::StartCapture();
  Click(ButtonOf(w));
  EXPECT_TRUE(devlog::CapturedContains("飘字: 冷却中，还需3:49"));
  EXPECT_EQ(ads.shows, 1);
  RunFor(230);
  EXPECT_EQ(w->冷却->Text_冷却()->text, "");
  struct Case {
    std::int32_t seconds;
    const char* shown;
  };
  for (const Case& c :
       {Case{300, "5:00"}, Case{61, "1:01"}, Case{9, "0:09"}, Case{0, "0:00"}, Case{-4, "0:00"}})
    EXPECT_EQ(Mod_广告冷却::Fun_剩余文本(c.seconds), c.shown) << c.seconds;
}

TEST_F(AdCooldownTest, AClockMovedForwardEndsTheCoolDownAndAReopenedWindowResumesIt) {
  广告测试窗口* w = Open();
  Click(ButtonOf(w));
  ads.Send(Event::Reward);
  RunFor(100);
  w->node().Destroy();
  Frame();

  // Reopened 100 s in: the fill starts at 200/300 and the press still plays nothing.
  w = Open();
  EXPECT_TRUE(w->冷却->是否在动画);
  EXPECT_NEAR(w->冷却->fill_amount(), 200.0f / 300, 0.01);
  EXPECT_TRUE(devlog::CapturedContains("广告时间200 fillAmount 0.6666"));
  Click(ButtonOf(w));
  EXPECT_EQ(ads.shows, 1);

  Mod_单例模式<WallClock>::GetInstance().Advance(200);
  Frame();
  EXPECT_EQ(Record().时间戳, 0);
  EXPECT_FLOAT_EQ(w->冷却->fill_amount(), 0);
}

TEST_F(AdCooldownTest, AClockThatWentBackwardsShowsAFullFillForTheLongerWait) {
  Record().时间戳 = Now() + 100;  // stamped before the clock was set back
  广告测试窗口* w = Open();
  EXPECT_TRUE(w->冷却->是否在动画);
  EXPECT_FLOAT_EQ(w->冷却->fill_amount(), 1);
  RunFor(99);
  EXPECT_FLOAT_EQ(w->冷却->fill_amount(), 1) << "still more than the whole cool-down to go";
  RunFor(200);
  EXPECT_NEAR(w->冷却->fill_amount(), 100.0f / 300, 0.01);
  RunFor(100);
  EXPECT_NE(Record().时间戳, 0);
  RunFor(2);
  EXPECT_EQ(Record().时间戳, 0);
}

TEST_F(AdCooldownTest, AResultAfterTheWindowClosedPaysIntoTheRecordsAndTouchesNoUi) {
  device.android = true;
  for (Event e : {Event::Reward, Event::PlayFailed}) {
    SCOPED_TRACE(e == Event::Reward ? "reward" : "play failed");
    Record() = {};
    grants = 0;
    广告测试窗口* w = Open();
    Click(ButtonOf(w));
    w->node().Destroy();
    Frame();  // the window's memory is gone now
    ads.Send(e);
    ads.Send(e);
    EXPECT_EQ(grants, e == Event::Reward ? 1 : 0);
    EXPECT_EQ(Record().时间戳, Now()) << "the cool-down runs without its window";
    Frame();

    w = Open();
    EXPECT_TRUE(w->冷却->是否在动画);
    EXPECT_EQ(w->刷新次数, 0);
    w->node().Destroy();
    Frame();
  }
}

TEST_F(AdCooldownTest, AWindowKeepsOneControllerPerButton) {
  广告测试窗口* w = Open();
  Button* button = ButtonOf(w)->GetComponent<Button>();
  EXPECT_EQ(Mod_广告冷却::Fun_挂上(button, Record()), w->冷却);
  EXPECT_EQ(ButtonOf(w)->GetComponentsInChildren<Mod_广告冷却>().size(), 1u);
  // Image_冷却 is a direct child, and presses go through it to the button.
  ASSERT_NE(w->冷却->Image_冷却(), nullptr);
  EXPECT_EQ(w->冷却->Image_冷却()->node().parent(), ButtonOf(w));
  EXPECT_EQ(Click(ButtonOf(w)), ButtonOf(w));
  EXPECT_EQ(Mod_广告冷却::Fun_挂上(nullptr, Record()), nullptr);
}

// The stand-in the desktop and headless game use, as --ads sets it: one reward per press either way.
TEST_F(AdCooldownTest, TheHeadlessStandInRewardsOncePerPressAndAnEarlyCloseSaysSo) {
  Guang::Fun_查找(Engine())->node().Destroy();
  Hooks().ads = nullptr;
  Frame();
  Guang::Fun_创建(Engine());
  for (AdAnswer answer : {AdAnswer::Reward, AdAnswer::PlayFail, AdAnswer::LoadFail, AdAnswer::Close}) {
    SCOPED_TRACE(std::string(AdAnswerName(answer)));
    Hooks().headless_ads.answer = answer;
    Record() = {};
    grants = 0;
    广告测试窗口* w = Open();
    devlog::StartCapture();
    Click(ButtonOf(w));
    Frames(HeadlessAds::kAnswerFrames + 2);
    EXPECT_EQ(grants, answer == AdAnswer::Close ? 0 : 1);
    // Closed early: the player is told, and may try again at once.
    EXPECT_EQ(devlog::CapturedContains("飘字: 未看完视频，没有奖励"), answer == AdAnswer::Close);
    EXPECT_EQ(Record().时间戳 == 0, answer == AdAnswer::Close);
    w->node().Destroy();
    Frame();
  }
}

}  // namespace
