/*
 * Sells lottery runs for gold and plays them out in timed batches. A press charges the player and
 * puts a run into runs_; each timer draws one batch and starts the next, and the last one settles
 * the run, paying its prizes and writing the result texts. runs_ holds the runs that are charged
 * but not yet paid, which is what lets OnDestroy finish them.
 */
#include "windows/lottery_window.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <array>

#include "platform/random.h"
#include "state/all_stores.h"
#include "ui/feedback.h"
#include "ui/info_box.h"
#include "ui/mod_methods.h"
#include "ui/mod_numbers.h"
#include "ui/ui_manager.h"

namespace {

using feedback::Short;

struct 抽奖按钮 {
  const char* name;
  std::int32_t draws;
};
// "Button_抽10次" has always bought a hundred.
constexpr std::array<抽奖按钮, 3> k按钮 = {
    {{"Button_抽1次", 1}, {"Button_抽10次", 100}, {"Button_抽10000次", 10000}}};

}  // namespace

void 神秘抽奖::OnFirstFrame() {
  for (const 抽奖按钮& b : k按钮)
    SetLabel(b.name, fmt::format("抽{}次\n<size=22>{}金币</size>", b.draws,
                                 Short(BigInt(lottery::k每抽价格) * b.draws)));
}

void 神秘抽奖::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  for (const 抽奖按钮& b : k按钮)
    if (btnName == b.name) return Fun_一键抽奖(btnName, b.draws);
}

void 神秘抽奖::OnDestroy() {
  // The window's timers die with it; the runs they carried are drawn out here and paid.
  auto unfinished = std::move(runs_);
  runs_.clear();
  for (const auto& run : unfinished) {
    for (; run->剩余批次 > 0; --run->剩余批次) lottery::Fun_抽一批(*run);
    lottery::Fun_发放奖励(*run);
  }
  Mod_ui基类::OnDestroy();
}

void 神秘抽奖::Fun_一键抽奖(const std::string& btnName, std::int32_t 抽奖次数) {
  if (抽奖次数 <= 0) return;
  // Checked before anything is written: a refused run leaves the last results on screen.
  const BigInt cost = BigInt(lottery::k每抽价格) * 抽奖次数;
  auto& player = 玩家().Date;
  if (player.金币Ex() < cost) {
    feedback::Say("金币不足以抽奖!!!");
    return;
  }
  SetText("Text_抽奖内容", k抽奖中内容);
  SetText("Text_获奖合计", k抽奖中合计);
  // Only the pressed button is blocked until its run settles; the other two still work, so several
  // runs can be under way at once.
  SetInteractable(btnName, false);
  player.金币Ex(player.金币Ex() - cost);

  auto run = std::make_shared<Zdy_抽奖运行>();
  run->btnName = btnName;
  run->抽奖次数 = 抽奖次数;
  run->循环次数 = std::min(抽奖次数, k每批次数);
  // With 1000 draws to a batch, 10000 draws make 10 batches of 1000, while 100 draws make a single
  // batch of 100.
  run->剩余批次 = 抽奖次数 >= k每批次数 ? 抽奖次数 / k每批次数 : 1;
  run->list_抽中奖品.reserve(static_cast<size_t>(std::min(抽奖次数, lottery::k显示行数)));
  runs_.push_back(run);
  Fun_下一批(std::move(run));
}

void 神秘抽奖::Fun_下一批(std::shared_ptr<Zdy_抽奖运行> run) {
  // The first batch waits out the interval too, so 10 batches take about one second.
  After(k批次间隔, [this, run = std::move(run)] {
    lottery::Fun_抽一批(*run);
    if (--run->剩余批次 > 0) return Fun_下一批(run);
    Fun_结算(run);
  });
}

void 神秘抽奖::Fun_结算(const std::shared_ptr<Zdy_抽奖运行>& run) {
  // The run leaves runs_ before it is paid, so OnDestroy cannot pay it a second time.
  std::erase(runs_, run);
  lottery::Fun_发放奖励(*run);
  SetText("Text_获奖合计", Fun_合计文本(*run));
  SetText("Text_抽奖内容", Fun_内容文本(*run));
  SetInteractable(run->btnName, true);
}

std::string 神秘抽奖::Fun_合计文本(const Zdy_抽奖运行& run) {
  return fmt::format("抽奖结果：<color=red>【金币{} 矿石{} 商人{}】</color>", Short(run.奖励金币),
                     Short(run.奖励矿石), run.奖励商人);
}

std::string 神秘抽奖::Fun_内容文本(const Zdy_抽奖运行& run) {
  std::string text;
  text.reserve(run.list_抽中奖品.size() * 32);
  for (size_t i = 0; i < run.list_抽中奖品.size() && i < static_cast<size_t>(lottery::k显示行数); ++i) {
    fmt::format_to(std::back_inserter(text), "【{}】{}\n", i + 1, run.list_抽中奖品[i]);
  }
  return text;
}

CARTLINE_PANEL(神秘抽奖);
