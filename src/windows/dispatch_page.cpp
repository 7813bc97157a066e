#include "windows/dispatch_page.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>

#include "platform/widgets.h"
#include "state/all_stores.h"
#include "ui/feedback.h"
#include "ui/mod_methods.h"
#include "ui/resources.h"
#include "windows/dispatch_row.h"

namespace {

using feedback::Short;

Mod_缓存池& Pool() {
  return Mod_单例模式<Mod_缓存池>::GetInstance();
}

}  // namespace

void 派遣页面::OnCreate() {
  Mod_ui基类::OnCreate();
  Listen<Event_更新派遣数量>(&派遣页面::Fun_更新派遣数量);
  Listen<Event_派遣详情更新>(&派遣页面::Fun_派遣详情更新);
  父对象 = node().FindBySuffix("Viewport/Content");
  if (!父对象) devlog::Warn("Viewport/Content - 没有获取到这个控件");
  if (auto* strip = Fun_Get控件<ScrollView>("Scroll View")) {
    strip_ = strip;
    // Dragged or stepped, the arrows follow the row in view.
    strip->on_value_changed.push_back([this](Vec2) { Fun_更新箭头(); });
  }
}

void 派遣页面::OnFirstFrame() {
  玩家信息 = &玩家().Date;
  矿车信息 = &矿车().Date;
  Fun_初始化();
  Event_派遣详情更新 e;
  e.更新矿车总量 = true;
  e.更新销售总量 = true;
  Bus().Send(e);
}

void 派遣页面::OnDestroy() {
  // The rows outlive the page in the pool; forgetting their type keeps them from redrawing there.
  for (Weak<Node>& row : rows_) {
    Node* obj = row.get();
    if (!obj) continue;
    if (auto* r = obj->GetComponent<派遣模板>()) r->Fun_回收();
    Pool().PushObj(kRowPath, obj);
  }
  rows_.clear();
  Mod_ui基类::OnDestroy();
}

void 派遣页面::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_上一个") {
    Fun_显示行(Fun_当前行() - 1);
  } else if (btnName == "Button_下一个") {
    Fun_显示行(Fun_当前行() + 1);
  }
}

void 派遣页面::Fun_初始化() {
  if (!父对象 || !矿车信息) return;
  for (auto& [id, type] : *矿车信息) {
    Zdy_矿车信息* wanted = &type;
    Pool().GetObj(
        kRowPath, [this, wanted](Node* obj) { Fun_行到达(obj, *wanted); }, this);
  }
  // The rows need not be there yet: each one tells every row to refresh when it arrives.
  Bus().Send<Event_更新派遣数量>();
}

void 派遣页面::Fun_行到达(Node* obj, Zdy_矿车信息& type) {
  auto* row = obj->GetComponent<派遣模板>();
  if (!row || !父对象) {
    obj->Destroy();
    return;
  }
  // The strip's layout places the rows one after another in the order they arrive.
  obj->SetParent(父对象);
  Mod_方法::Fun_UI位置初始化(*obj);
  Mod_方法::Fun_UI缩放初始化(*obj);
  obj->SetSize({kRowWidth, kRowHeight});
  obj->set_name(std::string("派遣模板_") + std::to_string(type.矿车ID));
  rows_.emplace_back(obj);
  row->Fun_初始化(type);
  Fun_更新箭头();
}

std::vector<派遣模板*> 派遣页面::Rows() const {
  std::vector<派遣模板*> out;
  for (const Weak<Node>& row : rows_) {
    if (Node* obj = row.get()) {
      if (auto* r = obj->GetComponent<派遣模板>()) out.push_back(r);
    }
  }
  return out;
}

void 派遣页面::Fun_显示行(int index) {
  ScrollView* strip = strip_.get();
  if (!strip || rows_.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(rows_.size()) - 1);
  strip->SetScrollOffset({static_cast<float>(index) * kRowStep, 0});
  Fun_更新箭头();
}

int 派遣页面::Fun_当前行() const {
  ScrollView* strip = strip_.get();
  if (!strip) return 0;
  return static_cast<int>(std::lround(strip->ScrollOffset().x / kRowStep));
}

void 派遣页面::Fun_更新箭头() {
  int current = Fun_当前行();
  int last = static_cast<int>(rows_.size()) - 1;
  SetInteractable("Button_上一个", current > 0);
  SetInteractable("Button_下一个", current < last);
}

void 派遣页面::Fun_更新派遣数量(Event_更新派遣数量&) {
  SetText("Text_标题", fmt::format("矿车总量（{}/{}）", Short(派遣().Fun_获取总矿车数量()),
                                   Short(仓库().Date.最大可派遣)));
  Bus().Send<Event_更新数量>();
}

void 派遣页面::Fun_派遣详情更新(Event_派遣详情更新& e) {
  if (e.更新矿车总量) {
    SetText("Text_矿车总量", fmt::format("矿车装载总量：{}m³", Short(派遣().Fun_获取总装载量())));
    SetText("Text_矿车成本", fmt::format("矿车运费总和：{}￥", Short(派遣().Fun_获取运费())));
  }
  if (e.更新销售总量) {
    SetText("Text_出售效率",
            fmt::format("商人每{}秒出售总量：{}m³", Mod_方法::Fun_小数文本(商人().Date.出售时间),
                        Short(商人().Fun_获取总出售数量())));
  }
}

CARTLINE_PANEL(派遣页面);
