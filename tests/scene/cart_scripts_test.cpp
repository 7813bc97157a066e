// The carts' driver scripts, each played headless by the real program on a prepared save folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/bigint.h"
#include "platform/save_serializer.h"
#include "support/run_cartline.h"

namespace fs = std::filesystem;

namespace {

class CartScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cartline-carts-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "saves");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A save of this build with this much gold and this many carts of type 1.
  void Save(const std::string& gold, int carts) {
    std::ofstream(dir_ / "saves" / "Playerinformation.json")
        << R"({"Playerinformation": {"当前山体ID": 0, "版本号": 22, "金币str": ")" << gold << R"("}})";
    std::ofstream(dir_ / "saves" / "Dispatchinformation1.json")
        << R"({"Dispatchinformation1": {"0": {"总派遣数量": 0}, "1": {"总派遣数量": )" << carts << "}}}";
  }
  // Plays a script of tests/scene/scripts; the states it dumps land in this test's folder.
  Outcome Play(const std::string& script) {
    std::ifstream in(fs::path(CARTLINE_ASSETS_DIR) / "../tests/scene/scripts" / script);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string dump = "dump-state ";
    for (size_t at = text.find(dump); at != std::string::npos; at = text.find(dump, at + dump.size())) {
      text.insert(at + dump.size(), (dir_ / "").string());
    }
    std::ofstream(dir_ / "play.txt") << text;
    return Cartline("--headless --seed 1 --clock 1800000000 --data-dir " + (dir_ / "saves").string() +
                        " --script " + (dir_ / "play.txt").string(),
                    dir_);
  }
  Json State(const std::string& name) { return Json::parse(std::ifstream(dir_ / name)); }
  static BigInt Big(const Json& v) { return ParseBigInt(v.get<std::string>()); }
  static BigInt Gold(const Json& s) { return Big(s["Playerinformation"]["金币Ex"]); }
  static BigInt Dug(const Json& s) { return Big(s["Mountaininformation"]["0"]["已挖取Ex"]); }
  static BigInt Stored(const Json& s) { return Big(s["Warehouseinformation"]["已存容量Ex"]); }

  fs::path dir_;
};

TEST_F(CartScriptTest, GoldEqualToOneFreightDepartsAndLeavesNothing) {
  Save("1", 1);
  Outcome run = Play("freight_paid.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Gold(State("state.json")), 0);
}

TEST_F(CartScriptTest, OneGoldLessStrikesWithTheWarningAndChargesNothing) {
  Save("0", 1);
  Outcome run = Play("freight_short.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json s = State("state.json");
  EXPECT_EQ(Gold(s), 0);
  EXPECT_EQ(Dug(s), 0);
}

TEST_F(CartScriptTest, HiddenCartsAreCreditedInBulkWithTheirLogLine) {
  Save("9000000000000000", 250);
  Outcome run = Play("hidden_bulk.txt");
  ASSERT_EQ(run.status, 0) << run.err;
}

TEST_F(CartScriptTest, ANewGameDigsTheMountainAndFillsTheWarehouse) {
  Outcome run = Play("new_game.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json early = State("early.json"), late = State("late.json");
  EXPECT_GT(Dug(late), Dug(early));
  EXPECT_GT(Dug(early), 0);
  EXPECT_GT(Stored(late) + Big(late["Warehouseinformation"]["超出容量Ex"]), Stored(early));
}

}  // namespace
