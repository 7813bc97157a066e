#pragma once
// The achievements window: today's achievements, one pooled row each, in a scrolling list. The rows go
// back to the pool when the window goes. When midnight replaces the day's set while the window is
// open, the rows are made again for the new set.
#include <ctime>

#include "ui/panel_base.h"
#include "ui/panel_names.h"
#include "ui/row_list.h"
#include "windows/achievement_row.h"

class 成就奖励窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k成就奖励窗口;
  static constexpr double kCheckSeconds = 1.0;

  void OnFirstFrame() override;
  void OnDestroy() override;

  // Gives back the rows there are and asks the pool for one per achievement of today's set.
  void Fun_生成行();
  // Makes the rows again when the set they show has been replaced.
  void Fun_检测新的一天();

  // One row per achievement, named "成就奖励模板_<index>".
  RowList<成就奖励模板> rows{"Scroll View/Viewport/Content"};

 private:
  // The set the rows were made for, known by its midnight.
  std::time_t 行的凌晨_ = 0;
};
