#pragma once
// The mystery lottery's window: draws bought for gold (their prizes are drawn by state/lottery). A run
// is cut into batches of at most 1000 draws, one batch every 0.1 seconds, and pays its prizes together
// when the last batch is done, listing the first 301 draws line by line.
//
// The gold is taken when the run starts, so a run never dies with its window: closing the window
// draws what is left at once and pays the totals into the records.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "state/lottery.h"
#include "ui/panel_base.h"
#include "ui/panel_names.h"

class 神秘抽奖 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k神秘抽奖;
  static constexpr std::int32_t k每批次数 = 1000;
  static constexpr double k批次间隔 = 0.1;
  static constexpr const char* k抽奖中内容 = "抽奖中 骚等大概一两秒的样子";
  static constexpr const char* k抽奖中合计 = "【抽奖中……】";

  void OnClick(const std::string& btnName) override;
  // Each button shows what its run costs under its count.
  void OnFirstFrame() override;
  // Runs still under way finish here: their gold is already spent.
  void OnDestroy() override;

  void Fun_一键抽奖(const std::string& btnName, std::int32_t 抽奖次数);

  static std::string Fun_合计文本(const Zdy_抽奖运行& run);
  static std::string Fun_内容文本(const Zdy_抽奖运行& run);

  const std::vector<std::shared_ptr<Zdy_抽奖运行>>& runs() const { return runs_; }

 private:
  void Fun_下一批(std::shared_ptr<Zdy_抽奖运行> run);
  void Fun_结算(const std::shared_ptr<Zdy_抽奖运行>& run);

  std::vector<std::shared_ptr<Zdy_抽奖运行>> runs_;
};
