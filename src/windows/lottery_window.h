#pragma once
// The mystery lottery: draws bought for gold, each a prize of gold, ore, merchants or nothing. A run
// is cut into batches of at most 1000 draws, one batch every 0.1 seconds, and pays its prizes together
// when the last batch is done, listing the first 301 draws line by line.
//
// The gold is taken when the run starts, so a run never dies with its window: closing the window
// draws what is left at once and pays the totals into the records.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/panel_base.h"
#include "ui/panel_names.h"

class 神秘抽奖 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k神秘抽奖;
  static constexpr std::int32_t k每批次数 = 1000;
  static constexpr double k批次间隔 = 0.1;
  // The lines written to the result list: 301, the first draw counted as 【1】.
  static constexpr std::int32_t k显示行数 = 301;
  static constexpr const char* k抽奖中内容 = "抽奖中 骚等大概一两秒的样子";
  static constexpr const char* k抽奖中合计 = "【抽奖中……】";

  // One run of draws, from the press to the payout.
  struct 抽奖运行 {
    std::string btnName;
    std::int32_t 抽奖次数 = 0;
    std::int32_t 循环次数 = 0;
    std::int32_t 剩余批次 = 0;
    std::int64_t 奖励金币 = 0;
    std::int64_t 奖励矿石 = 0;
    std::int32_t 奖励商人 = 0;
    // Only the lines that will be shown are kept; the later draws pay all the same.
    std::vector<std::string> list_抽中奖品;
    std::int32_t 已抽次数 = 0;
  };

  void OnClick(const std::string& btnName) override;
  // Each button shows what its run costs under its count.
  void OnFirstFrame() override;
  // Runs still under way finish here: their gold is already spent.
  void OnDestroy() override;

  void Fun_一键抽奖(const std::string& btnName, std::int32_t 抽奖次数);

  // The draws of one batch: the run's 循环次数 of them, into its totals.
  static void Fun_抽一批(抽奖运行& run);
  // One draw, into the totals and, while there is room, the lines.
  static void Fun_抽一次(抽奖运行& run);
  // Gold, ore and merchants of a finished run into the records.
  static void Fun_发放奖励(const 抽奖运行& run);
  static std::string Fun_合计文本(const 抽奖运行& run);
  static std::string Fun_内容文本(const 抽奖运行& run);

  const std::vector<std::shared_ptr<抽奖运行>>& runs() const { return runs_; }

 private:
  void Fun_下一批(std::shared_ptr<抽奖运行> run);
  void Fun_结算(const std::shared_ptr<抽奖运行>& run);

  std::vector<std::shared_ptr<抽奖运行>> runs_;
};
