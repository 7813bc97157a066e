#pragma once
// One cart type in the sell-carts list: its name, how many of it are in service and what one fetches.
// Its sell button opens the sale dialog for that type.
#include <cstdint>
#include <string>

#include "ui/panel_base.h"
#include "ui/panel_names.h"

struct Zdy_矿车信息;

class 矿车显示 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k矿车显示;

  void OnClick(const std::string& btnName) override;

  void Fun_初始化(Zdy_矿车信息& 信息);

  // Carts of the type in service; a type the dispatch table has no record for has none (and gets no
  // record from being looked at).
  static std::int64_t Fun_在役数量(std::int32_t 矿车ID);

  Zdy_矿车信息* 矿车信息 = nullptr;

 private:
  void Fun_画矿车();
  // Why a type with nothing to sell opens no sale dialog.
  static std::string Fun_无车可卖(const Zdy_矿车信息& 信息);
};
