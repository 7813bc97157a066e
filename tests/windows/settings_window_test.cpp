// The settings window and the two text windows: the volumes (stored, applied, clamped), each redeem
// keyword, used and wrong codes, the compensation gift against a stronger player, the privacy policy,
// the chat link, how to play, and clearing the save.
#include "windows/settings_window.h"

#include <cmath>
#include <limits>

#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "support/window_fixture.h"
#include "ui/app_hooks.h"
#include "ui/mod_numbers.h"
#include "ui/sound.h"
#include "windows/author_note_window.h"
#include "windows/how_to_play_window.h"

namespace {

// Runs each case against the real records (设置, 兑换, 商人, 仓库, 矿车, 派遣) that the window reads and
// writes. A test sets the records first, then calls Open, acts through the named controls, and
// compares records, sound manager and captured log. Results shown to the player are recognised by
// log prefix: "信息框: " for a box, "飘字: " for floating text.
class SettingsWindowTest : public WindowTest<设置窗口> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Installed after the base SetUp and before any code is redeemed, so that the hook leads to
    // the real compensation routine in Main. The frames and the dismissal below then clear
    // start-up boxes away.
    Hooks().存档补偿 = [] { Main::Fun_存档补偿(); };
    Frames(2);
    DismissBoxes();
  }
  static Slider* SliderOf(const std::string& name) { return Find(name)->GetComponent<Slider>(); }
  static void Redeem(const std::string& code) {
    Enter("InputField_兑换码", code);
    Press("Button_兑换");
  }
  // An unused code of this keyword.
  static std::string CodeOf(const std::string& keyword) {
    // Returns the first unused match, so redeeming a code makes the next call yield another one. A
    // test that loops over one keyword needs as many unused codes as it has rounds.
    for (const auto& [code, record] : 兑换().Dict)
      if (record.关键字 == keyword && !record.是否使用) return code;
    // Records a failure without stopping the test; the caller goes on with an empty code.
    ADD_FAILURE() << "no code for " << keyword;
    return {};
  }
  static Mod_声音& Sound() { return Mod_单例模式<Mod_声音>::GetInstance(); }
  static bool AnyBoxSince(std::uint64_t mark) { return devlog::CapturedContainsSince(mark, "信息框: "); }
};

