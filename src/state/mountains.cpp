/*
 * Holds the dig sites from load to save: loading builds a fresh table, filling gaps from NewSite,
 * and replaces Dict only once the whole table has been read. Digging then adds to a site's
 * big-integer total, and saving writes the totals as decimal text. The big integers are the
 * working values; the str fields are only their form in the file. A separate rule limits the carts
 * a rage destroys.
 */
#include "state/mountains.h"

#include <algorithm>
#include <limits>

#include "platform/dev_log.h"
#include "state/announce.h"
#include "state/player.h"
#include "state/store.h"
#include "state/table_json.h"
#include "ui/mod_methods.h"
#include "ui/mod_numbers.h"
#include "ui/mod_singleton.h"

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

CARTLINE_RECORD_JSON(Zdy_山体信息)

Date_山体信息::Date_山体信息() : List_山体名称(SiteNames()) {}

int 山神发怒::Fun_损失上限(double 距上次按下, double 距上次无人损失, std::int64_t 派遣总数) {
  // With the last press 30 seconds ago and 12 carts out, most is 3 but only 2 stand above the
  // spared ten, so the result is 2. With 700 seconds since the press and 4000 since the last
  // unattended loss, it is 1.
  int most = 距上次按下 < kAwaySeconds ? kMaxLoss : (距上次无人损失 >= kAwayGap ? 1 : 0);
  std::int64_t above = std::max<std::int64_t>(派遣总数 - kSpared, 0);
  return static_cast<int>(std::min<std::int64_t>(most, above));
}

namespace {

void RepairFloats(Zdy_山体信息& site) {
  std::string name = "山体信息." + std::to_string(site.ID);
  // A time that is not finite goes back to 600 here and to 0 below; a negative one becomes 0 in
  // both.
  store::FiniteWithin(name + ".发怒时间", site.发怒时间, 600.0f, 0.0f, std::numeric_limits<float>::max());
  store::FiniteWithin(name + ".已过时间", site.已过时间, 0.0f, 0.0f, std::numeric_limits<float>::max());
}

// The forty sites by index, each from the file when it is there and good, else as a new game has it:
// a table of any other size is brought back to forty, keeping every good site.
std::map<std::int32_t, Zdy_山体信息> SitesFromJson(const Json& value, const Date_山体信息& store) {
  auto saved = store::IndexTableFromJson<Zdy_山体信息>(value);
  std::map<std::int32_t, Zdy_山体信息> sites;
  for (std::int32_t k = 0; k < Date_山体信息::kSiteCount; ++k) {
    auto it = saved.find(k);
    if (it == saved.end()) {
      devlog::Warn("山体信息缺少第{}座山, 按新游戏补上", k);
      sites[k] = store.NewSite(k);
      continue;
    }
    // Moving the record out leaves its key in saved, and the loop over surplus rows below needs
    // only the keys.
    Zdy_山体信息 site = std::move(it->second);
    site.山体大小Ex = ParseBigInt(site.山体大小str);
    site.已挖取Ex = ParseBigInt(site.已挖取str);
    // The table key decides the ID, whatever the row says; RepairFloats puts it into its log
    // lines, so it is set first.
    site.ID = k;
    std::string name = "山体信息." + std::to_string(k);
    store::Repair(name + ".山体大小Ex", site.山体大小Ex, site.山体大小Ex > 0, store.NewSite(k).山体大小Ex);
    store::AtLeast(name + ".已挖取Ex", site.已挖取Ex, BigInt(0));
    RepairFloats(site);
    sites[k] = std::move(site);
  }
  for (const auto& [k, site] : saved) {
    if (k < 0 || k >= Date_山体信息::kSiteCount) devlog::Warn("山体信息多出的第{}座山已去掉", k);
  }
  return sites;
}

}  // namespace

void Date_山体信息::Fun_初始化() {
  path = store::PathFor(key);
  store::LoadFile(key, [this](const Json& value) { Dict = SitesFromJson(value, *this); },
                  {.defaults = [this] { Fun_数据初始化(); }, .error_line = "山体数据读取错误!"});
}

Zdy_山体信息 Date_山体信息::NewSite(std::int32_t k) const {
  // The multiplier grows by a step that itself grows by 100: 2, 2, 102, 302, 602, …
  BigInt m = 2 + 50 * BigInt(k) * (k - 1);
  Zdy_山体信息 site;
  site.ID = k;
  site.山体名称 = k < static_cast<std::int32_t>(List_山体名称.size()) ? List_山体名称[k] : std::string();
  // For k = 2 this is 30^5 × 102, or 2,478,600,000 times 一兆.
  site.山体大小Ex = Mod_数值::一兆 * boost::multiprecision::pow(BigInt(10 * k + 10), 5) * m;
  site.已挖取Ex = 0;
  return site;
}

Zdy_山体信息* Date_山体信息::Fun_山体(std::int32_t id) {
  // A player past the last site has ID 40 and gets null here. A pointer into Dict holds only until
  // the table is cleared or loaded again.
  if (id < 0 || id >= static_cast<std::int32_t>(List_山体名称.size())) return nullptr;
  auto it = Dict.find(id);
  return it == Dict.end() ? nullptr : &it->second;
}

Zdy_山体信息* Date_山体信息::Fun_当前山体() {
  return Fun_山体(Mod_单例模式<Date_玩家信息>::GetInstance().Date.当前山体ID);
}

void Date_山体信息::Fun_记入挖取(Zdy_山体信息& site, const BigInt& ore) {
  site.已挖取Ex += ore;
  Fun_通知山体更新();
}

void Date_山体信息::Fun_数据初始化() {
  Dict.clear();
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(List_山体名称.size()); ++k) {
    Zdy_山体信息 site = NewSite(k);
    devlog::Info("山体信息.山体大小{}", Mod_方法::Fun_大额数值处理(site.山体大小Ex));
    Dict[k] = std::move(site);
  }
}

void Date_山体信息::Fun_删除数据() {
  path = store::PathFor(key);
  store::Saves().Delete(key);
}

void Date_山体信息::Fun_存储数据() {
  store::SaveWithRetry([this] {
    // SaveWithRetry may run this twice, which does no harm: both texts are made anew from the big
    // integers each time.
    for (auto& [k, site] : Dict) {
      RepairFloats(site);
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
    // The str fields lag behind the digging until the next save, so the live totals are added
    // beside them.
    row["山体大小Ex"] = site.山体大小Ex.str();
    row["已挖取Ex"] = site.已挖取Ex.str();
  }
  return j;
}
