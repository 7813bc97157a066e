/*
 * Loads, checks and saves the two volumes, passing them through RepairVolumes both before a file's
 * values reach Date and before Date is written.
 */
#include "state/settings.h"

#include "platform/dev_log.h"
#include "state/store.h"

template <store::RecordOf<Zdy_设置信息> R, class F>
void RecordFields(R& r, F&& field) {
  field("背景声音大小", r.背景声音大小);
  field("音效声音大小", r.音效声音大小);
}

CARTLINE_RECORD_JSON(Zdy_设置信息)

namespace {

void RepairVolumes(Zdy_设置信息& r) {
  // A volume that is not finite returns to its new-game value, here 0.3, while a finite 1.7
  // becomes 1 and -0.2 becomes 0.
  store::FiniteWithin("设置信息.背景声音大小", r.背景声音大小, Zdy_设置信息{}.背景声音大小, 0.0f, 1.0f);
  store::FiniteWithin("设置信息.音效声音大小", r.音效声音大小, Zdy_设置信息{}.音效声音大小, 0.0f, 1.0f);
}

}  // namespace

void Date_设置信息::Fun_初始化() {
  path = store::PathFor(key);
  store::LoadFile(key,
                  [this](const Json& value) {
                    auto loaded = value.get<Zdy_设置信息>();
                    RepairVolumes(loaded);
                    Date = loaded;
                  },
                  {.defaults = [this] { Date = Zdy_设置信息{}; }, .error_line = "设置数据读取错误!"});
}

void Date_设置信息::Fun_删除数据() {
  path = store::PathFor(key);
  store::Saves().Delete(key);
}

void Date_设置信息::Fun_存储数据() {
  store::SaveWithRetry([this] {
    RepairVolumes(Date);
    store::SaveRecord(key, Date);
  });
}
