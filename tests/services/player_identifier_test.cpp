// The player identifier: made once from the system's randomness, kept in a file of its own that
// survives clearing the save, a damaged file set aside; and the way on to the game scene off a phone.
#include "services/player_identifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/dev_log.h"
#include "platform/headless/headless_device.h"
#include "platform/random.h"
#include "platform/tree/widgets.h"
#include "state/save_cycle.h"
#include "support/test_support.h"
#include "ui/app_hooks.h"
#include "ui/ui_context.h"

namespace {

// A phone as far as the check is concerned.
class PhoneDevice : public HeadlessDevice {
 public:
  bool IsAndroid() const override { return true; }
};

class FcmTest : public GameTest {
 protected:
  // The component made on an object of its own, with a text to show the identifier in.
  Fcm& Make() {
    Node* root = Engine().CreateRoot("Fcm");
    root->keep_across_scenes = true;  // it opens the game scene while it is made
    Text* shown = root->AddComponent<Text>();
    auto component = std::make_unique<Fcm>();
    component->txt = shown;
    Fcm* fcm = component.get();
    root->AddComponent(std::move(component));
    return *fcm;
  }
  std::string Saved() const {
    return Json::parse(ReadFile("userIdentifier.json")).at("userIdentifier").get<std::string>();
  }
  bool SetAside() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      if (entry.path().filename().string().starts_with("userIdentifier.json.corrupt-")) return true;
    }
    return false;
  }
  static std::string Shown(const Fcm& fcm) { return fcm.txt ? fcm.txt->text : ""; }
};

TEST_F(FcmTest, IdentifiersAreVersionFourWithTheStandardVariantAndDifferUnderOneSeed) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    Mod_单例模式<Random>::GetInstance().Seed(7);  // the game's random plays no part
    std::string id = Fcm::Fun_新标识();
    ASSERT_TRUE(Fcm::IsIdentifier(id)) << id;
    EXPECT_EQ(id[12], '4') << id;
    EXPECT_NE(std::string("89ab").find(id[16]), std::string::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST_F(FcmTest, TheFirstStartSavesAndShowsANewIdentifierAndTheNextLoadsTheSame) {
  Fcm& first = Make();
  ASSERT_TRUE(Fcm::IsIdentifier(first.userIdentifier)) << first.userIdentifier;
  EXPECT_EQ(Saved(), first.userIdentifier);
  EXPECT_EQ(Shown(first), first.userIdentifier);
  std::string id = first.userIdentifier;

  Restart(1'800'000'100);
  Fcm& second = Make();
  EXPECT_EQ(second.userIdentifier, id);
  EXPECT_EQ(Shown(second), id);
  EXPECT_EQ(Saved(), id);
}

TEST_F(FcmTest, ClearingTheSaveKeepsTheIdentifier) {
  std::string id = Make().userIdentifier;
  save_cycle::Fun_清除存档(false);
  Restart(1'800'000'100);
  EXPECT_EQ(Make().userIdentifier, id);
}

TEST_F(FcmTest, AFileThatHoldsNoIdentifierIsSetAsideAndANewOneMade) {
  const std::vector<std::string> damaged = {
      "{broken",
      R"({"userIdentifier": 42})",
      R"({"userIdentifier": ""})",
      R"({"userIdentifier": "0123456789abcdef0123456789abcde"})",    // 31 digits
      R"({"userIdentifier": "0123456789ABCDEF0123456789ABCDEF"})",   // upper case
      R"({"userIdentifier": "0123456789abcdef-123456789abcdef0"})",  // not hex
      R"({"somethingElse": "0123456789abcdef0123456789abcdef"})",
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    Restart(1'800'000'000);
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(entry);
    WriteFile("userIdentifier.json", text);
    Fcm& fcm = Make();
    EXPECT_TRUE(Fcm::IsIdentifier(fcm.userIdentifier)) << fcm.userIdentifier;
    EXPECT_EQ(Saved(), fcm.userIdentifier);
    EXPECT_TRUE(SetAside());
  }
}

TEST_F(FcmTest, OffAPhoneTheGameSceneOpensAtOnceAndOnAPhoneNothingMore) {
  Engine().templates().Define("Scenes/Game", Json::parse(R"({"name": "游戏场景"})"));
  Make();
  EXPECT_NE(Engine().FindRoot("游戏场景"), nullptr);
  EXPECT_TRUE(devlog::CapturedContains("场景: Game"));

  Restart(1'800'000'000);
  devlog::StartCapture();
  PhoneDevice phone;
  Hooks().device = &phone;
  Engine().templates().Define("Scenes/Game", Json::parse(R"({"name": "游戏场景"})"));
  Fcm& fcm = Make();
  EXPECT_TRUE(Fcm::IsIdentifier(fcm.userIdentifier));
  EXPECT_EQ(Engine().FindRoot("游戏场景"), nullptr);
  EXPECT_FALSE(devlog::CapturedContains("场景: Game"));
  Hooks().device = nullptr;
}

}  // namespace
