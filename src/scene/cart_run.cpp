/*
 * Runs a cart as a state machine on tweens: Fun_Fsm finds the state by name, drops the previous
 * work and calls the entry method, whose tween names the next state when it completes. Freight is
 * paid on departure, ore is credited to the site when the dig ends and to the warehouse when the
 * unload ends. 已装载数量_ and 是否已扣费_ carry a trip across interruptions. The flags in Date_全局信息 are
 * shared by all carts and decide whether they set off, pause or wait.
 */
#include "scene/cart_run.h"

#include <algorithm>
#include <cstring>

#include "platform/random.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"
#include "state/achievements.h"
#include "state/announce.h"
#include "state/carts.h"
#include "state/dispatch.h"
#include "state/events.h"
#include "state/global_flags.h"
#include "state/mountains.h"
#include "state/player.h"
#include "state/warehouse.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"
#include "ui/sound.h"

namespace {

template <class T>
T& Store() {
  return Mod_单例模式<T>::GetInstance();
}

// Sorts its bounds, so Uniform(5, 3) draws from 3 to 5.
float Uniform(float a, float b) {
  return Mod_单例模式<Random>::GetInstance().Range(std::min(a, b), std::max(a, b));
}

void PlaySound(const std::string& name) {
  Mod_单例模式<Mod_声音>::GetInstance().Fun_播放音效(name, false, nullptr);
}

// The tub full of rock is the upper colour in shadow, so a loaded cart still shows its type.
Color Shaded(Color c) {
  return Color{c.r * 0.62f, c.g * 0.55f, c.b * 0.5f, c.a};
}

}  // namespace

矿车运行模板::矿车运行模板() : 仓库信息(Store<Date_仓库信息>().Date), 玩家信息(Store<Date_玩家信息>().Date) {}

void 矿车运行模板::OnDestroy() {
  // However the cart goes (recycled, or with the game screen), the fleet stops listing it.
  auto& shown = Store<Date_派遣信息>().Dict_显示矿车;
  if (矿车信息_) {
    auto it = shown.find(矿车信息_->矿车ID);
    // Erasing by value does nothing for a cart that the fleet has already taken off the list
    // before recycling it.
    if (it != shown.end()) std::erase(it->second, this);
  }
  Mod_ui基类::OnDestroy();
}

bool 矿车运行模板::是否在忙() const {
  return twe.IsActive() || 卸货twe.IsActive() || 出厂动画twe.IsActive() || 重试 != 0;
}

void 矿车运行模板::Fun_初始化(Zdy_矿车信息& 数据, float 出发延迟) {
  // Keeps a pointer to the caller's record, which must outlive the cart; times, freight and load
  // are read from it at each step, so changes to it take effect on the way.
  矿车信息_ = &数据;
  矩形rect = &node();
  Image_上 = Fun_Get控件<Image>("Image_上");
  Image_下 = Fun_Get控件<Image>("Image_下");
  斗底 = Fun_Get控件<Image>("斗底");
  Vec2 area = node().parent() ? node().parent()->Size() : Vec2{};
  // A random lane across the road: a width of 200 gives 0 to 170, and a road narrower than 30
  // gives 0.
  矩形rect->rect.anchored_position = {Uniform(0, std::max(0.0f, area.x - 30)), 0};
  Color upper = Mod_方法::Fun_转换颜色(数据.矿车颜色_上);
  Image_上->color = upper;
  Image_下->color = Mod_方法::Fun_转换颜色(数据.矿车颜色_下);
  斗底->color = Shaded(upper);
  移动长度_ = area.y;
  if (出发延迟 <= 0) {
    Fun_Fsm("出厂动画");
    return;
  }
  // The start delay shares the retry's timer slot, so entering any state cancels it as well.
  重试 = After(出发延迟, [this] {
    重试 = 0;
    Fun_Fsm("出厂动画");
  });
}

