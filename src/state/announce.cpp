/*
 * Turns a named change into one or more events on the shared bus, for the panels that registered
 * for them. Nothing is kept between calls: a function's whole effect is which events it sends, in
 * what order and with which flags set.
 */
#include "state/announce.h"

#include "state/events.h"
#include "state/store.h"

void Fun_通知总量变化() {
  store::Bus().Send<Event_派遣总量变化>();
}

void Fun_通知派遣变化() {
  store::Bus().Send<Event_更新派遣数量>();
  store::Bus().Send<Event_更新数量>();
  // Only the load flag is set, since the merchants' sale does not depend on the number of carts.
  Event_派遣详情更新 details;
  details.更新矿车总量 = true;
  store::Bus().Send(details);
}

void Fun_通知派遣上限() {
  store::Bus().Send<Event_更新派遣数量>();
}

void Fun_通知行数量() {
  store::Bus().Send<Event_更新数量>();
}

void Fun_通知派遣详情() {
  Event_派遣详情更新 details;
  details.更新矿车总量 = true;
  details.更新销售总量 = true;
  store::Bus().Send(details);
}

void Fun_通知销售总量() {
  Event_派遣详情更新 details;
  details.更新销售总量 = true;
  store::Bus().Send(details);
}

void Fun_通知等级变化() {
  store::Bus().Send<Event_更新等级>();
  Event_派遣详情更新 details;
  details.更新矿车总量 = true;
  store::Bus().Send(details);
}

void Fun_通知仓库重绘() {
  store::Bus().Send<Event_仓库更新>();
}

void Fun_通知仓库升级() {
  store::Bus().Send<Event_仓库更新>();
  store::Bus().Send<Event_更新派遣数量>();
  store::Bus().Send<Event_派遣详情更新>();
}

void Fun_通知仓库警告(const std::string& log) {
  Event_仓库警告 warning{log};
  store::Bus().Send(warning);
}

void Fun_通知金币重绘() {
  store::Bus().Send<Event_更新金币>();
}

void Fun_通知出售矿车() {
  store::Bus().Send<Event_出售矿车初始化>();
  store::Bus().Send<Event_更新派遣数量>();
}

void Fun_通知出售列表() {
  store::Bus().Send<Event_出售矿车初始化>();
}

void Fun_通知山体初始化() {
  store::Bus().Send<Event_山体初始化>();
}

void Fun_通知山体更新() {
  store::Bus().Send<Event_山体更新>();
}

void Fun_请求派遣(Zdy_矿车信息& 矿车信息, bool 是否新增, std::int64_t 派遣数量) {
  Event_派遣人物 request;
  // The event holds the address of the caller's record, not a copy, so the record must outlive its
  // use by the listeners.
  request.矿车信息 = &矿车信息;
  request.是否新增 = 是否新增;
  request.派遣数量 = 派遣数量;
  store::Bus().Send(request);
}
