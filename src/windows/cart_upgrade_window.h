#pragma once
// The cart upgrade window: one row per cart type of the catalogue, locked types included, in a
// scrolling list. The rows come from the pool and go back to it when the window goes.
#include <string>
#include <vector>

#include "platform/node.h"
#include "ui/panel_base.h"

class 升级矿车窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = "菜单页面/升级矿车窗口";
  // Rows are named after their template and the cart type they show.
  static constexpr const char* kRowName = "升级矿车模板";

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
  void OnClick(const std::string& btnName) override;

  std::vector<Weak<Node>> List_Obj;
  Node* 父对象 = nullptr;

 private:
  void Fun_归还行();
};