TEST_F(SettingsWindowTest, TheSlidersStoreAndApplyAndStoredValuesOutOfRangeAreClamped) {
  struct Case {
    float stored, applied;
  };
  // Both volumes get the same stored value: 1.7 must come out as 1, -0.5 as 0, and values inside 0
  // to 1, ends included, unchanged.
  const Case cases[] = {{0.35f, 0.35f}, {1.7f, 1.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    设置().Date = {c.stored, c.stored};
    Open();
    EXPECT_EQ(Sound().bkValue, c.applied);
    EXPECT_EQ(Sound().soundValue, c.applied);
    EXPECT_EQ(SliderOf("Slider_背景音乐")->value(), c.applied);
    // The record itself must be corrected too, not just the value handed to the sound manager.
    EXPECT_GE(设置().Date.背景声音大小, 0.0f);
    EXPECT_LE(设置().Date.背景声音大小, 1.0f);
    Ui().HidePanel<设置窗口>();
    Frames(30);
  }
  // The start-up path applies the same way.
  Sound().Fun_改变背景大小(3.0f);
  EXPECT_EQ(Sound().bkValue, 1.0f);
  // Every ordered comparison with NaN is false, so a plain range check would let it through; it
  // has to end as silence.
  Sound().Fun_改变音效大小(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Sound().soundValue, 0.0f);

  Open();
  // Two different values, so that sliders wired to each other's volume would show up.
  SliderOf("Slider_背景音乐")->SetValue(0.8f);
  SliderOf("Slider_音效声音")->SetValue(0.1f);
  EXPECT_FLOAT_EQ(设置().Date.背景声音大小, 0.8f);
  EXPECT_FLOAT_EQ(设置().Date.音效声音大小, 0.1f);
  EXPECT_FLOAT_EQ(Sound().bkValue, 0.8f);
  EXPECT_FLOAT_EQ(Sound().soundValue, 0.1f);
}

// A success opens no info box: a floating text over the button names what the code gave.
TEST_F(SettingsWindowTest, EachKeywordPaysItsRewardOnceAndFloatsWhatItGave) {
  struct Case {
    const char* keyword;
    BigInt gold;
    std::int64_t merchants;
    const char* floated;
  };
  const Case cases[] = {{"百亿", Mod_数值::百亿, 0, "兑换成功,获得金币100.00亿"},
                        {"千亿", Mod_数值::千亿, 0, "兑换成功,获得金币1000.00亿"},
                        {"百兆", Mod_数值::百兆, 0, "兑换成功,获得金币100.00兆"},
                        {"千兆", Mod_数值::千兆, 0, "兑换成功,获得金币1000.00兆"},
                        {"百京", Mod_数值::百京, 0, "兑换成功,获得金币100.00京"},
                        {"千京", Mod_数值::千京, 0, "兑换成功,获得金币1000.00京"},
                        {"六千京金", Mod_数值::千京 * 6, 0, "兑换成功,获得金币6000.00京"},
                        {"五商人", 0, 5, "兑换成功,获得5个商人"},
                        {"十商人", 0, 10, "兑换成功,获得10个商人"}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    // Looked up before redeeming, because CodeOf skips used codes.
    const std::string code = CodeOf(c.keyword);
    const BigInt gold = Player().Date.金币Ex();
    const std::int64_t merchants = 商人().Date.商人数量;
    // Taken just before the press, so boxes logged in earlier rounds don't count against this one.
    const auto mark = devlog::CaptureMark();
    Redeem(code);
    EXPECT_EQ(Player().Date.金币Ex() - gold, c.gold);
    EXPECT_EQ(商人().Date.商人数量 - merchants, c.merchants);
    EXPECT_TRUE(兑换().Dict.at(code).是否使用);
    EXPECT_FALSE(AnyBoxSince(mark)) << "a success shows no message";
    EXPECT_TRUE(devlog::CapturedContainsSince(mark, std::string("飘字: ") + c.floated));

    Redeem(code);
    EXPECT_TRUE(Said("兑换码已经使用,加群获取新兑换码!!!"));
    // Still measured from before the first redemption: a second payment would make the difference
    // twice c.gold.
    EXPECT_EQ(Player().Date.金币Ex() - gold, c.gold) << "paid once";
    DismissBoxes();
  }
}

TEST_F(SettingsWindowTest, WrongCodesChangeNothingAndAnUnknownKeywordIsUsedUp) {
  Open();
  const std::string code = CodeOf("千亿");
  std::string upper = code;
  // Plain letter arithmetic that holds for a to z: 'q' is 113, and 113 - 97 + 65 = 81, 'Q'.
  for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
  const BigInt gold = Player().Date.金币Ex();
  // Codes must match exactly: nothing is trimmed and case counts. The empty string gets the same
  // refusal as a wrong code.
  for (const std::string& wrong : {std::string(), code + " ", " " + code, upper}) {
    SCOPED_TRACE("\"" + wrong + "\"");
    const auto mark = devlog::CaptureMark();
    Redeem(wrong);
    EXPECT_TRUE(devlog::CapturedContainsSince(mark, "信息框: 兑换码错误,加群获取!!!"));
    DismissBoxes();
  }
  EXPECT_EQ(Player().Date.金币Ex(), gold);
  EXPECT_FALSE(兑换().Dict.at(code).是否使用);

  // Adds an unused code whose keyword has no reward. Redeeming it still marks it used and floats a
  // success text, but pays no gold.
  兑换().Dict["qqqqqq"] = {"不存在的奖励", false};
  const auto mark = devlog::CaptureMark();
  Redeem("qqqqqq");
  EXPECT_TRUE(兑换().Dict.at("qqqqqq").是否使用);
  EXPECT_EQ(Player().Date.金币Ex(), gold);
  EXPECT_FALSE(AnyBoxSince(mark));
  EXPECT_TRUE(devlog::CapturedContainsSince(mark, "飘字: 兑换成功,这个兑换码没有奖励"));
}

TEST_F(SettingsWindowTest, TheFieldTakesAtMost32Characters) {
  Open();
  auto* field = Find("InputField_兑换码")->GetComponent<InputField>();
  field->Focus();
  // Longer than the limit, so the field has to cut it. If the limit ever rises above 40, this text
  // must grow as well.
  field->Type(std::string(40, 'x'));
  field->EndEdit();
  EXPECT_EQ(field->text(), std::string(设置窗口::k兑换码长度上限, 'x'));
}

TEST_F(SettingsWindowTest, TheCompensationRaisesAWeakPlayerAndNeverLowersAStrongOne) {
  struct Case {
    const char* who;
    std::int64_t merchantLevel, warehouseLevel, lastCartLevel, typeOneCarts;
    std::int64_t wantMerchant, wantWarehouse, wantLastCart, wantTypeOne;
  };
  // Each level and the type 1 count is raised to a floor, never added to: 50 becomes 100000 and
  // 9999 becomes 10000, while 12000 stays. The "mixed" row proves that each value is judged
  // separately.
  const Case cases[] = {
      {"new game", 1, 1, 1, 100, 10000, 100000, 10000, 100100},
      {"stronger", 20000, 300000, 50000, 900000, 20000, 300000, 50000, 900000},
      {"mixed", 12000, 50, 9999, 100, 12000, 100000, 10000, 100100},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    商人().Date.商人等级 = c.merchantLevel;
    仓库().Date.仓库等级 = c.warehouseLevel;
    // The level was written directly, so the values derived from it must be recomputed before the
    // gift is applied.
    仓库().Fun_数据修正();
    // Takes the cart type with the highest id, which relies on ids running from 0 without gaps;
    // at() throws otherwise. The reference is read again after the gift.
    auto& last = 矿车().Date.at(static_cast<std::int32_t>(矿车().Date.size()) - 1);
    last.矿车等级 = c.lastCartLevel;
    派遣().Dict[1].总派遣数量 = c.typeOneCarts;
    const BigInt gold = Player().Date.金币Ex();
    const std::int64_t merchants = 商人().Date.商人数量;

    const auto mark = devlog::CaptureMark();
    Redeem(CodeOf("存储补偿"));
    EXPECT_TRUE(devlog::CapturedContainsSince(mark, "飘字: 兑换成功,存档补偿已发放"));
    EXPECT_EQ(商人().Date.商人等级, c.wantMerchant);
    EXPECT_EQ(仓库().Date.仓库等级, c.wantWarehouse);
    // The dispatch limit must follow the level: 100000 gives 100100, and an untouched 300000 gives
    // 300100.
    EXPECT_EQ(仓库().Date.最大可派遣, c.wantWarehouse + 100);
    EXPECT_EQ(last.矿车等级, c.wantLastCart);
    EXPECT_EQ(派遣().Dict[1].总派遣数量, c.wantTypeOne);
    // Gold and merchants are paid in full in every round, however strong the player already is.
    EXPECT_EQ(Player().Date.金币Ex() - gold, Mod_数值::千兆 * 666);
    EXPECT_EQ(商人().Date.商人数量 - merchants, 200);
    DismissBoxes();
  }
}

// The policy box carries the policy's title, either of its buttons closes it, and its text names the
// buttons of the consent window where the policy is agreed to.
TEST_F(SettingsWindowTest, ThePrivacyPolicyBoxIsTitledAndEitherButtonClosesIt) {
  Open();
  for (const char* button : {"Button_确定", "Button_取消"}) {
    SCOPED_TRACE(button);
    Press("Button_隐私政策");
    Frames(40);
    Node* box = Find("确定框");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box->FindDescendant("Text_标题")), "隐私政策");
    const std::string body = TextOf(box->FindDescendant("Text_具体内容"));
    // The text must use the label the player sees, 不同意, and not 取消, which is only that button's
    // object name in the consent window.
    EXPECT_NE(body.find("点击“不同意”"), std::string::npos);
    EXPECT_EQ(body.find("点击“取消”"), std::string::npos);
    Click(box->FindDescendant(button));
    Frames(30);
    EXPECT_EQ(Find("确定框"), nullptr);
    EXPECT_TRUE(Ui().IsOpen(设置窗口::kPath));
  }
  // The consent window's buttons are the ones the text names.
  Node* consent = Engine().templates().Instantiate("UI/隐私政策/隐私政策窗口", Layer(枚举_UI层级::Bot));
  // Built straight from its template rather than opened as a panel, so the test has to destroy it
  // itself.
  ASSERT_NE(consent, nullptr);
  EXPECT_EQ(TextOf(consent->FindDescendant("Button_取消")->FindDescendant("Text")), "不同意");
  EXPECT_EQ(TextOf(consent->FindDescendant("Button_确定")->FindDescendant("Text")), "同意");
  consent->Destroy();
  Frame();
}

