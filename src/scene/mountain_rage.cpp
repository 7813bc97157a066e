#include "scene/mountain_rage.h"

#include <spdlog/fmt/fmt.h>

#include <vector>

#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"
#include "scene/cart_run.h"
#include "state/all_stores.h"
#include "ui/floating_text.h"
#include "ui/mod_singleton.h"
#include "ui/sound.h"

namespace {

constexpr Color kRed{1.0f, 0.55f, 0.5f, 1};
constexpr Color kPlain{1, 1, 1, 1};

}  // namespace

void 山体发怒::OnFirstFrame() {
  Fun_显示按钮();
  Every(1.0, [this] { Fun_每秒(); });
}

void 山体发怒::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_暂停继续") Fun_暂停继续();
}

bool 山体发怒::是否暂停() const {
  return 全局().G_是否返回;
}

void 山体发怒::Fun_每秒() {
  Zdy_山体信息* site = 山体().Fun_当前山体();
  int id = 玩家().Date.当前山体ID;
  // A new site (or none left) has its own count: what the last one was doing ends quietly.
  if (id != 当前山体) {
    if (预警中 || 发怒剩余 > 0) Fun_平息(false);
    当前山体 = id;
  }
  if (!site || 全局().G_是否挖空) return;
  if (site->是否发怒) {
    发怒剩余 -= 1;
    if (发怒剩余 <= 0) {
      site->是否发怒 = false;
      site->已过时间 = 0;
      Fun_平息(true);
    }
    return;
  }
  site->已过时间 += 1;
  if (!预警中 && site->已过时间 >= site->发怒时间 - 山神发怒::kWarnSeconds) Fun_预警();
  if (site->已过时间 >= site->发怒时间) Fun_发怒(*site);
}

void 山体发怒::Fun_预警() {
  预警中 = true;
  Fun_飘字(kWarnText, "FF4A3A");
  Mod_单例模式<Mod_声音>::GetInstance().Fun_播放音效("山体发怒声音", false, nullptr);
  // The mountain trembles and reddens until the rage is over.
  抖动图 = ShownMountain();
  if (!抖动图) return;
  抖动图->color = kRed;
  Node& shaken = 抖动图->node();
  原位置 = shaken.rect.anchored_position.x;
  抖动 = engine().tweens().AnchorPosX(shaken, 原位置 + 5, 0.07).SetLoops(-1, LoopType::Yoyo);
}

void 山体发怒::Fun_发怒(Zdy_山体信息& site) {
  if (!预警中) Fun_预警();
  site.是否发怒 = true;
  发怒剩余 = 山神发怒::kRageSeconds;
  double now = engine().loop().Now();
  int most = 山神发怒::Fun_损失上限(now - engine().input().LastPressTime(), now - 上次无人损失,
                                    派遣().Fun_获取总矿车数量().convert_to<std::int64_t>());
  bool attended = now - engine().input().LastPressTime() < 山神发怒::kAwaySeconds;
  int lost = Fun_毁灭矿车(most);
  if (lost > 0 && !attended) 上次无人损失 = now;
  devlog::Info("山神发怒, 毁灭矿车{}辆", lost);
  Fun_飘字(lost > 0 ? fmt::format("山神发怒！{}辆正在挖矿的矿车粉身碎骨", lost) : "山神发怒！矿车都躲过了",
           lost > 0 ? "FF4A3A" : "FFE27A");
}

void 山体发怒::Fun_平息(bool announce) {
  预警中 = false;
  发怒剩余 = 0;
  抖动.Kill();
  if (抖动图) {
    抖动图->color = kPlain;
    抖动图->node().rect.anchored_position.x = 原位置;
    抖动图 = nullptr;
  }
  if (announce) Fun_飘字(kCalmText, "FFFFFF");
}

int 山体发怒::Fun_毁灭矿车(int most) {
  std::vector<矿车运行模板*> digging;
  for (const auto& [id, carts] : 派遣().Dict_显示矿车) {
    for (矿车运行模板* cart : carts) {
      // Digging now: in its dig and busy with it (a cart that stopped for want of a site is not).
      if (cart->当前状态() == "挖矿" && cart->是否在忙()) digging.push_back(cart);
    }
  }
  int lost = 0;
  for (矿车运行模板* cart : digging) {
    if (lost >= most) break;
    std::int32_t id = cart->矿车信息()->矿车ID;
    cart->Fun_回收();
    // Out of service as a sale takes carts: the fleet's count and totals follow, and a hidden cart of
    // the type, if there is one, takes the place on the road.
    派遣().Fun_出售矿车(id, 1);
    成就().Fun_增加进度(成就_死亡, 1);
    ++lost;
  }
  毁灭总数_ += lost;
  return lost;
}

void 山体发怒::Fun_暂停继续() {
  bool home = !是否暂停();
  std::vector<矿车运行模板*> carts;
  for (const auto& [id, list] : 派遣().Dict_显示矿车) carts.insert(carts.end(), list.begin(), list.end());
  for (矿车运行模板* cart : carts) home ? cart->Fun_全部返回() : cart->Fun_全部前进();
  // With no cart on the road the flag is still the player's choice: carts that come later obey it.
  全局().G_是否返回 = home;
  全局().G_是否移动 = true;
  Fun_显示按钮();
  Fun_飘字(home ? kHomeText : kOutText, "FFFFFF");
}

void 山体发怒::Fun_显示按钮() {
  bool held = 是否暂停();
  SetLabel("Button_暂停继续", held ? "继续" : "暂停");
  if (auto* icon = Fun_Get控件<Image>("Button_暂停继续", "图标")) {
    icon->sprite = held ? "Res/icon/go" : "Res/icon/pause";
  }
}

void 山体发怒::Fun_飘字(const std::string& text, const std::string& colour) {
  // From the mountain's foot, over its picture, where the player looks.
  Node* panel = node().parent();
  Node* at = panel ? panel->FindDescendant("飘字点") : nullptr;
  Mod_单例模式<Mod_飘字>::GetInstance().SetText(text, at ? at : &node(), colour, 30, true,
                                                枚举_飘字位置::centre);
}

Image* 山体发怒::ShownMountain() const {
  Node* panel = node().parent();
  if (!panel) return nullptr;
  for (const char* name : {"Image_山", "Image_星球"}) {
    Node* found = panel->FindDescendant(name);
    if (found && found->ActiveSelf()) return found->GetComponent<Image>();
  }
  return nullptr;
}

CARTLINE_PANEL(山体发怒);
