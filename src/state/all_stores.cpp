/*
 * Treats the twelve stores as one: a JSON dump built from each store's StateJson, and a reset of
 * each store's single instance. Both functions list the stores in the same order, and a store
 * added to one list needs its line in the other.
 */
#include "state/all_stores.h"

Json AllStoresJson() {
  Json j;
  j[玩家().key] = 玩家().StateJson();
  j[兑换().key] = 兑换().StateJson();
  j[矿车().key] = 矿车().StateJson();
  j[仓库().key] = 仓库().StateJson();
  j[山体().key] = 山体().StateJson();
  j[派遣().key] = 派遣().StateJson();
  j[商人().key] = 商人().StateJson();
  j[挂机().key] = 挂机().StateJson();
  j[设置().key] = 设置().StateJson();
  j[成就().key] = 成就().StateJson();
  // These two stores have no key member, so their names are spelled out.
  j["全局信息"] = 全局().StateJson();
  j["广告信息"] = 广告().StateJson();
  return j;
}

void ResetAllStores() {
  Mod_单例模式<Date_玩家信息>::ResetInstance();
  Mod_单例模式<Date_兑换信息>::ResetInstance();
  Mod_单例模式<Date_矿车信息>::ResetInstance();
  Mod_单例模式<Date_仓库信息>::ResetInstance();
  Mod_单例模式<Date_山体信息>::ResetInstance();
  Mod_单例模式<Date_派遣信息>::ResetInstance();
  Mod_单例模式<Date_商人信息>::ResetInstance();
  Mod_单例模式<Date_挂机信息>::ResetInstance();
  Mod_单例模式<Date_设置信息>::ResetInstance();
  Mod_单例模式<Date_成就信息>::ResetInstance();
  Mod_单例模式<Date_全局信息>::ResetInstance();
  Mod_单例模式<Date_广告信息>::ResetInstance();
}
