#pragma once
// The cool-down of a boost button that plays a rewarded video (through the hook the rewarded-ads
// component fills while it lives, app_hooks.h). A panel attaches one to its button on
// its first frame (Fun_挂上 hands back the one already there, so a panel that re-initialises never
// stacks a second), presses go to Fun_播放广告, and after every ad result the button's direct child
// "Image_冷却" (a radial fill that lets presses through) shrinks from full to empty over the five
// minutes of the cool-down, with the seconds left written over it ("Text_冷却", made here when the
// button has none); a press during the cool-down says in a floating text how long it still runs.
//
// The cool-down follows the wall clock (Mod_方法::Fun_获取时间戳), not frame time: the fill is read
// from the record's time stamp every frame, so a clock moved forward (--clock, the driver) ends it at
// once and a reopened window resumes it where it is.
//
// A reward is granted at most once per play request, whatever the ad library reports (duplicate
// reward callbacks, a reward and then a failure, …). The result handler holds the controller only
// weakly: a result that arrives after the window was closed still grants the reward and stamps the
// record, and touches no UI. So the reward action should change records only; anything it wants
// redrawn goes into 刷新界面, which runs only while the controller (and so its button) lives.
//
//   void 功能::OnFirstFrame() {
//     领取金币 = Mod_广告冷却::Fun_挂上(Fun_Get控件<Button>("Button_奖励金币"),
//                                     广告().Fun_获取广告信息("领取金币"));
//   }
//   // in OnClick, for "Button_奖励金币":
//   if (领取金币) 领取金币->Fun_播放广告([] { /* gold into the records */ }, [] { /* the message */ });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/tree/node.h"

class Button;
class Image;
class Text;

// The cool-down record of one boost (the ad store keeps one per boost key).
struct Zdy_广告信息 {
  std::int32_t 已过时间 = 0;  // seconds since the last ad result, as of the last check
  std::int64_t 时间戳 = 0;    // when the last ad result arrived; 0: no cool-down running
};

class Mod_广告冷却 : public Component {
 public:
  static constexpr std::int32_t kDefault冷却时间 = 300;
  static constexpr const char* kImageName = "Image_冷却";
  static constexpr const char* kFailText = "广告播放失败，请等一会在试一试";
  static constexpr const char* kLabelName = "Text_冷却";
  // A press during the cool-down: "冷却中，还需{m:ss}".
  static std::string Fun_冷却提示(std::int32_t 剩余秒数);
  // The seconds left as the button shows them: "4:59".
  static std::string Fun_剩余文本(std::int32_t 剩余秒数);
  // A video closed before its end: no reward and no cool-down, the button may be pressed again.
  static constexpr int kClosedEarly = 2;
  static constexpr const char* kClosedEarlyText = "未看完视频，没有奖励";

  // The controller on b's object, made now if it has none yet (with 信息 as its record). Null, with a
  // log line, for a null or destroyed button.
  static Mod_广告冷却* Fun_挂上(Button* b, Zdy_广告信息& 信息);

  // Use Fun_挂上; Node::AddComponent needs these public.
  Mod_广告冷却(Button* b, Zdy_广告信息& 信息);

  // Finds Image_冷却 and, when a cool-down of the record is still running, shows it.
  void OnCreate() override;

  // Whether the cool-down has elapsed (also updates 广告信息.已过时间).
  bool Fun_冷却是否到达时间();
  // Starts the fill display of the running cool-down; does nothing while it already runs.
  void Fun_冷却动画();
  // Plays a video through the rewarded-ads hook when the cool-down allows: true if one was requested.
  // 奖励 runs at most once for this request, on a reward result (or a failure off the phone), even
  // when the window has gone by then; 刷新界面 runs after it only if this controller still lives.
  bool Fun_播放广告(std::function<void()> 奖励, std::function<void()> 刷新界面 = {});

  std::int32_t 冷却时间 = kDefault冷却时间;
  Zdy_广告信息& 广告信息;
  bool 是否在动画 = false;

  Button* btn() const { return btn_.get(); }
  Image* Image_冷却() const { return image_.get(); }
  Text* Text_冷却() const { return label_.get(); }
  // The fill the display last set (0 when no cool-down runs).
  float fill_amount() const;

 private:
  struct 请求;  // one play request's once-only bookkeeping
  static void Fun_结果(const std::shared_ptr<请求>& r, int x);
  void Fun_刷新填充();
  void Fun_冷却完成();
  void Fun_显示剩余(std::int32_t 剩余秒数);
  void MakeLabel();

  Weak<Button> btn_;
  Weak<Image> image_;
  Weak<Text> label_;
  TimerId timer_ = 0;
};
