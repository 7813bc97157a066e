#include "windows/achievements_window.h"

#include "state/all_stores.h"
#include "ui/mod_methods.h"
#include "ui/resources.h"
#include "ui/ui_manager.h"
#include "windows/achievement_row.h"

void 成就奖励窗口::OnCreate() {
  Mod_ui基类::OnCreate();
  父对象 = node().FindBySuffix("Scroll View/Viewport/Content");
  if (!父对象) devlog::Warn("{} - 没有获取到这个控件", "Scroll View/Viewport/Content");
}

void 成就奖励窗口::OnFirstFrame() {
  Fun_生成行();
  Every(kCheckSeconds, [this] { Fun_检测新的一天(); });
}

void 成就奖励窗口::OnDestroy() {
  Fun_归还行();
  Mod_ui基类::OnDestroy();
}

void 成就奖励窗口::Fun_生成行() {
  Fun_归还行();
  行的凌晨_ = 成就().下一个凌晨的时间;
  const std::uint64_t build = ++生成次数_;
  if (!父对象) return;
  auto& pool = Mod_单例模式<Mod_缓存池>::GetInstance();
  for (const auto& [index, record] : 成就().Date) {
    const std::int32_t 索引 = index;
    pool.GetObj(
        成就奖励模板::kPath,
        [this, 索引, build](Node* row) {
          if (build != 生成次数_) {
            Mod_单例模式<Mod_缓存池>::GetInstance().PushObj(成就奖励模板::kPath, row);
            return;
          }
          row->SetParent(父对象);
          Mod_方法::Fun_UI缩放初始化(*row);
          row->set_name(std::string(kRowName) + "_" + std::to_string(索引));
          if (auto* panel = row->GetComponent<成就奖励模板>()) panel->Fun_初始化(索引);
          row->SetActive(true);
          List_Obj.emplace_back(row);
        },
        this);
  }
}

void 成就奖励窗口::Fun_检测新的一天() {
  // The game checks the day every second too; whichever looks first makes the new set, once.
  成就().Fun_检查新的一天();
  if (成就().下一个凌晨的时间 != 行的凌晨_) Fun_生成行();
}

void 成就奖励窗口::Fun_归还行() {
  auto& pool = Mod_单例模式<Mod_缓存池>::GetInstance();
  for (auto& row : List_Obj) {
    if (row) pool.PushObj(成就奖励模板::kPath, row.get());
  }
  List_Obj.clear();
}

CARTLINE_PANEL(成就奖励窗口);
