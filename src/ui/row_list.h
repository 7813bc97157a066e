#pragma once
// A list of pooled rows under a window's content object: one row per item of the list it is built
// from, taken from the pool (or loaded) by the row class's template, named "<template>_<id>", reset
// to scale 1 under the content, and kept in the items' order, whatever order they arrive in (pooled
// rows at once, loaded ones frames later). A rebuild gives every row back first, and a row still on
// its way from an earlier build goes back to the pool when it arrives; so does every row when the
// list is cleared (the window's OnDestroy).
//
//   RowList<升级矿车模板> rows{"Scroll View/Viewport/Content"};
//   void OnFirstFrame() override {
//     rows.Build(*this, 矿车().Date, [](升级矿车模板& row, std::int32_t, Zdy_矿车信息& type) {
//       row.Fun_初始化(type);
//     });
//   }
//   void OnDestroy() override { rows.Clear(); Mod_ui基类::OnDestroy(); }
//
// Row::kPath is the row template's name as the UI manager knows it ("菜单页面/升级矿车/升级矿车模板").
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dev_log.h"
#include "platform/tree/node.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"
#include "ui/panel_names.h"
#include "ui/resources.h"

template <class Row>
class RowList {
 public:
  explicit RowList(std::string contentPath) : contentPath_(std::move(contentPath)) {}

  // Binds a row that has just arrived, placed and named, to item `index` of the build.
  std::function<void(Row& row, size_t index)> init;
  // Adjusts a row once it is under the content and before init (a strip's fixed row size).
  std::function<void(Node& row)> place;
  // A row on its way back to the pool.
  std::function<void(Row& row)> recycle;

  // Gives back the rows there are and asks for one per id, for owner (nothing arrives once it has gone).
  void Build(Component& owner, const std::vector<std::int64_t>& ids) {
    Clear();
    const std::uint64_t build = ++build_;
    content_ = owner.node().FindBySuffix(contentPath_);
    if (!content_) {
      devlog::Warn("{} - 没有获取到这个控件", contentPath_);
      return;
    }
    for (size_t order = 0; order < ids.size(); ++order) {
      const std::int64_t id = ids[order];
      Pool().GetObj(
          PoolKey(), [this, order, id, build](Node* obj) { Arrived(obj, order, id, build); }, &owner);
    }
  }

  // One row per entry of a keyed catalogue (a std::map of records), in its order, the key as the row's
  // id: initRow(row, key, record) binds each row as it arrives. The records must outlive the rows.
  template <class Map, class InitRow>
  void Build(Component& owner, Map& items, InitRow initRow) {
    using Entry = std::pair<typename Map::key_type, typename Map::mapped_type*>;
    std::vector<std::int64_t> ids;
    std::vector<Entry> entries;
    for (auto& [key, record] : items) {
      ids.push_back(static_cast<std::int64_t>(key));
      entries.emplace_back(key, &record);
    }
    init = [entries = std::move(entries), initRow = std::move(initRow)](Row& row, size_t i) {
      initRow(row, entries[i].first, *entries[i].second);
    };
    Build(owner, ids);
  }

  // Every row back to the pool; rows still on their way follow when they arrive.
  void Clear() {
    ++build_;
    for (Weak<Node>& row : rows_) {
      if (Node* obj = row.get()) GiveBack(obj);
    }
    rows_.clear();
    order_.clear();
  }

  // The rows there are, in the items' order.
  std::vector<Row*> Rows() const {
    std::vector<Row*> out;
    for (const Weak<Node>& row : rows_) {
      if (Node* obj = row.get()) {
        if (Row* r = obj->GetComponent<Row>()) out.push_back(r);
      }
    }
    return out;
  }
  size_t size() const { return rows_.size(); }
  Node* content() const { return content_.get(); }

  // The pool's bucket of these rows: the row template's resource path.
  static std::string PoolKey() { return panel_names::ResourcePath(Row::kPath); }
  // "<template>_<id>".
  static std::string RowName(std::int64_t id) {
    const std::string_view path = Row::kPath;
    return std::string(path.substr(path.rfind('/') + 1)) + "_" + std::to_string(id);
  }

 private:
  static Mod_缓存池& Pool() { return Mod_单例模式<Mod_缓存池>::GetInstance(); }

  void GiveBack(Node* obj) {
    if (recycle) {
      if (Row* r = obj->GetComponent<Row>()) recycle(*r);
    }
    Pool().PushObj(PoolKey(), obj);
  }

  void Arrived(Node* obj, size_t order, std::int64_t id, std::uint64_t build) {
    Node* content = content_.get();
    if (build != build_ || !content) return GiveBack(obj);
    Row* row = obj->GetComponent<Row>();
    if (!row) {
      devlog::Error("{} - 没有获取到这个控件", RowName(id));
      obj->Destroy();
      return;
    }
    obj->SetParent(content);
    Mod_方法::Fun_UI缩放初始化(*obj);
    if (place) place(*obj);
    obj->set_name(RowName(id));
    obj->SetActive(true);
    const size_t at =
        static_cast<size_t>(std::upper_bound(order_.begin(), order_.end(), order) - order_.begin());
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), order);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), obj);
    obj->SetSiblingIndex(at);
    if (init) init(*row, order);
  }

  std::string contentPath_;
  Weak<Node> content_;
  std::vector<Weak<Node>> rows_;  // in the items' order
  std::vector<size_t> order_;     // the item position of each row of rows_
  std::uint64_t build_ = 0;       // rows of an earlier build go back to the pool when they arrive
};
