#include "windows/sell_carts_window.h"

#include <algorithm>

#include "state/all_stores.h"
#include "ui/mod_methods.h"
#include "ui/resources.h"
#include "ui/ui_manager.h"
#include "windows/sell_carts_row.h"

CARTLINE_PANEL(出售矿车窗口);

namespace {

Mod_缓存池& Pool() {
  return Mod_单例模式<Mod_缓存池>::GetInstance();
}

}  // namespace

void 出售矿车窗口::OnCreate() {
  Mod_ui基类::OnCreate();
  父对象 = node().FindBySuffix("Viewport/Content");
  if (!父对象) devlog::Warn("{} - 没有获取到这个控件", "Viewport/Content");
  Listen(&出售矿车窗口::Fun_出售矿车初始化);
}

void 出售矿车窗口::OnFirstFrame() {
  Bus().Send<Event_出售矿车初始化>();
}

void 出售矿车窗口::OnDestroy() {
  Fun_更新();
  Mod_ui基类::OnDestroy();
}

void 出售矿车窗口::Fun_更新() {
  for (Weak<Node>& row : List_obj) {
    if (Node* obj = row.get()) Pool().PushObj(kRowPool, obj);
  }
  List_obj.clear();
  顺序_.clear();
}

void 出售矿车窗口::Fun_出售矿车初始化(Event_出售矿车初始化&) {
  Fun_更新();
  const std::uint64_t build = ++构建次数_;
  size_t order = 0;
  for (auto& [id, 信息] : 矿车().Date) {
    Zdy_矿车信息* type = &信息;
    Pool().GetObj(
        kRowPool, [this, type, order, build](Node* row) { Fun_放置(row, *type, order, build); }, this);
    ++order;
  }
}

void 出售矿车窗口::Fun_放置(Node* row, Zdy_矿车信息& 信息, size_t order, std::uint64_t build) {
  if (build != 构建次数_ || !父对象) {
    Pool().PushObj(kRowPool, row);
    return;
  }
  row->set_name(std::string(kRowName) + "_" + std::to_string(信息.矿车ID));
  row->SetParent(父对象);
  Mod_方法::Fun_UI缩放初始化(*row);
  if (auto* panel = row->GetComponent<矿车显示>()) panel->Fun_初始化(信息);
  row->SetActive(true);
  // Pooled rows come at once and loaded ones frames later: keep the catalogue's order all the same.
  size_t at = std::upper_bound(顺序_.begin(), 顺序_.end(), order) - 顺序_.begin();
  顺序_.insert(顺序_.begin() + at, order);
  List_obj.insert(List_obj.begin() + at, row);
  row->SetSiblingIndex(at);
}
