#include "state/mountains.h"

#include "platform/dev_log.h"
#include "state/store.h"
#include "state/table_json.h"
#include "ui/mod_methods.h"
#include "ui/mod_numbers.h"

namespace {

// Ten mountain ranges, the same ten as "Ex" sites, the planets with Pluto and the Sun, and those again.
std::vector<std::string> SiteNames() {
  const std::vector<std::string> ranges = {"大高加索山脉",   "祁连山脉",    "天山山脉", "兴都库什山脉",
                                           "念青唐古拉山脉", "冈底斯山脉",  "昆仑山脉", "唐古拉山脉",
                                           "喀喇昆仑山脉",   "喜马拉雅山脉"};
  const std::vector<std::string> bodies = {"水星", "金星",   "地球",   "火星",   "木星",
                                           "土星", "天王星", "海王星", "冥王星", "太阳"};
  std::vector<std::string> names;
  for (const auto* group : {&ranges, &bodies}) {
    for (const auto& n : *group) names.push_back(n);
    for (const auto& n : *group) names.push_back(n + "Ex");
  }
  return names;
}

}  // namespace

template <store::RecordOf<Zdy_山体信息> R, class F>
void RecordFields(R& r, F&& field) {
  field("ID", r.ID);
  field("发怒时间", r.发怒时间);
  field("山体名称", r.山体名称);
  field("是否发怒", r.是否发怒);
  field("已过时间", r.已过时间);
  field("山体大小str", r.山体大小str);
  field("已挖取str", r.已挖取str);
}

void to_json(Json& j, const Zdy_山体信息& r) {
  j = store::RecordToJson(r);
}

void from_json(const Json& j, Zdy_山体信息& r) {
  store::RecordFromJson(j, r);
}

Date_山体信息::Date_山体信息() : List_山体名称(SiteNames()) {}

void Date_山体信息::Fun_初始化() {
  path = store::PathFor(key);
  auto result = store::Saves().Load(key, key, [this](const Json& value) {
    auto table = store::IndexTableFromJson<Zdy_山体信息>(value);
    // The sites run 0, 1, … without gaps; a table with a hole is as broken as a bad mirror.
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(table.size()); ++k) {
      Zdy_山体信息& site = table.at(k);
      site.山体大小Ex = ParseBigInt(site.山体大小str);
      site.已挖取Ex = ParseBigInt(site.已挖取str);
    }
    Dict = std::move(table);
  });
  if (result.outcome == SaveSerializer::Outcome::Absent) {
    Fun_数据初始化();
  } else if (result.outcome == SaveSerializer::Outcome::Failed) {
    Fun_数据初始化();
    devlog::Error("山体数据读取错误!");
  }
}

void Date_山体信息::Fun_数据初始化() {
  Dict.clear();
  // The multiplier grows by a step that itself grows by 100: 2, 2, 102, 302, 602, …
  BigInt m = 2;
  BigInt b = 0;
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(List_山体名称.size()); ++k) {
    Zdy_山体信息 site;
    site.ID = k;
    site.山体名称 = List_山体名称[k];
    site.山体大小Ex = Mod_数值::一兆 * boost::multiprecision::pow(BigInt(10 * k + 10), 5) * m;
    site.已挖取Ex = 0;
    devlog::Info("山体信息.山体大小{}", Mod_方法::Fun_大额数值处理(site.山体大小Ex));
    Dict[k] = std::move(site);
    m += b;
    b += 100;
  }
}

void Date_山体信息::Fun_删除数据() {
  path = store::PathFor(key);
  store::Saves().Delete(key);
}

void Date_山体信息::Fun_存储数据() {
  store::SaveWithRetry([this] {
    for (auto& [k, site] : Dict) {
      site.山体大小str = site.山体大小Ex.str();
      site.已挖取str = site.已挖取Ex.str();
    }
    store::SaveMember(key, 192 * Dict.size(), [this](JsonWriter& out) { store::WriteTable(out, Dict); });
  });
}

Json Date_山体信息::StateJson() const {
  Json j = store::IndexTableToJson(Dict);
  for (const auto& [k, site] : Dict) {
    Json& row = j[std::to_string(k)];
    row["山体大小Ex"] = site.山体大小Ex.str();
    row["已挖取Ex"] = site.已挖取Ex.str();
  }
  return j;
}
