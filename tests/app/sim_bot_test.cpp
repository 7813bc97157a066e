// The greedy bot against a game that goes on while a window opens: what it chose on the records may
// no longer be on offer by the time it could press.
#include "app/sim_bot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/game_main.h"
#include "app/simulate.h"
#include "platform/device.h"
#include "platform/frame_loop.h"
#include "platform/headless/headless_device.h"
#include "scene/open_air_window.h"
#include "state/all_stores.h"
#include "support/test_support.h"
#include "ui/ui_manager.h"
#include "windows/cart_upgrade_window.h"
#include "windows/ore_selling_window.h"
#include "windows/warehouse_upgrade_window.h"

namespace {

FrameLoop& Loop() {
  return Mod_单例模式<FrameLoop>::GetInstance();
}

class SimBotTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game_ = StartSimulatedGame(device_);
    Loop().RunFor(1);
  }
  void TearDown() override {
    game_.reset();
    GameTest::TearDown();
  }

  HeadlessDevice device_;
  std::unique_ptr<Main> game_;
};

void FillWarehouse() {
  auto& w = 仓库().Date;
  w.已存容量Ex(w.最大容量Ex);
}

const std::vector<const char*> kUpgradeWindows = {升级矿车窗口::kPath, 升级仓库窗口::kPath,
                                                  出售矿石窗口::kPath};

TEST_F(SimBotTest, WhatTheGameTakesAwayWhileAWindowOpensIsNotPressedFor) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::vector<const char*> windows;  // the game moves on in the first frame one of these is open
    std::function<void()> meanwhile;   // null: nothing changes
    std::function<void(GreedyBot&)> step;
    std::function<std::int64_t()> measure;  // what the step changes when it does what it went for
    bool changed;
  };
  auto extract = [](GreedyBot& bot) { bot.Extract(); };
  auto buy = [](GreedyBot& bot) { bot.BuyBest(); };
  auto roomTaken = [] {
    auto& w = 仓库().Date;
    w.超出容量Ex = 1000;
    w.已存容量Ex(w.最大容量Ex - 10);
  };
  auto outside = [] { return 仓库().Date.超出容量Ex.convert_to<std::int64_t>(); };
  // No room for more carts: every purchase left goes through an upgrade window.
  auto fleetFull = [] { 仓库().Date.最大可派遣 = 派遣().Fun_获取总矿车数量(); };
  auto levels = [] {
    std::int64_t sum = 仓库().Date.仓库等级 + 商人().Date.商人等级;
    for (const auto& [id, t] : 矿车().Date) sum += t.矿车等级;
    return sum;
  };
  const Case cases[] = {
      {"the carts fill the warehouse while the open-air window opens",
       roomTaken,
       {露天仓库窗口::kPath},
       FillWarehouse,
       extract,
       outside,
       false},
      {"the open-air window opens on a warehouse with room",
       roomTaken,
       {露天仓库窗口::kPath},
       nullptr,
       extract,
       outside,
       true},
      {"the freight takes the gold while an upgrade window opens", fleetFull, kUpgradeWindows,
       [] { 玩家().Date.金币Ex(BigInt(0)); }, buy, levels, false},
      {"an upgrade window opens on the gold it was chosen for", fleetFull, kUpgradeWindows, nullptr, buy,
       levels, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.setUp();
    const std::int64_t before = c.measure();
    bool opened = false;
    const TimerId watch = Loop().EachFrame(nullptr, [&](double) {
      for (const char* path : c.windows) {
        if (opened || !Mod_单例模式<Mod_ui管理器>::GetInstance().IsOpen(path)) continue;
        opened = true;
        if (c.meanwhile) c.meanwhile();
      }
    });
    GreedyBot bot;
    c.step(bot);
    bot.CloseWindow();
    Loop().Cancel(watch);
    EXPECT_TRUE(opened) << "the bot never opened the window";
    EXPECT_EQ(bot.tally().refusals, 0);
    EXPECT_EQ(c.measure() != before, c.changed);
  }
}

}  // namespace
