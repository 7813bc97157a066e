#pragma once
// The function bar: the column of side buttons on the game screen (the open-air warehouse, the mystery
// lottery, the offline reward, the author's note, saving, and the gold reward unlocked by a video), and
// the two red dots it keeps current once a second: ore piled up outside, offline earnings to claim.
#include <string>

#include "platform/bigint.h"
#include "state/offline.h"
#include "state/warehouse.h"
#include "ui/panel_base.h"

class Mod_广告冷却;

class 功能 : public Mod_ui基类 {
 public:
  void OnFirstFrame() override;
  void OnClick(const std::string& btnName) override;

  // Both checks now, then again every second for as long as the bar exists.
  void Fun_每秒检测();
  void Fun_检测_是否有超出库存();
  void Fun_检测_是否有挂机奖励();

  // Two hours of digging with the fleet's load per trip, sold at 3 gold a cubic metre: total load ×
  // 120 × 4 × 3, from the fleet of this moment.
  static BigInt Fun_奖励金币();
  // Lights the red dot (Image_红点) under a panel's button while due, puts it out otherwise.
  static void Fun_红点(Mod_ui基类& panel, const std::string& buttonName, bool due);

  Zdy_仓库信息* 仓库信息 = nullptr;
  Zdy_挂机信息* 挂机信息 = nullptr;
  Mod_广告冷却* 领取金币 = nullptr;  // lives on Button_奖励金币's object, and so with this bar

 private:
  void Fun_保存存档();
  void Fun_领取金币();
};
