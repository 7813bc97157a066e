/*
 * Holds the arithmetic and the payment shared by the upgrade formulas, working on the one player
 * record. Callers ask CanAfford before Charge.
 */
#include "state/economy.h"

#include "state/player.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"

namespace economy {

namespace {
constexpr std::int64_t kFirstStep = 10'000'000;  // 千万
constexpr std::int64_t kSecondStep = 20'000'000;
constexpr std::int64_t kThirdStep = 30'000'000;

Zdy_玩家信息& Player() {
  return Mod_单例模式<Date_玩家信息>::GetInstance().Date;
}
}  // namespace

BigInt Series(std::int64_t a1, std::int64_t n, std::int64_t d) {
  return Mod_方法::Fun_等差数列求和Ex(a1, n, d);
}

BigInt LevelMultiplier(std::int64_t n, const BigInt& x) {
  // The factors accumulate; one small multiplication instead of three.
  std::int64_t factor = 1;
  // The tests are cumulative: level 25,000,000 passes the first two, giving 50 × 100 = 5,000.
  if (n >= kFirstStep) factor *= 50;
  if (n >= kSecondStep) factor *= 100;
  if (n >= kThirdStep) factor *= 150;
  return factor == 1 ? x : x * factor;
}

bool CanAfford(const BigInt& cost) {
  return Player().金币Ex() >= cost;
}

void Charge(const BigInt& cost) {
  auto& player = Player();
  // The setter clamps at zero, so an unchecked cost above the gold would be only partly paid.
  player.金币Ex(player.金币Ex() - cost);
}

}  // namespace economy
