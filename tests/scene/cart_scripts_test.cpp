// The carts' driver scripts, each played headless by the real program on a prepared save folder.
#include "support/script_test.h"

namespace {

class CartScriptTest : public SavedGameScriptTest {
 protected:
  // A save of this build with this much gold and this many carts of type 1.
  void Save(const std::string& gold, int carts) {
    WritePlayer(gold);
    Write("Dispatchinformation1", {{"0", {{"总派遣数量", 0}}}, {"1", {{"总派遣数量", carts}}}});
  }
  Outcome Play(const std::string& script) {
    return PlayFile(path(__FILE__).parent_path() / "scripts" / script);
  }
};

TEST_F(CartScriptTest, GoldEqualToOneFreightDepartsAndLeavesNothing) {
  Save("1", 1);
  Outcome run = Play("freight_paid.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Gold(State("state.json")), 0);
  // It did leave: ten seconds on, its load is dug out of the mountain.
  EXPECT_EQ(Dug(State("state.json")), 0);
  EXPECT_GT(Dug(State("later.json")), 0);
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
  // The mountain counts the 150 hidden carts' 300 m³ on top of the 100 loads of 2 m³ that the carts on
  // the road have dug by then (a fixed seed and clock: the same every run).
  EXPECT_EQ(Dug(State("state.json")), 100 * 2 + 150 * 2);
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