TEST_F(SettingsWindowTest, PrivacyChatGroupAndHowToPlay) {
  Open();

  Press("Button_一键加群");
  // Must stop the test on a mismatch, since the next line indexes the first entry.
  ASSERT_EQ(Hooks().headless_device.opened_urls.size(), 1u);
  EXPECT_EQ(Hooks().headless_device.opened_urls[0], "https://example.com/cartline/group");

  Press("Button_查看玩法");
  Frames(3);
  EXPECT_TRUE(Ui().IsOpen(玩法窗口::kPath));
  EXPECT_NE(Shown("Text_内容").find("【神秘抽奖】"), std::string::npos);
  // Searched under 玩法窗口, because the settings window is still open and could hold a button of the
  // same name.
  Click(Find("玩法窗口")->FindDescendant("Button_关闭2"));
}

TEST_F(SettingsWindowTest, TheTextWindowsShowTheirWordsAndClose) {
  struct Case {
    const char* path;
    const char* close;
  };
  for (const Case c : {Case{作者的话::kPath, "Button_关闭"}, Case{玩法窗口::kPath, "Button_关闭2"}}) {
    SCOPED_TRACE(c.path);
    Ui().ShowPanel<Mod_ui基类>(c.path, 枚举_UI层级::Mid);
    Frames(3);
    ASSERT_TRUE(Ui().IsOpen(c.path));
    // size() counts bytes, and a Chinese character takes three in UTF-8, so this asks for roughly
    // 67 characters or more.
    EXPECT_GT(Shown("Text_内容").size(), 200u);
    Press(c.close);
    Frames(30);
    EXPECT_FALSE(Ui().IsOpen(c.path));
  }
}

