#pragma once
// Every store of the game in one place: the single instances, and the whole state as one JSON object.
#include "platform/saves/save_serializer.h"
#include "state/achievements.h"
#include "state/ads.h"
#include "state/carts.h"
#include "state/dispatch.h"
#include "state/global_flags.h"
#include "state/merchants.h"
#include "state/mountains.h"
#include "state/offline.h"
#include "state/player.h"
#include "state/redeem.h"
#include "state/settings.h"
#include "state/warehouse.h"
#include "ui/mod_singleton.h"

inline Date_玩家信息& 玩家() { return Mod_单例模式<Date_玩家信息>::GetInstance(); }
inline Date_兑换信息& 兑换() { return Mod_单例模式<Date_兑换信息>::GetInstance(); }
inline Date_矿车信息& 矿车() { return Mod_单例模式<Date_矿车信息>::GetInstance(); }
inline Date_仓库信息& 仓库() { return Mod_单例模式<Date_仓库信息>::GetInstance(); }
inline Date_山体信息& 山体() { return Mod_单例模式<Date_山体信息>::GetInstance(); }
inline Date_派遣信息& 派遣() { return Mod_单例模式<Date_派遣信息>::GetInstance(); }
inline Date_商人信息& 商人() { return Mod_单例模式<Date_商人信息>::GetInstance(); }
inline Date_挂机信息& 挂机() { return Mod_单例模式<Date_挂机信息>::GetInstance(); }
inline Date_设置信息& 设置() { return Mod_单例模式<Date_设置信息>::GetInstance(); }
inline Date_成就信息& 成就() { return Mod_单例模式<Date_成就信息>::GetInstance(); }
inline Date_全局信息& 全局() { return Mod_单例模式<Date_全局信息>::GetInstance(); }
inline Date_广告信息& 广告() { return Mod_单例模式<Date_广告信息>::GetInstance(); }

// One member per store key, each the store's record or table with every field (big integers as
// decimal text), and the global flags under "全局信息".
Json AllStoresJson();

void ResetAllStores();
