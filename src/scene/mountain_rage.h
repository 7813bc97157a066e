#pragma once
// The mountain's rage and the control that shelters the carts from it. Once a second of online play it
// advances the current site's 已过时间; kWarnSeconds before its 发怒时间 the mountain shakes and reddens,
// a floating text and a rumble announce the rage; when it strikes, visible carts digging at that moment
// are destroyed (the rules are 山神发怒's, in state/mountains.h), each one off the road, out of the
// fleet and one more 死亡; the rage lasts kRageSeconds and the count starts again.
//
// Button_暂停继续 calls every visible cart home and holds it there (Fun_全部返回), and the next press
// sends them all out again (Fun_全部前进): carts at home are safe from the rage.
#include <string>

#include "platform/tree/tween.h"
#include "ui/panel_base.h"

class Image;
struct Zdy_山体信息;

class 山体发怒 : public Mod_ui基类 {
 public:
  static constexpr const char* kWarnText = "山神即将发怒！快按暂停让矿车回家";
  static constexpr const char* kCalmText = "山神的怒火平息了";
  static constexpr const char* kHomeText = "矿车全部回家待命";
  static constexpr const char* kOutText = "矿车全部出发";

  void OnFirstFrame() override;
  void OnClick(const std::string& btnName) override;

  // One second of online play on the current site.
  void Fun_每秒();
  // Every visible cart home and held there, or all of them out again.
  void Fun_暂停继续();
  bool 是否暂停() const;
  // From the announcement to the end of the rage: the carts had better be home.
  bool 是否危险() const { return 预警中 || 发怒剩余 > 0; }
  // Carts destroyed by rages since the game screen was made.
  int 毁灭总数() const { return 毁灭总数_; }

 private:
  void Fun_预警();
  void Fun_发怒(Zdy_山体信息& site);
  void Fun_平息(bool announce);
  // Destroys up to `most` visible carts that are digging now; answers how many went.
  int Fun_毁灭矿车(int most);
  void Fun_显示按钮();
  void Fun_飘字(const std::string& text, const std::string& colour);
  Image* ShownMountain() const;

  int 当前山体 = -1;
  bool 预警中 = false;
  float 发怒剩余 = 0;
  double 上次无人损失 = -1e18;  // on the loop's clock
  int 毁灭总数_ = 0;
  Tween 抖动;
  float 原位置 = 0;
  Image* 抖动图 = nullptr;
};