// The wipe asks once, in a confirm box that says what goes: cancelled, nothing is lost and the box
// asks again next time; confirmed, every file goes and the game starts again in place.
TEST_F(SettingsWindowTest, ClearingTheSaveAsksOnceThenDeletesEveryFileAndRestarts) {
  // Saves may still be in the course of being written; without this wait the file checked next
  // might not exist yet.
  Main::Fun_存储数据_等待写完();
  ASSERT_TRUE(std::filesystem::exists(dir_ / "Playerinformation.json"));
  Open();
  Press("Button_清除存档");
  Frames(40);
  Node* box = Find("确定框");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextOf(box->FindDescendant("Text_标题")), "清除存档");
  const std::string body = TextOf(box->FindDescendant("Text_具体内容"));
  for (const char* lost : {"金币", "仓库", "矿车", "商人", "成就", "无法恢复"})
    EXPECT_NE(body.find(lost), std::string::npos) << lost;
  EXPECT_FALSE(Loop().QuitRequested());
  Click(box->FindDescendant("Button_取消"));
  Frames(30);
  EXPECT_FALSE(Loop().QuitRequested());
  // After a cancel, saving stays on and the files remain. The confirmed wipe below must turn this
  // flag off.
  EXPECT_TRUE(Flags().G_保存存档);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Playerinformation.json"));

  Press("Button_清除存档");
  Frames(40);
  box = Find("确定框");
  ASSERT_NE(box, nullptr);
  Click(box->FindDescendant("Button_确定"));
  Frame();
  EXPECT_FALSE(Loop().QuitRequested());  // the game starts again in place instead
  EXPECT_FALSE(Flags().G_保存存档);
  // Looks only at the top level of the save folder and only for .json files; anything else may
  // remain.
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_NE(entry.path().extension(), ".json") << entry.path();
}

}  // namespace