void 矿车运行模板::Fun_Fsm(const char* sta) {
  // Every site cleared (or the index off the list): the cart enters no state and stays where it is.
  if (!Store<Date_山体信息>().Fun_当前山体()) return;
  if (!sta) return;
  using Entry = void (矿车运行模板::*)();
  static constexpr std::pair<const char*, Entry> kStates[] = {{"出厂动画", &矿车运行模板::Fun_出厂动画},
                                                              {"往山移动", &矿车运行模板::Fun_往山移动},
                                                              {"往家移动", &矿车运行模板::Fun_往家移动},
                                                              {"挖矿", &矿车运行模板::Fun_挖矿},
                                                              {"卸货", &矿车运行模板::Fun_卸货}};
  for (const auto& [name, entry] : kStates) {
    if (std::strcmp(name, sta) != 0) continue;
    Fun_结束当前状态();
    // Recorded before the entry runs, because an entry may switch state itself: a loaded cart
    // entering 挖矿 goes straight on to 往家移动, and that name must be the one left standing.
    当前状态_ = name;
    (this->*entry)();
    return;
  }
}

void 矿车运行模板::Fun_结束当前状态() {
  if (重试) engine().loop().Cancel(重试);
  重试 = 0;
  twe.Kill();
  卸货twe.Kill();
  出厂动画twe.Kill();
}

void 矿车运行模板::Fun_稍后重试(const char* sta) {
  // Keeps the bare pointer for a second, so sta must be a string literal or live as long.
  重试 = After(kRetrySeconds, [this, sta] {
    重试 = 0;
    Fun_Fsm(sta);
  });
}

void 矿车运行模板::Fun_出厂动画() {
  // The lower image takes the opposite of the upper one's new state, so one shows at a time; that
  // is why OnComplete has to switch both on.
  auto blink = [this] {
    Image_上->node().SetActive(!Image_上->node().ActiveSelf());
    Image_下->node().SetActive(!Image_上->node().ActiveSelf());
  };
  出厂动画twe = engine().tweens().MakeSequence(this);
  出厂动画twe.AppendInterval(kBlinkStep).AppendCallback(blink).SetLoops(kBlinks);
  出厂动画twe.OnComplete([this] {
    Image_上->node().SetActive(true);
    Image_下->node().SetActive(true);
    Fun_Fsm("往山移动");
  });
}

void 矿车运行模板::Fun_往山移动() {
  const Date_全局信息& flags = Store<Date_全局信息>();
  // Every cart called back waits at home until Fun_全部前进 sends it out again: it needs no retries,
  // which would wake a still scene a hundred times a second.
  if (flags.G_是否返回) return;
  // While the mountain is dug out the cart waits at home and looks again each second.
  if (flags.G_是否挖空) {
    Fun_稍后重试("往山移动");
    return;
  }
  // Freight is charged once per trip. The mark is cleared only when an unload completes, so a cart
  // sent out again before that does not pay twice.
  if (!是否已扣费_) {
    if (玩家信息.金币Ex() < 矿车信息_->每趟运费) {
      Fun_通知仓库警告(kStrike);
      Fun_稍后重试("往山移动");
      return;
    }
    Fun_通知仓库警告();
    玩家信息.金币Ex(玩家信息.金币Ex() - 矿车信息_->每趟运费);
    是否已扣费_ = true;
  }
  float time = Uniform(矿车信息_->路程最小时间, 矿车信息_->路程最大时间);
  twe = engine().tweens().AnchorPosY(*矩形rect, 移动长度_, time);
  twe.OnStart([this] { 是否播放声音 = true; });
  // Only the drive up watches the shared flag: each cart pauses itself at its next update once the
  // flag is off, while carts driving home carry on.
  twe.OnUpdate([this] {
    if (Store<Date_全局信息>().G_是否移动) {
      Fun_移动喇叭声音();
    } else {
      Fun_暂停移动();
    }
  });
  twe.OnComplete([this] { Fun_Fsm("挖矿"); });
}

