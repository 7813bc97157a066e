#include "ui/ad_cooldown.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>

#include "platform/dev_log.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"
#include "ui/app_hooks.h"
#include "ui/feedback.h"
#include "ui/mod_methods.h"

// What one press's results share: the reward goes out once, the failure text shows once.
struct Mod_广告冷却::请求 {
  Weak<Mod_广告冷却> 控制;
  Zdy_广告信息* 信息 = nullptr;
  std::function<void()> 奖励;
  std::function<void()> 刷新界面;
  bool 已奖励 = false;
  bool 已提示失败 = false;
};

namespace {

double NowSecondsExact() {
  return static_cast<double>(Mod_方法::Fun_获取时间戳(false)) / 1000.0;
}

}  // namespace

std::string Mod_广告冷却::Fun_剩余文本(std::int32_t 剩余秒数) {
  std::int32_t s = std::max(剩余秒数, 0);
  return fmt::format("{}:{:02}", s / 60, s % 60);
}

std::string Mod_广告冷却::Fun_冷却提示(std::int32_t 剩余秒数) {
  return "冷却中，还需" + Fun_剩余文本(剩余秒数);
}

Mod_广告冷却* Mod_广告冷却::Fun_挂上(Button* b, Zdy_广告信息& 信息) {
  if (!b || b->IsDestroyed()) {
    devlog::Warn("广告冷却: 没有按钮");
    return nullptr;
  }
  if (auto* existing = b->node().GetComponent<Mod_广告冷却>(); existing && !existing->IsDestroyed())
    return existing;
  return b->node().AddComponent<Mod_广告冷却>(b, 信息);
}

Mod_广告冷却::Mod_广告冷却(Button* b, Zdy_广告信息& 信息) : 广告信息(信息), btn_(b) {}

void Mod_广告冷却::OnCreate() {
  Node* image_node = node().Find(kImageName);
  if (Image* image = image_node ? image_node->GetComponent<Image>() : nullptr) {
    image_ = image;
  } else {
    devlog::Warn("{}//{} - 没有获取到这个控件", node().name(), kImageName);
  }
  MakeLabel();
  // A reopened window shows the cool-down that is still running.
  if (!Fun_冷却是否到达时间()) Fun_冷却动画();
}

bool Mod_广告冷却::Fun_冷却是否到达时间() {
  if (广告信息.时间戳 == 0) {
    devlog::Info("没有冷却");
    return true;
  }
  广告信息.已过时间 = static_cast<std::int32_t>(Mod_方法::Fun_获取时间戳(true) - 广告信息.时间戳);
  if (广告信息.已过时间 < 冷却时间) return false;
  devlog::Info("时间到达");
  return true;
}

void Mod_广告冷却::MakeLabel() {
  Node* found = node().Find(kLabelName);
  if (!found) {
    // Over the whole button, above its icon and label, letting presses through like the fill.
    found = node().AddChild(kLabelName);
    found->rect.Stretch();
    auto* text = found->AddComponent<Text>();
    text->font_size = 26;
    text->bold = true;
    text->wrap = false;
    text->rich = false;
    text->color = Color{1, 1, 1, 1};
    text->outline = Color{0.05f, 0.05f, 0.1f, 0.95f};
  }
  label_ = found->GetComponent<Text>();
  if (Text* text = label_.get()) text->text.clear();
}

void Mod_广告冷却::Fun_显示剩余(std::int32_t 剩余秒数) {
  Text* text = label_.get();
  if (!text) return;
  std::string shown = 剩余秒数 > 0 ? Fun_剩余文本(剩余秒数) : std::string();
  if (text->text != shown) text->text = shown;  // a new label once a second, not every frame
}

float Mod_广告冷却::fill_amount() const {
  Image* image = image_.get();
  return image ? image->fill_amount() : 0.0f;
}

void Mod_广告冷却::Fun_冷却动画() {
  if (是否在动画) return;
  是否在动画 = true;
  const std::int32_t remaining = 冷却时间 - 广告信息.已过时间;
  const float fraction = (1.0f / static_cast<float>(冷却时间)) * static_cast<float>(remaining);
  devlog::Info("广告时间{} fillAmount {}", remaining, fraction);
  if (Image* image = image_.get()) image->SetFillAmount(fraction > 0 ? fraction : 0.1f);
  // The fill is read off the wall clock each frame rather than tweened on frame time, so a clock that
  // jumps (a phone that slept, --clock) moves it with the record, and a later ad result that stamps
  // the record anew restarts it from full without a second animation.
  timer_ = EachFrame([this](double) { Fun_刷新填充(); });
}

void Mod_广告冷却::Fun_刷新填充() {
  const std::int64_t stamp = 广告信息.时间戳;
  if (stamp == 0 || Mod_方法::Fun_获取时间戳(true) - stamp >= 冷却时间) {
    Fun_冷却完成();
    return;
  }
  const double left = static_cast<double>(冷却时间) - (NowSecondsExact() - static_cast<double>(stamp));
  if (Image* image = image_.get()) image->SetFillAmount(static_cast<float>(left / 冷却时间));
  Fun_显示剩余(static_cast<std::int32_t>(std::ceil(left)));
}

void Mod_广告冷却::Fun_冷却完成() {
  if (timer_) engine().loop().Cancel(timer_);
  timer_ = 0;
  if (Image* image = image_.get()) image->SetFillAmount(0);
  Fun_显示剩余(0);
  广告信息.时间戳 = 0;
  是否在动画 = false;
  devlog::Info("冷却完成");
}

bool Mod_广告冷却::Fun_播放广告(std::function<void()> 奖励, std::function<void()> 刷新界面) {
  if (!Fun_冷却是否到达时间()) {
    Fun_冷却动画();
    if (Button* b = btn()) {
      feedback::Float(Fun_冷却提示(冷却时间 - 广告信息.已过时间), &b->node());
    }
    return false;
  }
  auto play = Hooks().播放激励视频;
  if (!play) {
    devlog::Error("没有找到{}, 广告无法播放", AppHooks::kRewardedAdsObject);
    return false;
  }
  auto r = std::make_shared<请求>();
  r->控制 = this;
  r->信息 = &广告信息;
  r->奖励 = std::move(奖励);
  r->刷新界面 = std::move(刷新界面);
  play([r](int x) { Fun_结果(r, x); });
  return true;
}

void Mod_广告冷却::Fun_结果(const std::shared_ptr<请求>& r, int x) {
  // The library may report a reward twice, or a failure after the reward: one press pays once.
  if (r->已奖励) {
    devlog::Info("广告结果{}: 这次播放已经奖励过", x);
    return;
  }
  if (x == kClosedEarly) {
    if (Mod_广告冷却* c = r->控制.get(); c && c->btn()) feedback::Float(kClosedEarlyText, &c->btn()->node());
    return;
  }
  if (x == 1) {
    r->已奖励 = true;
    if (r->奖励) r->奖励();
    // Looked up afresh: the reward itself may have closed the window.
    if (r->控制 && r->刷新界面) r->刷新界面();
  } else if (Mod_广告冷却* c = r->控制.get(); c && !r->已提示失败) {
    r->已提示失败 = true;
    if (Button* b = c->btn()) feedback::Float(kFailText, &b->node());
  }
  r->信息->已过时间 = 0;
  r->信息->时间戳 = Mod_方法::Fun_获取时间戳(true);
  if (Mod_广告冷却* c = r->控制.get()) c->Fun_冷却动画();
}
