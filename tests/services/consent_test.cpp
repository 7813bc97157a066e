// The consent panel on the real canvas: the policy text as the window shows it, the text scrolling,
// agreeing entering the game scene once on the next frame however often it is pressed, refusing
// keeping the player out, the device identifiers withheld from the ad library, and the permission.
#include "services/consent.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/headless_device.h"
#include "ui/app_hooks.h"
#include "ui/confirm_box.h"
#include "ui/resources.h"
#include "ui/ui_fixture.h"

namespace {

class ConsentTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The game scene as a plain object, so that its arrival can be counted.
    Define("Scenes/Game", R"({"name": "游戏场景"})");
  }
  // The home scene, as the app opens it, up to the policy window's first frame.
  Mod_各种认证* Open() {
    Mod_单例模式<Mod_场景>::GetInstance().LoadScene("首页");
    for (int i = 0; i < 5 && !Window(); ++i) Frame();
    return Ui().GetPanel<Mod_各种认证>(Mod_各种认证::kPath);
  }
  static Node* Window() {
    Node* bot = Layer(枚举_UI层级::Bot);
    Node* window = bot ? bot->FindDescendant(Mod_各种认证::kWindowName) : nullptr;
    return window && window->ActiveInHierarchy() ? window : nullptr;
  }
  static Node* Find(const std::string& name) {
    Node* bot = Layer(枚举_UI层级::Bot);
    return bot ? bot->FindDescendant(name) : nullptr;
  }
  static size_t Count(const std::string& text) {
    auto lines = devlog::Captured();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  static size_t GameScenes() {
    size_t n = 0;
    for (Node* root : Engine().Roots()) n += root->name() == "游戏场景" && !root->IsDestroyed();
    return n;
  }
};

TEST_F(ConsentTest, ThePolicyIsShownOnTheFirstFrameIndentedWithoutBreaksAtSpacesAndScrolls) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_NE(Window(), nullptr);
  std::string policy = Engine().templates().LoadText("Res/隐私政策").value_or("");
  ASSERT_NE(policy.find(' '), std::string::npos) << "the test needs a policy with spaces";
  EXPECT_EQ(TextOf(Find("Text_具体内容")), 确定框::Fun_正文(policy, true));
  EXPECT_TRUE(TextOf(Find("Text_具体内容")).starts_with("\u3000\u3000"));
  EXPECT_EQ(TextOf(Find("Text_标题")), "隐私政策");

  // Half a second on, the content is as tall as the text and taller than the view: it scrolls.
  RunFor(0.6);
  Node* content = Window()->FindBySuffix(Mod_隐私政策窗口::kContentPath);
  ASSERT_NE(content, nullptr);
  EXPECT_FLOAT_EQ(content->Size().y, Find("Text_具体内容")->Size().y);
  EXPECT_GT(content->Size().y, Find("Viewport")->Size().y);
}

TEST_F(ConsentTest, AgreeingSwitchesOnceOnTheNextFrameAndASecondPressOnlyHides) {
  ASSERT_NE(Open(), nullptr);
  Click(Find("Button_确定"));
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(GameScenes(), 0u) << "not within the press";
  // The panel is still there until the next frame: shown again and agreed again.
  Click(Find("Button_查看隐私政策"));
  ASSERT_NE(Window(), nullptr);
  Click(Find("Button_确定"));
  EXPECT_EQ(Window(), nullptr);
  Frame();
  EXPECT_EQ(GameScenes(), 1u);
  EXPECT_EQ(Engine().FindRoot("首页Main"), nullptr);
  // And after the switch as well: the panel stays, under whatever covers it.
  Click(Find("Button_查看隐私政策"));
  Click(Find("Button_确定"));
  Frames(3);
  EXPECT_EQ(Count("场景: Game"), 1u);
  EXPECT_EQ(GameScenes(), 1u);
}

TEST_F(ConsentTest, RefusingKeepsThePlayerOutUntilTheyAgree) {
  ASSERT_NE(Open(), nullptr);
  for (int refusal = 1; refusal <= 2; ++refusal) {
    Click(Find("Button_取消"));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(Count("信息框: " + std::string(Mod_各种认证::kRefusal)), static_cast<size_t>(refusal));
    RunFor(1);
    EXPECT_EQ(GameScenes(), 0u);
    // The box covers the panel; closed, the panel shows the policy again.
    Click(Layer(枚举_UI层级::System)->FindDescendant("Button_关闭"));
    RunFor(0.4);
    Click(Find("Button_查看隐私政策"));
    ASSERT_NE(Window(), nullptr);
  }
  Click(Find("Button_确定"));
  Frame();
  EXPECT_EQ(GameScenes(), 1u);
}

TEST_F(ConsentTest, TheAdLibraryIsToldToLeaveEveryDeviceIdentifierAlone) {
  ASSERT_NE(Open(), nullptr);
  std::vector<AdDeviceId> expected = {AdDeviceId::Mac,       AdDeviceId::Imei, AdDeviceId::AndroidId,
                                      AdDeviceId::UserAgent, AdDeviceId::Gaid, AdDeviceId::Oaid,
                                      AdDeviceId::Mnc,       AdDeviceId::Mcc};
  EXPECT_EQ(Hooks().headless_ads.restricted, expected);
}

TEST_F(ConsentTest, ThePermissionIsAskedForOnlyWhenNotGranted) {
  struct Case {
    bool granted;
    const char* logged;
    size_t requests;
  };
  const std::vector<Case> cases = {{true, "it has RequestUserPermission: ", 0},
                                   {false, "add RequestUserPermission: ", 1}};
  Mod_各种认证* panel = Open();
  ASSERT_NE(panel, nullptr);
  for (const Case& c : cases) {
    HeadlessDevice& device = Hooks().headless_device;
    device.granted.clear();
    device.permission_requests.clear();
    if (c.granted) device.granted.insert(Mod_各种认证::kPermission);
    panel->Fun_权限同意();
    EXPECT_TRUE(devlog::CapturedContains(std::string(c.logged) + Mod_各种认证::kPermission)) << c.logged;
    EXPECT_EQ(device.permission_requests.size(), c.requests) << c.logged;
  }
}

}  // namespace
