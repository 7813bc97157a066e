// The frame's driver scripts (tests/scene/scripts): the first sale, the red dots and the save button,
// each played headless by the real program on a prepared save folder.
#include "support/script_test.h"

namespace {

class FrameScriptTest : public SavedGameScriptTest {
 protected:
  void Write(const std::string& key, const std::string& record) {
    SavedGameScriptTest::Write(key, Json::parse(record));
  }
  // A save of this build with 1000 gold, no carts in service (so no freight moves the gold) and this
  // much ore stored and outside.
  void Save(const std::string& stored, const std::string& outside) {
    WritePlayer("1000");
    Write("Dispatchinformation1", R"({"0": {"总派遣数量": 0}, "1": {"总派遣数量": 0}})");
    Write("Warehouseinformation", R"({"仓库等级": 1, "已存容量str": ")" + stored + R"(", "超出容量str": ")" +
                                      outside + R"(", "最大容量str": "24000", "增加容量str": "0"})");
  }
  Outcome Play(const std::string& script) {
    return PlayFile(path(__FILE__).parent_path() / "scripts" / script);
  }
  static Json Read(const path& file) { return Json::parse(std::ifstream(file)); }
};

TEST_F(FrameScriptTest, TheFirstSaleComesAfterOneIntervalWithBothFeedbackLabels) {
  Save("250", "0");
  Outcome run = Play("first_sale.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json first = State("first.json"), second = State("second.json");
  EXPECT_EQ(Stored(first), 220);
  EXPECT_EQ(Gold(first), 1150);
  EXPECT_EQ(Stored(second), 190);
  EXPECT_EQ(Gold(second), 1300);
}

TEST_F(FrameScriptTest, TheRedDotsShowOreOutsideAndOfflineOreToClaim) {
  Save("0", "20");
  Write("guajixinxi", R"({"挂机奖励str": "0", "未领取奖励str": "500", "每秒收益str": "1000", "挂机时间": 0,
                          "下线时间": 1800000000, "输入的收益": 0})");
  Outcome run = Play("red_dots.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json s = State("extracted.json");
  EXPECT_EQ(Outside(s), 0);
  EXPECT_GT(Stored(s), 0);
}

TEST_F(FrameScriptTest, TheSaveButtonWritesACompleteSetEachTimeAndSaysSo) {
  Save("250", "0");
  Outcome run = Play("save_button.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  int said = 0;
  for (size_t at = run.err.find("信息框: 存档已保存!!!"); at != std::string::npos;
       at = run.err.find("信息框: 存档已保存!!!", at + 1)) {
    ++said;
  }
  EXPECT_EQ(said, 2);
  // Every store's file is there and whole, with the records of that moment (the quit's save may write
  // the same bytes again; the button's own writes are checked in the function bar's tests).
  const path saves = dir_ / "saves";
  for (const char* key : {"Playerinformation", "duihuanxinxi", "Minecarinformation", "Warehouseinformation",
                          "Mountaininformation", "Dispatchinformation1", "Saleinformation", "guajixinxi",
                          "shezhixinxi", "Achievementinformation"}) {
    EXPECT_TRUE(Read(saves / (std::string(key) + ".json")).contains(key)) << key;
  }
  EXPECT_EQ(Read(saves / "Playerinformation.json")["Playerinformation"]["金币str"], "1150");
  EXPECT_EQ(Read(saves / "Warehouseinformation.json")["Warehouseinformation"]["已存容量str"], "220");
}

}  // namespace
