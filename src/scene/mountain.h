#pragma once
// The mountain panel: the site being dug (its picture, name, place in the list, size and dug amount).
// It decides when a site is dug out and moves the player on to the next one; after the last site it
// opens the all-cleared window.
#include <string>

#include "state/events.h"
#include "ui/panel_base.h"

class Image;
struct Zdy_山体信息;

class 山体 : public Mod_ui基类 {
 public:
  // Sites from this index on are planets and stars, drawn on Image_星球.
  static constexpr int kFirstPlanet = 20;
  static constexpr const char* kRageWarning =
      "当山体发怒的时候，正在挖矿的矿车都会粉身碎骨！！！请合理控制暂停/继续 避免不必要的损失！！！";

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnClick(const std::string& btnName) override;

  // Shows the current site, or the all-cleared window when there is none.
  void Fun_山体初始化(Event_山体初始化& e);
  // Redraws the dug amount and its bar, and finishes a site dug out: announced with a floating text
  // and a sound, and kNextSiteDelay later the next site is set up.
  void Fun_山体更新(Event_山体更新& e);

  static constexpr double kNextSiteDelay = 2.0;

  Zdy_山体信息* 山体信息 = nullptr;

 private:
  Image* Picture(const std::string& name);
  void ShowPicture(int id);
  void Fun_挖空();
  void Fun_显示进度();

  bool 挖空中 = false;
};
