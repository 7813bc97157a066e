#include "state/redeem.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/dev_log.h"
#include "state/store.h"
#include "state/table_json.h"

namespace {

constexpr const char* kCodesFile = "redeem_codes.json";

using CodeGroups = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The built-in codes: an object whose members are the reward keywords, in the order the groups are
// registered, each a list of codes. They are deployment data, so a build can change them without code.
std::optional<CodeGroups> ReadCodeGroups() {
  auto text = assets::ReadText(kCodesFile);
  if (!text) {
    devlog::Error("兑换码文件无法读取: {}", kCodesFile);
    return std::nullopt;
  }
  try {
    Json doc = Json::parse(*text);
    if (!doc.is_object()) throw std::invalid_argument("not a JSON object");
    CodeGroups groups;
    for (const auto& [keyword, codes] : doc.items()) {
      groups.emplace_back(keyword, codes.get<std::vector<std::string>>());
    }
    return groups;
  } catch (const std::exception& e) {
    devlog::Error("兑换码文件有误: {}: {}", kCodesFile, e.what());
    return std::nullopt;
  }
}

}  // namespace

template <store::RecordOf<Zdy_兑换信息> R, class F>
void RecordFields(R& r, F&& field) {
  field("关键字", r.关键字);
  field("是否使用", r.是否使用);
}

CARTLINE_RECORD_JSON(Zdy_兑换信息)

void Date_兑换信息::Fun_初始化() {
  path = store::PathFor(key);
  // An unreadable table is simply not taken over (the serializer has set the file aside); the built-in
  // codes below make a usable table either way.
  store::LoadFile(key, [this](const Json& value) { Dict = value.get<std::map<std::string, Zdy_兑换信息>>(); },
                  {.recompute = [this] { Fun_兑换码初始化(); }});
}

void Date_兑换信息::Fun_兑换码初始化() {
  auto groups = ReadCodeGroups();
  if (!groups) return;
  for (const auto& [keyword, codes] : *groups) Fun_兑换码处理(codes, keyword);
}

void Date_兑换信息::Fun_兑换码处理(const std::vector<std::string>& list, const std::string& 关键字) {
  // try_emplace leaves a saved entry alone: a used code stays used, whatever its keyword.
  for (const auto& code : list) Dict.try_emplace(code, Zdy_兑换信息{关键字, false});
}

void Date_兑换信息::Fun_存储数据() {
  store::SaveMember(key, 64 * Dict.size(), [this](JsonWriter& out) { store::WriteTable(out, Dict); });
}

void Date_兑换信息::Fun_删除数据() {
  path = store::PathFor(key);
  store::SaveWithRetry([this] { store::Saves().Delete(key); });
}

Json Date_兑换信息::StateJson() const {
  return Dict;
}
