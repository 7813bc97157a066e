// The platform services the game asks for through interfaces: the ad stand-in, the headless and SDL
// devices, and the deployment settings.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/ads.h"
#include "platform/assets.h"
#include "platform/deploy_settings.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/headless/headless_ads.h"
#include "platform/headless/headless_device.h"
#include "platform/sdl/sdl_device.h"

namespace {

// ---------------------------------------------------------------- The ad stand-in

class HeadlessAdsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ads = std::make_unique<HeadlessAds>([this]() -> FrameLoop& { return loop; });
    ads->SetListener(Recorder());
  }
  // Every event as "<event> <placement>[ <detail>]".
  RewardedVideoListener Recorder() {
    // The callbacks capture the fixture and append to one shared list, so a comparison with that
    // list checks the order of events as well as their number. The error code and message of the
    // two failure callbacks are dropped; only the placement is kept.
    RewardedVideoListener l;
    l.on_loaded = [this](const std::string& p) { events.push_back("loaded " + p); };
    l.on_load_failed = [this](const std::string& p, int, const std::string&) {
      events.push_back("load-failed " + p);
    };
    l.on_play_started = [this](const std::string& p) { events.push_back("started " + p); };
    l.on_play_ended = [this](const std::string& p) { events.push_back("ended " + p); };
    l.on_play_failed = [this](const std::string& p, int, const std::string&) {
      events.push_back("play-failed " + p);
    };
    l.on_closed = [this](const std::string& p, bool rewarded) {
      // The flag becomes part of the text, so "closed p1" and "closed p1 rewarded" compare as
      // different events.
      events.push_back("closed " + p + (rewarded ? " rewarded" : ""));
    };
    l.on_clicked = [this](const std::string& p) { events.push_back("clicked " + p); };
    l.on_reward = [this](const std::string& p) { events.push_back("reward " + p); };
    return l;
  }

  std::unique_ptr<HeadlessAds> ads;
  std::vector<std::string> events;
};

