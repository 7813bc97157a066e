#include "windows/cart_upgrade_window.h"

#include "state/all_stores.h"
#include "ui/mod_methods.h"
#include "ui/resources.h"
#include "ui/ui_manager.h"
#include "windows/cart_upgrade_row.h"

void 升级矿车窗口::OnCreate() {
  Mod_ui基类::OnCreate();
  父对象 = node().FindBySuffix("Scroll View/Viewport/Content");
  if (!父对象) devlog::Warn("{} - 没有获取到这个控件", "Scroll View/Viewport/Content");
}

void 升级矿车窗口::OnFirstFrame() {
  Fun_归还行();
  if (!父对象) return;
  auto& pool = Mod_单例模式<Mod_缓存池>::GetInstance();
  for (auto& [id, record] : 矿车().Date) {
    Zdy_矿车信息* 信息 = &record;
    pool.GetObj(
        升级矿车模板::kPath,
        [this, 信息](Node* row) {
          row->SetParent(父对象);
          Mod_方法::Fun_UI缩放初始化(*row);
          row->set_name(std::string(kRowName) + "_" + std::to_string(信息->矿车ID));
          if (auto* panel = row->GetComponent<升级矿车模板>()) panel->Fun_初始化(*信息);
          row->SetActive(true);
          List_Obj.emplace_back(row);
        },
        this);
  }
}

void 升级矿车窗口::OnDestroy() {
  Fun_归还行();
  Mod_ui基类::OnDestroy();
}

void 升级矿车窗口::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_停止升级") {
    全局().G_是否停止升级 = true;
  }
}

void 升级矿车窗口::Fun_归还行() {
  auto& pool = Mod_单例模式<Mod_缓存池>::GetInstance();
  for (auto& row : List_Obj) {
    if (row) pool.PushObj(升级矿车模板::kPath, row.get());
  }
  List_Obj.clear();
}

CARTLINE_PANEL(升级矿车窗口);
