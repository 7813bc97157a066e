#pragma once
// What each change tells the panels. Windows and scene panels never send an event themselves: a
// change that the stores cannot announce alone (a window's action that touches several records, a
// panel drawing itself on its first frame) calls the one function here that names it. Each sends its
// events in the order the listeners rely on: a dispatch page redraws its totals before its rows, and
// the mountain's set-up comes before its first update.
//
// Changes that the stores make themselves announce there: the gold (Event_更新金币, from its setter),
// the stored ore (Event_仓库更新, from its setter), the fleet's totals (Fun_通知总量变化) and the dug
// amount (Date_山体信息::Fun_记入挖取).
#include <cstdint>
#include <string>

struct Zdy_矿车信息;

// One of the fleet's totals moved (Event_派遣总量变化): every store that changes a count, the limit, a
// load, a freight or the merchants' sale calls it, and whatever shows those totals redraws them.
void Fun_通知总量变化();
// Carts bought or the fleet rebuilt: the dispatch limit's views, every row's count and the fleet's load.
void Fun_通知派遣变化();
// The dispatch limit or the fleet's size may have moved: its views redraw (the page then redraws its rows).
void Fun_通知派遣上限();
// Every open dispatch row redraws its count and price.
void Fun_通知行数量();
// An open dispatch page redraws both its fleet totals and the merchants' sale.
void Fun_通知派遣详情();
// An open dispatch page redraws what the merchants sell per interval.
void Fun_通知销售总量();
// A cart type went up in level: the rows' levels and the fleet's load.
void Fun_通知等级变化();
// The warehouse panel redraws its capacity (a change of 0 shows no label).
void Fun_通知仓库重绘();
// A warehouse level or capacity bought: its panel, the dispatch limit and the dispatch page.
void Fun_通知仓库升级();
// The warehouse panel's strike line: the text to show, or empty to clear it.
void Fun_通知仓库警告(const std::string& log = {});
// The top bar redraws the gold (a change of 0 shows no label).
void Fun_通知金币重绘();
// Carts were sold: the sell-carts list rebuilds and the dispatch limit's views redraw.
void Fun_通知出售矿车();
// The sell-carts list rebuilds.
void Fun_通知出售列表();
// The mountain panel shows the current site (or the all-cleared window).
void Fun_通知山体初始化();
// The mountain panel redraws the dug amount, or finishes the site.
void Fun_通知山体更新();
// Asks the scene to put carts of a type on the road: bought now (是否新增), or rebuilt at start-up.
void Fun_请求派遣(Zdy_矿车信息& 矿车信息, bool 是否新增, std::int64_t 派遣数量);