TEST_F(HeadlessAdsTest, EachModeAnswersAShowAndTheLoadAfterItAFewFramesLater) {
  struct Case {
    AdAnswer answer;
    std::vector<std::string> events;
  };
  // The show's events must come before the load's: with Reward, "loaded p1" follows "closed p1
  // rewarded". With LoadFail the two requests together give a single "load-failed p1" and no play
  // event.
  const std::vector<Case> cases = {
      {AdAnswer::Reward, {"started p1", "reward p1", "ended p1", "closed p1 rewarded", "loaded p1"}},
      {AdAnswer::Close, {"started p1", "closed p1", "loaded p1"}},
      {AdAnswer::PlayFail, {"play-failed p1", "loaded p1"}},
      {AdAnswer::LoadFail, {"load-failed p1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AdAnswerName(c.answer)));
    events.clear();
    // Set before the requests, because a request is answered in the mode that was current when it
    // was made.
    ads->answer = c.answer;
    // What the game's ad component does on a press: show, and load the next video at once.
    ads->Show("p1");
    ads->Load("p1");
    EXPECT_TRUE(events.empty()) << "never inside the request";
    // Checks the exact frame: nothing after kAnswerFrames - 1 frames, then the answers to both
    // requests on the very next one.
    Frames(HeadlessAds::kAnswerFrames - 1);
    EXPECT_TRUE(events.empty()) << "a few frames later";
    Frame();
    EXPECT_EQ(events, c.events);
    Frames(10);
    EXPECT_EQ(events, c.events) << "one answer per request";
  }
  // The request list is not cleared between cases as the events are, so 4 cases with a Show and a
  // Load each add up to 8.
  EXPECT_EQ(ads->requests.size(), 8u);
  EXPECT_EQ(loop.PendingCount(), 0u) << "an answered request leaves nothing on the loop";
}

TEST_F(HeadlessAdsTest, RecordsInitLoadAndShowAndKeepsTheKeyOutOfTheLog) {
  ads->Init("a0000000000c01", "0123456789abcdef0123456789abcdef");
  ads->Load("b0000000000c01");
  ads->Show("b0000000000c01");
  ads->RestrictCollection({AdDeviceId::Imei, AdDeviceId::Oaid});
  using Kind = HeadlessAds::Request::Kind;
  // Four calls but three requests: RestrictCollection is recorded in its own list. The assertion
  // stops the test here on a wrong size, since the lines below index into the list.
  ASSERT_EQ(ads->requests.size(), 3u);
  EXPECT_EQ(ads->requests[0].kind, Kind::Init);
  EXPECT_EQ(ads->requests[0].id, "a0000000000c01");
  EXPECT_EQ(ads->requests[1].kind, Kind::Load);
  EXPECT_EQ(ads->requests[2].kind, Kind::Show);
  EXPECT_EQ(ads->requests[2].id, "b0000000000c01");
  EXPECT_EQ(ads->app_key(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(ads->restricted, (std::vector<AdDeviceId>{AdDeviceId::Imei, AdDeviceId::Oaid}));
  // Finding the app id shows that the log is being captured; without that, the check for the key
  // below would pass on an empty log. That check looks for the first half of the key only, so a
  // shortened key in the log fails too.
  EXPECT_TRUE(devlog::CapturedContains("a0000000000c01"));
  EXPECT_FALSE(devlog::CapturedContains("0123456789abcdef"));
}

// The mode is fixed at the request, but the listener is looked up when the answer falls due. The
// first show therefore still starts after the mode changes to PlayFail, while the second finds no
// callbacks left.
TEST_F(HeadlessAdsTest, AnAnswerKeepsItsModeAndGoesNowhereOnceTheListenerOrTheStandInHasGone) {
  ads->Show("p1");
  ads->answer = AdAnswer::PlayFail;  // for later requests only
  Frames(HeadlessAds::kAnswerFrames);
  EXPECT_EQ(events.front(), "started p1");

  events.clear();
  ads->Show("p1");
  ads->SetListener({});  // its component went away
  Frames(HeadlessAds::kAnswerFrames);
  EXPECT_TRUE(events.empty());

  ads->SetListener(Recorder());
  ads->Show("p1");
  ads.reset();
  Frames(HeadlessAds::kAnswerFrames + 1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(loop.PendingCount(), 0u);
}

TEST_F(HeadlessAdsTest, AListenerMaySetANewListenerWhileItIsCalled) {
  RewardedVideoListener l;
  l.on_reward = [this](const std::string&) {
    events.push_back("reward");
    // "closed" is still expected afterwards, so an answer under way has to finish with the
    // listener it began with, even though that one has just been replaced.
    ads->SetListener({});  // drops the very function that is running
  };
  l.on_closed = [this](const std::string&, bool) { events.push_back("closed"); };
  ads->SetListener(l);
  // No mode is set, so this relies on Reward being the default. The start and end callbacks are
  // left unset, and the delivery has to pass over them.
  ads->Show("p1");
  Frames(HeadlessAds::kAnswerFrames);
  EXPECT_EQ(events, (std::vector<std::string>{"reward", "closed"})) << "one answer is delivered whole";
}

TEST(AdAnswerTest, NamesReadBackAndNothingElseIsAnAnswer) {
  for (AdAnswer a : {AdAnswer::Reward, AdAnswer::Close, AdAnswer::PlayFail, AdAnswer::LoadFail}) {
    EXPECT_EQ(ParseAdAnswer(AdAnswerName(a)), a);
  }
  // Matching is exact: the empty text, a capital letter, an underscore, a trailing space and an
  // unknown word are all refused.
  for (const char* bad : {"", "Reward", "play_fail", "reward ", "skip"})
    EXPECT_FALSE(ParseAdAnswer(bad)) << bad;
}

// ---------------------------------------------------------------- Devices

TEST(HeadlessDeviceTest, RecordsWhatItWasAskedAndGrantsUnlessTold) {
  HeadlessDevice device;
  EXPECT_FALSE(device.IsAndroid());
  EXPECT_TRUE(device.OpenUrl("https://example.com/cartline/group"));
  EXPECT_EQ(device.opened_urls, std::vector<std::string>{"https://example.com/cartline/group"});

  const std::string permission = "android.permission.READ_PHONE_STATE";
  EXPECT_FALSE(device.HasPermission(permission));
  device.RequestPermission(permission);
  EXPECT_TRUE(device.HasPermission(permission));
  // A second device, because the first already holds the permission. A refused request is still
  // recorded.
  HeadlessDevice refusing;
  refusing.grants_permissions = false;
  refusing.RequestPermission(permission);
  EXPECT_FALSE(refusing.HasPermission(permission));
  EXPECT_EQ(refusing.permission_requests, std::vector<std::string>{permission});
}

TEST(SdlDeviceDesktopTest, IsNoPhoneAndHoldsEveryPermission) {
  // Unlike the headless device, this one reports the permission as held before any request.
  SdlDevice device;
  EXPECT_FALSE(device.IsAndroid());
  EXPECT_TRUE(device.HasPermission("android.permission.READ_PHONE_STATE"));
  device.RequestPermission("android.permission.READ_PHONE_STATE");  // nothing to ask on a desktop
}

// ---------------------------------------------------------------- Deployment settings

class DeploySettingsTest : public GameTest {};

TEST_F(DeploySettingsTest, TheShippedFileHoldsEverySettingInItsShape) {
  DeploySettings s = LoadDeploySettings();
  EXPECT_TRUE(s.chat_group_url.starts_with("https://")) << s.chat_group_url;
  EXPECT_EQ(s.ad_app_id.size(), 14u);
  EXPECT_EQ(s.ad_app_key.size(), 32u);
  EXPECT_EQ(s.ad_placement.size(), 14u);
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(devlog::Captured().empty()) << devlog::Captured().front();
}

TEST_F(DeploySettingsTest, AWrongOrMissingValueIsLoggedAndLeftEmptyAndTheKeyNeverShows) {
  struct Case {
    std::string text;
    DeploySettings want;
    std::string logged;  // a line containing this
  };
  // Only the "ads" member, without outer braces, so that a case can put its own "chat_group_url"
  // in front of it or leave that out.
  const std::string ads = R"("ads": {"appid": "a0000000000c01", "appkey": "0123456789abcdef0123456789abcdef",
                                     "placement": "b0000000000c01"})";
  const DeploySettings all{"https://example.com/g", "a0000000000c01", "0123456789abcdef0123456789abcdef",
                           "b0000000000c01"};
  // One bad value leaves the others readable. A URL of the wrong type is logged with its value, a
  // key of the wrong type without it. A key that is text but has the wrong form, such as
  // "secretsecret", is logged as wrong yet kept.
  const std::vector<Case> cases = {
      {R"({"chat_group_url": "https://example.com/g", )" + ads + "}", all, ""},
      {"{" + ads + "}", {"", all.ad_app_id, all.ad_app_key, all.ad_placement}, "no \"chat_group_url\""},
      {R"({"chat_group_url": 5, )" + ads + "}",
       {"", all.ad_app_id, all.ad_app_key, all.ad_placement},
       "\"chat_group_url\" is not a text: 5"},
      {R"({"chat_group_url": "u", "ads": {"appid": "a0000000000c01", "appkey": 123456, "placement": "b"}})",
       {"u", "a0000000000c01", "", "b"},
       "\"appkey\" is not a text; left empty"},
      {R"({"chat_group_url": "u", "ads": []})", {"u", "", "", ""}, "no \"ads\" object"},
      {R"({"chat_group_url": "u", "ads": {"appid": "A-1", "appkey": "secretsecret", "placement": "b0000000000c01"}})",
       {"u", "A-1", "secretsecret", "b0000000000c01"},
       "the ad app key is not 32 hexadecimal digits"},
      {"not json", {}, "not a JSON object"},
      {"[1, 2]", {}, "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Capture starts again for each case, so a line logged by an earlier one cannot satisfy a
    // later one; the last two cases expect the same message.
    devlog::StartCapture();
    DeploySettings s = ParseDeploySettings(c.text, "deploy.json");
    EXPECT_EQ(s.chat_group_url, c.want.chat_group_url);
    EXPECT_EQ(s.ad_app_id, c.want.ad_app_id);
    EXPECT_EQ(s.ad_app_key, c.want.ad_app_key);
    EXPECT_EQ(s.ad_placement, c.want.ad_placement);
    if (c.logged.empty()) {
      EXPECT_TRUE(devlog::Captured().empty());
    } else {
      EXPECT_TRUE(devlog::CapturedContains(c.logged));
    }
    // Looks for pieces of the keys used in the table, in every case, including those whose key is
    // accepted.
    for (const char* secret : {"123456", "secretsecret", "0123456789abcdef"}) {
      EXPECT_FALSE(devlog::CapturedContains(secret)) << secret;
    }
  }
}

TEST_F(DeploySettingsTest, AMissingFileIsLoggedAndLeavesEverySettingEmpty) {
  assets::SetFolder(dir_);
  DeploySettings s = LoadDeploySettings();
  // The folder is set for the whole program, not for this test, so it is put back straight after
  // the read, before the checks.
  assets::SetFolder(CARTLINE_ASSETS_DIR);
  EXPECT_TRUE(s.chat_group_url.empty());
  EXPECT_TRUE(s.ad_app_key.empty());
  EXPECT_TRUE(devlog::CapturedContains("deploy.json: cannot be read"));
}

}  // namespace
