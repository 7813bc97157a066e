// The hooks through which windows reach the app: empty and harmless until the game starts, the game's
// own operations while it runs, empty again once it has gone.
#include "ui/app_hooks.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/game_main.h"
#include "platform/dev_log.h"
#include "platform/frame_loop.h"
#include "platform/headless/headless_device.h"
#include "state/all_stores.h"
#include "support/test_support.h"

namespace {

class AppHooksTest : public GameTest {
 protected:
  FrameLoop& Loop() { return Mod_单例模式<FrameLoop>::GetInstance(); }
};

TEST_F(AppHooksTest, WithoutTheGameEveryHookLogsAndDoesNothingAndTheStandInsServe) {
  app_hooks::Fun_清除存档(true);
  app_hooks::Fun_存档补偿();
  app_hooks::Quit();
  // With no game behind it, the quit must not reach the frame loop, nor the clearing above switch
  // saving off.
  EXPECT_FALSE(Loop().QuitRequested());
  EXPECT_TRUE(全局().G_保存存档);
  for (const char* hook : {"清除存档", "存档补偿", "quit"}) {
    EXPECT_TRUE(devlog::CapturedContains(std::string("app hooks: ") + hook)) << hook;
  }
  // Addresses are compared, because the URL opened below has to be recorded by this very device.
  EXPECT_EQ(&app_hooks::TheDevice(), &Hooks().headless_device);
  EXPECT_EQ(&app_hooks::TheAds(), &Hooks().headless_ads);
  app_hooks::TheDevice().OpenUrl("https://example.com/cartline/group");
  EXPECT_EQ(Hooks().headless_device.opened_urls.size(), 1u);
}

TEST_F(AppHooksTest, TheGameFillsThemAndTakesThemAwayWhenItGoes) {
  HeadlessDevice device;
  auto game = std::make_unique<Main>(device);
  EXPECT_EQ(&app_hooks::TheDevice(), &device);

  // With false the save is cleared but the game runs on, so the quit request seen further down
  // comes from Quit() alone.
  app_hooks::Fun_清除存档(false);
  EXPECT_FALSE(全局().G_保存存档) << "the save is cleared";
  EXPECT_FALSE(Loop().QuitRequested());
  app_hooks::Quit();
  EXPECT_TRUE(Loop().QuitRequested());

  // The game goes while its device is still alive, so the checks below show hooks that were taken
  // back.
  game.reset();
  EXPECT_FALSE(Hooks().清除存档);
  EXPECT_FALSE(Hooks().quit);
  EXPECT_EQ(&app_hooks::TheDevice(), &Hooks().headless_device);
}

}  // namespace
