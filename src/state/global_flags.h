#pragma once
// Switches and values shared by the scene and the windows; never saved, so every start begins here.
#include <cstdint>
#include <string>

#include "platform/saves/save_serializer.h"

struct Date_全局信息 {
  bool G_保存存档 = true;  // saving allowed; off after the save was cleared
  bool G_是否返回 = false;
  bool G_是否挖空 = false;
  bool G_是否移动 = true;
  bool G_是否停止升级 = false;
  bool G_是否开启无尽 = false;
  std::int32_t G_露天出售价格 = 5;
  std::int32_t G_出货效率 = 5;
  std::int32_t G_商人升级等级 = 100;
  std::string placementId;

  Json StateJson() const {
    return Json{{"G_保存存档", G_保存存档},         {"G_是否返回", G_是否返回},
                {"G_是否挖空", G_是否挖空},         {"G_是否移动", G_是否移动},
                {"G_是否停止升级", G_是否停止升级}, {"G_是否开启无尽", G_是否开启无尽},
                {"G_露天出售价格", G_露天出售价格}, {"G_出货效率", G_出货效率},
                {"G_商人升级等级", G_商人升级等级}, {"placementId", placementId}};
  }
};
