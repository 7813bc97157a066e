#pragma once
// The achievements window: today's achievements, one pooled row each, in a scrolling list. The rows go
// back to the pool when the window goes. When midnight replaces the day's set while the window is
// open, the rows are made again for the new set.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/node.h"
#include "ui/panel_base.h"

class 成就奖励窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = "菜单页面/成就奖励窗口";
  // Rows are named after their template and the achievement's index.
  static constexpr const char* kRowName = "成就奖励模板";
  static constexpr double kCheckSeconds = 1.0;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

  // Gives back the rows there are and asks the pool for one per achievement of today's set.
  void Fun_生成行();
  // Makes the rows again when the set they show has been replaced.
  void Fun_检测新的一天();

  std::vector<Weak<Node>> List_Obj;
  Node* 父对象 = nullptr;

 private:
  void Fun_归还行();

  // The set the rows were made for, known by its midnight; rows of an older build that arrive late
  // are given back at once.
  std::time_t 行的凌晨_ = 0;
  std::uint64_t 生成次数_ = 0;
};
