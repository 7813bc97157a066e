// The lottery and the settings window played by the real program from their buttons on the game
// screen, on prepared save folders.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/script_test.h"

namespace {

namespace fs = std::filesystem;
const fs::path kScripts = fs::path(__FILE__).parent_path() / "scripts";

class LotterySettingsScriptsTest : public SavedGameScriptTest {
 protected:
  Outcome Play(const std::string& name, const std::string& code = "") {
    std::ifstream in(kScripts / name);
    std::string script(std::istreambuf_iterator<char>(in), {});
    for (size_t at; (at = script.find("$CODE")) != std::string::npos;) script.replace(at, 5, code);
    return PlayText(script);
  }
  static std::int64_t Merchants(const Json& s) {
    return s["Saleinformation"]["商人数量"].get<std::int64_t>();
  }
  static BigInt Ore(const Json& s) { return Stored(s) + Outside(s); }
};

TEST_F(LotterySettingsScriptsTest, OneAndAHundredDrawsThenARefusal) {
  WritePlayer("102000000000");  // 102亿: one draw and a hundred, and not a hundred more
  Outcome run = Play("lottery.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  const Json before = State("before.json"), one = State("one.json"), hundred = State("hundred.json");
  // Whatever the freight took meanwhile, the lottery's own part is the price and the prizes.
  EXPECT_LT(Gold(one), Gold(before));
  EXPECT_GT(Ore(one) + Gold(one) + Merchants(one), Ore(before) + Gold(before) - 1'000'000'000);
  EXPECT_GE(Merchants(hundred), Merchants(one));
  EXPECT_GT(Ore(hundred), Ore(one));
  const Json refused = State("refused.json");
  EXPECT_LE(Gold(refused), Gold(hundred)) << "the refusal took nothing but freight";
  EXPECT_GT(Gold(refused), Gold(hundred) - 1'000'000'000);
}

TEST_F(LotterySettingsScriptsTest, TenThousandDrawsAndTenThousandClosedHalfWay) {
  Outcome run = Play("lottery_long.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  const Json before = State("before.json"), done = State("long.json"), closed = State("closed.json");
  const BigInt price = BigInt(10'000'000'000'000);
  // Ten thousand draws win far more than freight costs in a second: both runs paid out.
  EXPECT_GT(Gold(done), Gold(before) - price);
  EXPECT_GT(Ore(done), Ore(before));
  EXPECT_GT(Gold(closed), Gold(done) - price) << "the closed run paid its prizes";
  EXPECT_GT(Ore(closed), Ore(done));
}

TEST_F(LotterySettingsScriptsTest, ACodeRedeemedOnceAWrongCodeAndTheOtherButtons) {
  Outcome run = Play("settings_codes.txt", "zarlxr");  // a 千亿 code
  ASSERT_EQ(run.status, 0) << run.err;
  const Json redeemed = State("redeemed.json");
  EXPECT_TRUE(redeemed["duihuanxinxi"]["zarlxr"]["是否使用"].get<bool>());
  EXPECT_GT(Gold(redeemed), BigInt("9000000000000000") + BigInt("100000000000") - BigInt("1000000000000"));
  EXPECT_EQ(State("after.json")["duihuanxinxi"], redeemed["duihuanxinxi"]);
}

TEST_F(LotterySettingsScriptsTest, VolumesAreKeptAcrossARestart) {
  Outcome first = Play("settings_volumes.txt");
  ASSERT_EQ(first.status, 0) << first.err;
  const Json saved = State("saves/shezhixinxi.json")["shezhixinxi"];
  EXPECT_FLOAT_EQ(saved["背景声音大小"].get<float>(), 0.8f);
  EXPECT_FLOAT_EQ(saved["音效声音大小"].get<float>(), 0.05f);
  Outcome second = Play("settings_reopen.txt");
  ASSERT_EQ(second.status, 0) << second.err;
  const Json reopened = State("reopened.json")["shezhixinxi"];
  EXPECT_FLOAT_EQ(reopened["背景声音大小"].get<float>(), 0.8f);
  EXPECT_FLOAT_EQ(reopened["音效声音大小"].get<float>(), 0.05f);
  // And the window's sliders stand where they were left.
  const Json ui = State("reopened-ui.json");
  EXPECT_FLOAT_EQ(SliderValue(ui, "Slider_背景音乐"), 0.8f);
  EXPECT_FLOAT_EQ(SliderValue(ui, "Slider_音效声音"), 0.05f);
}

TEST_F(LotterySettingsScriptsTest, ClearingTheSaveStartsANewGameInPlace) {
  WritePlayer("5000");
  Outcome run = Play("settings_clear.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream in(dir_ / "state.json");
  EXPECT_NE(Json::parse(in)["Playerinformation"]["金币Ex"], "5000");  // a new game's gold
}

}  // namespace