void 矿车运行模板::Fun_挖矿() {
  // Ore still aboard, as after an interrupted unload, goes home without a second dig, so it is
  // credited to the site only once.
  if (已装载数量_ != 0) {
    Fun_Fsm("往家移动");
    return;
  }
  if (!Image_上) return;
  float time = Uniform(矿车信息_->挖矿最小时间, 矿车信息_->挖矿最大时间);
  twe = engine().tweens().Fill(*Image_上, 0, time);
  twe.OnStart([] {
    if (Mod_方法::Fun_随机概率_单_整(1) && Mod_方法::Fun_随机概率_单_整(20)) PlaySound("挖矿声音");
  });
  // If the mountain is dug out during the dig, the dig is dropped without credit and tried again a
  // second later; the freight stays paid.
  twe.OnUpdate([this] {
    if (!Store<Date_全局信息>().G_是否挖空) return;
    twe.Kill();
    Fun_稍后重试("挖矿");
  });
  twe.OnComplete([this] {
    // One lookup of the site: with none left there is nothing to credit, and the cart stops here.
    Zdy_山体信息* site = Store<Date_山体信息>().Fun_当前山体();
    if (!site) return;
    // The load is fixed here, so a later change to the type's capacity does not alter what this
    // trip delivers.
    已装载数量_ = 矿车信息_->装载数量;
    Store<Date_成就信息>().Fun_增加进度(成就_挖矿, 已装载数量_);
    Store<Date_山体信息>().Fun_记入挖取(*site, 已装载数量_);
    Fun_Fsm("往家移动");
  });
}

void 矿车运行模板::Fun_往家移动() {
  float time = Uniform(矿车信息_->返回路程最小时间, 矿车信息_->返回路程最大时间);
  // A cart called back empty has nothing to unload, so its upper image is filled at once; a loaded
  // one fills up during 卸货.
  if (已装载数量_ <= 0 && Image_上) Image_上->SetFillAmount(1);
  twe = engine().tweens().AnchorPosY(*矩形rect, 0, time);
  twe.OnStart([this] { 是否播放声音 = true; });
  twe.OnUpdate([this] { Fun_移动喇叭声音(); });
  twe.OnComplete([this] { Fun_Fsm("卸货"); });
}

void 矿车运行模板::Fun_卸货() {
  if (!Image_上) return;
  float time = Uniform(矿车信息_->卸矿最小时间, 矿车信息_->卸矿最大时间);
  卸货twe = engine().tweens().Fill(*Image_上, 1, time);
  卸货twe.OnStart([] {
    if (Mod_方法::Fun_随机概率_单_整(1)) {
      PlaySound("卸货声音" + std::to_string(Mod_单例模式<Random>::GetInstance().Range(1, 4)));
    }
  });
  // The warehouse gains the ore only on completion. Load and paid mark are then reset together,
  // before the next trip reads them.
  卸货twe.OnComplete([this] {
    仓库信息.已存容量Ex(仓库信息.已存容量Ex() + 已装载数量_);
    已装载数量_ = 0;
    是否已扣费_ = false;
    Fun_Fsm("往山移动");
  });
}

void 矿车运行模板::Fun_移动喇叭声音() {
  // OnStart arms the flag and the first update uses it up, so each drive rolls for its sounds at
  // most once.
  if (!是否播放声音) return;
  是否播放声音 = false;
  if (!Mod_方法::Fun_随机概率_单_整(1) || !Mod_方法::Fun_随机概率_单_整(10)) return;
  // This sequence is kept in no member, so a change of state does not stop it; it is tied to the
  // cart as its owner.
  engine().tweens().MakeSequence(this).AppendInterval(Uniform(1.0f, 4.0f)).AppendCallback([] {
    PlaySound("矿车移动声音");
    PlaySound("喇叭声音");
  });
}

void 矿车运行模板::Fun_暂停移动() {
  // Stops this cart's tween directly; other carts driving up follow through the shared flag.
  twe.Pause();
  Store<Date_全局信息>().G_是否移动 = false;
}

void 矿车运行模板::Fun_继续移动() {
  twe.Resume();
  Store<Date_全局信息>().G_是否移动 = true;
}

void 矿车运行模板::Fun_全部前进() {
  twe.Kill();
  Store<Date_全局信息>().G_是否移动 = true;
  // Cleared before Fun_Fsm, since 往山移动 returns at once while this flag is set.
  Store<Date_全局信息>().G_是否返回 = false;
  Fun_Fsm("往山移动");
}

void 矿车运行模板::Fun_全部返回() {
  twe.Kill();
  Store<Date_全局信息>().G_是否移动 = true;
  // Lets the cart drive home and unload, then holds it there when 往山移动 is entered.
  Store<Date_全局信息>().G_是否返回 = true;
  Fun_Fsm("往家移动");
}

void 矿车运行模板::Fun_回收() {
  Fun_结束当前状态();
  node().Destroy();
}

CARTLINE_PANEL(矿车运行模板);
