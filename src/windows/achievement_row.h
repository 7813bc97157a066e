#pragma once
// One row of the achievements list: an achievement's name, reward and progress, a red dot once the
// target is reached, a stamp once its reward is taken, and the claim. The row keeps the achievement's
// index, not its record: the set is replaced at midnight, and a record found afresh each time is never
// one that has gone.
#include <cstdint>
#include <string>

#include "platform/frame_loop.h"
#include "ui/panel_base.h"
#include "ui/panel_names.h"

struct Zdy_成就信息;

class 成就奖励模板 : public Mod_ui基类 {
 public:
  // The row template, also the pool bucket of the rows (see RowList).
  static constexpr const char* kPath = panel_names::k成就奖励模板;
  static constexpr double kRefreshSeconds = 1.0;

  void OnClick(const std::string& btnName) override;

  // Binds the row to the achievement of this index, shows it and keeps its progress up to date.
  void Fun_初始化(std::int32_t 索引);
  // Progress and red dot (the record's progress is capped at the target).
  void Fun_成就更新();
  // The completed stamp.
  void Fun_成就检测();
  void Fun_领取奖励();

  // The store's record of this row's achievement, or null when today's set has none of that index.
  Zdy_成就信息* 成就信息() const;
  // What a claim pays: the stored reward, never below nothing.
  static std::int32_t Fun_应付奖励(const Zdy_成就信息& 信息);
  // A progress figure as the shortest plain decimal that reads back as the same float: 100 → "100",
  // 2500.5f → "2500.5", never an exponent.
  static std::string Fun_进度文本(float 值);

  std::int32_t 成就索引 = -1;

 private:
  TimerId 刷新计时_ = 0;
};
