#pragma once
// One visible cart on the road: it blinks out of the depot, pays its trip's freight and drives up to
// the mountain, digs a full load, drives home and unloads into the warehouse, and sets off again. With
// too little gold it strikes and tries again every second.
//
// The cart is in one state at a time. Entering a state first drops whatever the cart was doing: its
// pending retry, its current animation and its unload, so that no second cycle can ever start beside
// the first.
#include <string>

#include "platform/bigint.h"
#include "platform/frame_loop.h"
#include "platform/tree/tween.h"
#include "ui/panel_base.h"
#include "ui/panel_names.h"

struct Zdy_矿车信息;
struct Zdy_仓库信息;
struct Zdy_玩家信息;
class Image;

class 矿车运行模板 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k矿车运行模板;
  static constexpr const char* kStrike = "缺少金币，矿车全部罢工";
  static constexpr double kRetrySeconds = 1.0;
  static constexpr double kBlinkStep = 0.2;
  static constexpr int kBlinks = 4;

  矿车运行模板();

  void OnDestroy() override;

  // Sets the cart up with its type (the catalogue's own record) and starts its cycle, after 出发延迟
  // seconds standing at the depot.
  void Fun_初始化(Zdy_矿车信息& 数据, float 出发延迟 = 0);
  // Enters the state of that name; null or an unknown name changes nothing, and so does every name once
  // there is no current mountain.
  void Fun_Fsm(const char* sta);

  void Fun_暂停移动();
  void Fun_继续移动();
  void Fun_全部前进();
  void Fun_全部返回();
  // Takes the cart off the road: nothing it was doing finishes, an unload included.
  void Fun_回收();

  // What the cart is doing, for the fleet and the tests: the name of its last state ("" before any).
  const std::string& 当前状态() const { return 当前状态_; }
  const Zdy_矿车信息* 矿车信息() const { return 矿车信息_; }
  const BigInt& 已装载数量() const { return 已装载数量_; }
  bool 是否已扣费() const { return 是否已扣费_; }
  float 移动长度() const { return 移动长度_; }
  // Whether a retry, an animation or an unload is under way (none while the cart stands still).
  bool 是否在忙() const;

 private:
  void Fun_出厂动画();
  void Fun_往山移动();
  void Fun_挖矿();
  void Fun_往家移动();
  void Fun_卸货();
  void Fun_移动喇叭声音();

  // Ends whatever the cart was doing, without finishing it.
  void Fun_结束当前状态();
  // After a second, the state again.
  void Fun_稍后重试(const char* sta);

  Node* 矩形rect = nullptr;
  Tween twe;             // the drive up, the dig or the drive home
  Tween 卸货twe;         // the unload, never the current animation
  Sequence 出厂动画twe;  // the blinks out of the depot
  TimerId 重试 = 0;
  Image* Image_上 = nullptr;
  Image* Image_下 = nullptr;
  Image* 斗底 = nullptr;  // the tub full of rock, showing where the upper image's fill has drained

  Zdy_仓库信息& 仓库信息;
  Zdy_矿车信息* 矿车信息_ = nullptr;
  Zdy_玩家信息& 玩家信息;
  bool 是否播放声音 = false;
  bool 是否已扣费_ = false;
  float 移动长度_ = 0;
  BigInt 已装载数量_ = 0;
  std::string 当前状态_;
};
