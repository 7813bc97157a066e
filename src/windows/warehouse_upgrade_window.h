#pragma once
// The warehouse upgrade window: the warehouse's level, capacity, cart limit and the price of its
// level. Gold buys many levels at once (all or nothing, at the price of the level reached) or extra
// capacity at a fixed rate; a rewarded video adds half of the current capacity for good.
#include <cstdint>
#include <optional>
#include <string>

#include "ui/panel_base.h"
#include "ui/panel_names.h"

class Mod_广告冷却;
struct Zdy_仓库信息;

class 升级仓库窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k升级仓库窗口;
  // What an empty field stands for, and what the record's last entry is left out of the field for.
  static constexpr std::int32_t k默认等级 = 100;
  static constexpr std::int32_t k默认容量 = 1;
  // Both helps name 1-999999.
  static constexpr std::int32_t k输入上限 = 999999;
  // The labels of the two buttons while their action is under way.
  static constexpr const char* k升级中 = "升级中……";
  static constexpr const char* k兑换中 = "兑换中……";
  static constexpr const char* k广告键 = "增加十分之一容量";
  static constexpr double k恢复延迟 = 0.1;

  void OnFirstFrame() override;
  // The dispatch limit may have changed while the window was open: the views of it refresh.
  void OnDisable() override;
  void OnClick(const std::string& btnName) override;

  // Rewrites every text and both fields from the records, and lets the warehouse panel redraw.
  void Fun_初始化();
  // Raises the level by the step typed (100 when empty), all or nothing.
  void Fun_升级仓库();
  // Buys the units typed (1 when empty) of 10兆 m³ for 1000兆 gold each, all or nothing.
  void Fun_永久增加容量();
  // The capacity boost, once the video has paid: half the capacity on top, for good. Records and
  // events only, so that a video that ends after the window closed still pays.
  static void Fun_增加容量();

  Zdy_仓库信息* 仓库信息 = nullptr;
  Mod_广告冷却* 增加十分之一容量 = nullptr;

 private:
  // The button is busy for a short pause, after which the action's events go out (at once if the
  // window goes first).
  void Fun_稍后恢复(const std::string& button, const char* busyLabel);
  void Fun_填写(const std::string& field, std::int32_t value, std::int32_t 默认值);
};
