#pragma once
// The names the UI manager opens panels by, each the path of its template under UI/ without the
// extension. They are kept here, below the game screen and the windows both, so that a scene panel
// can open a window it may not include (the menu's 升级仓库 button opens 升级仓库窗口) and every class
// names its own template once, as its kPath. A template's resource path comes from its name.
#include <string>
#include <string_view>

namespace panel_names {

// The game screen and its own windows.
inline constexpr const char* k进度加载窗口 = "场景页面/进度加载窗口";
inline constexpr const char* k通关窗口 = "场景页面/通关窗口";
inline constexpr const char* k露天仓库窗口 = "场景页面/露天仓库窗口";
inline constexpr const char* k矿车运行模板 = "场景页面/矿车运行模板";
inline constexpr const char* k挂机奖励窗口 = "场景页面/挂机奖励窗口";
inline constexpr const char* k神秘抽奖 = "场景页面/神秘抽奖";
inline constexpr const char* k作者的话 = "场景页面/作者的话";
inline constexpr const char* k玩法窗口 = "场景页面/玩法窗口";
inline constexpr const char* k设置窗口 = "窗口页面/设置窗口";
// The management windows of the menu, with their rows and dialogs.
inline constexpr const char* k升级仓库窗口 = "菜单页面/升级仓库窗口";
inline constexpr const char* k升级矿车窗口 = "菜单页面/升级矿车窗口";
inline constexpr const char* k升级矿车模板 = "菜单页面/升级矿车/升级矿车模板";
inline constexpr const char* k出售矿石窗口 = "菜单页面/出售矿石窗口";
inline constexpr const char* k出售矿车窗口 = "菜单页面/出售矿车窗口";
inline constexpr const char* k矿车显示 = "菜单页面/出售矿车/矿车显示";
inline constexpr const char* k出售矿车 = "菜单页面/出售矿车/出售矿车";
inline constexpr const char* k成就奖励窗口 = "菜单页面/成就奖励窗口";
inline constexpr const char* k成就奖励模板 = "菜单页面/成就奖励/成就奖励模板";
// The dispatch page, its rows and the details sheet they open.
inline constexpr const char* k派遣页面 = "派遣页面/派遣页面";
inline constexpr const char* k派遣模板 = "派遣页面/派遣模板";
inline constexpr const char* k矿车详情窗口 = "派遣页面/矿车详情窗口";
// The home screen's consent panel.
inline constexpr const char* k隐私政策 = "隐私政策/隐私政策";

// Where the template of a panel name is read from ("UI/菜单页面/升级仓库窗口").
inline std::string ResourcePath(std::string_view name) {
  return "UI/" + std::string(name);
}

}  // namespace panel_names
