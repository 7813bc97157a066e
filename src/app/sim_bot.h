#pragma once
// The simulator's greedy player. Every turn it buys the improvement with the best gain of gold per
// second per gold spent, and takes every rewarded-ad boost whose cool-down is over. It plays through
// the windows themselves: it opens them, types into their fields and presses their buttons (never a
// button that is busy or disabled), so whatever a window refuses a player, it refuses the bot.
//
// The game runs on while a window opens: carts unload, freight is paid. So the bot chooses on the
// records, and once the window is up it looks again, in the frame of the press, at what it is about
// to buy; a purchase the window would now refuse is given up, never pressed.
#include <cstdint>
#include <string>
#include <vector>

class 山体发怒;

struct BotTally {
  std::int64_t purchases = 0;
  std::int64_t refusals = 0;  // presses that changed nothing: the bot misjudged what a window allows
  std::int64_t ads = 0;
  std::vector<std::string> refused;  // what was pressed in vain, the first few
};

// The gold per second the fleet and the merchants earn together as the records stand: the ore the
// carts bring or the merchants sell, whichever is less, at the selling price, less the carts' freight.
double IncomePerSecond();

class GreedyBot {
 public:
  // One turn: at most this many purchases, each after the window's busy button came back.
  static constexpr int kPurchasesPerTurn = 12;

  // Extract, TakeAdBoosts, then BuyBest until nothing more is worth it; the window left open between
  // purchases is closed at the end.
  void Turn();
  // The steps of a turn, each on its own. Each leaves its window open for the next step.
  void Extract();
  void TakeAdBoosts();
  bool BuyBest();  // false when nothing was bought
  void CloseWindow();
  // Every frame: as soon as the mountain announces a rage the bot calls the carts home with the pause
  // control, and sends them out again once the rage is over. A press the screen does not take (a
  // window over the control) is tried again on the next frame.
  void WatchRage(山体发怒& rage);

  const BotTally& tally() const { return tally_; }

 private:
  void Refused(const std::string& what);

  BotTally tally_;
  std::string open_;  // the window the bot has open, if any
};
