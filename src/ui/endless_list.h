#pragma once
// The recycling list: a long list of items in a vertically scrolling grid that keeps row objects only
// for the cells in view. Rows come from the pool by their template path and go back to it when they
// scroll out. Each row object carries a component K that implements Mod_列表方法<T>. Kept for the
// game's future use: every list of the game is short enough for RowList (ui/row_list.h) so far.
//
//   // The row's panel, on the root of its template: it shows one item and redraws from it.
//   class 成就行 : public Mod_ui基类, public Mod_列表方法<Zdy_成就信息> {
//    public:
//     void Fun_初始化(const Zdy_成就信息& info) override { SetText("Text_名称", info.成就名称); }
//     void Fun_刷新() override {}
//   };
//
//   Mod_无限列表<Zdy_成就信息, 成就行> list;
//   list.InitItemResName("UI/菜单页面/成就行");  // the row template's resource path
//   list.InitContentAndSVH(content);          // before InitInfos: the content still fills the viewport
//   list.InitItemSizeAndCol(640, 120, 1);
//   list.InitInfos(items);
//   list.CheckShowOrHide();                    // and again whenever the scroll view moves
//
// Rows are anchored at the content's top-left corner (anchors and pivot (0, 1) in their template): the
// cell of item i lies itemW × (i mod col) to the right and itemH × (i div col) down.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dev_log.h"
#include "platform/tree/node.h"
#include "ui/mod_singleton.h"
#include "ui/resources.h"

template <class T>
class Mod_列表方法 {
 public:
  virtual ~Mod_列表方法() = default;
  // Shows the item.
  virtual void Fun_初始化(const T& info) = 0;
  // Redraws from the item it shows.
  virtual void Fun_刷新() = 0;
};

template <class T, class K>
class Mod_无限列表 {
 public:
  Mod_无限列表() = default;
  // Rows that are still loading call back into this list: it stays where it was made.
  Mod_无限列表(const Mod_无限列表&) = delete;
  Mod_无限列表& operator=(const Mod_无限列表&) = delete;

  void InitItemResName(std::string name) { itemResName = std::move(name); }

  void InitContentAndSVH(Node* trans) {
    content = trans;
    viewPortH = trans ? static_cast<int>(trans->Size().y) : 0;
    devlog::Info("高{}", viewPortH);
  }

  void InitItemSizeAndCol(int w, int h, int col_) {
    itemW = w;
    itemH = h;
    col = col_ < 1 ? 1 : col_;
  }

  void InitInfos(std::vector<T> infos) {
    items = std::move(infos);
    Node* c = content.get();
    if (!c) return;
    // Whole rows, so the last, partly filled one is inside the content.
    int rows = (static_cast<int>(items.size()) + col - 1) / col;
    c->rect.size_delta = {0, static_cast<float>(rows * itemH)};
  }

  void CheckShowOrHide() {
    Node* c = content.get();
    if (!c || itemH <= 0) return;
    int count = static_cast<int>(items.size());
    float y = c->rect.anchored_position.y;
    int min = col * static_cast<int>(y / itemH);
    if (min < 0) min = 0;
    int max = col * static_cast<int>((y + viewPortH) / itemH) + col - 1;
    if (max > count - 1) max = count - 1;
    if (min != oldMinIndex || max != oldMaxIndex) {
      for (int i = oldMinIndex; i < min; ++i) Hide(i);
      for (int i = max + 1; i <= oldMaxIndex; ++i) Hide(i);
    }
    oldMinIndex = min;
    oldMaxIndex = max;
    for (int i = min; i <= max; ++i) {
      if (!nowShowItems.contains(i)) Show(i);
    }
  }

  // Rows still loading have nothing to redraw yet; they show their item when they arrive.
  void Fun_刷新可见格子() {
    for (auto& [index, obj] : nowShowItems) {
      if (Node* row = obj.get()) {
        if (K* k = row->GetComponent<K>()) k->Fun_刷新();
      }
    }
  }

  Weak<Node> content;
  int viewPortH = 0;
  // Item index → its row object for every index in view; an empty entry is a row still loading.
  std::map<int, Weak<Node>> nowShowItems;
  std::vector<T> items;
  int oldMinIndex = -1;
  int oldMaxIndex = -1;
  int itemW = 0;
  int itemH = 0;
  int col = 1;
  std::string itemResName;

 private:
  static Mod_缓存池& Pool() { return Mod_单例模式<Mod_缓存池>::GetInstance(); }

  void Hide(int i) {
    auto it = nowShowItems.find(i);
    if (it == nowShowItems.end()) return;
    if (Node* row = it->second.get()) Pool().PushObj(itemResName, row);
    nowShowItems.erase(it);
  }

  void Show(int i) {
    nowShowItems[i] = nullptr;
    std::weak_ptr<int> alive = life_;
    Pool().GetObj(
        itemResName,
        [this, alive, i, name = itemResName](Node* row) {
          // The list went while its row was loading.
          if (alive.expired() || !content) {
            Pool().PushObj(name, row);
            return;
          }
          Arrived(i, row);
        },
        content.get());
  }

  void Arrived(int i, Node* row) {
    row->SetParent(content.get());
    row->rect.local_scale = {1, 1};
    row->rect.anchored_position = {static_cast<float>(itemW * (i % col)),
                                   static_cast<float>(-itemH * (i / col))};
    row->SetSize({static_cast<float>(itemW), static_cast<float>(itemH)});
    if (i < static_cast<int>(items.size())) {
      if (K* k = row->GetComponent<K>()) {
        k->Fun_初始化(items[i]);
      } else {
        devlog::Error("{} has no row component", itemResName);
      }
    }
    // The index scrolled out while the row was loading (or another row already holds it): back unseen.
    auto it = nowShowItems.find(i);
    if (it == nowShowItems.end() || it->second) {
      Pool().PushObj(itemResName, row);
      return;
    }
    it->second = row;
  }

  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
