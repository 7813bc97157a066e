#pragma once
// Tables keyed by a small integer (site index, cart type, achievement index) travel through the save
// files as JSON objects keyed by the decimal index, so a file reads like the table it holds. Tables
// keyed by text (the redeem codes) are objects keyed by that text.
#include <charconv>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/saves/json_writer.h"
#include "platform/saves/save_serializer.h"
#include "state/store.h"

namespace store {

// "12" → 12; anything else (sign, spaces, junk, out of range) throws, so a damaged key reads as a
// damaged file rather than as some other index.
inline std::int32_t ParseIndex(const std::string& text) {
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw std::invalid_argument("not a table index: \"" + text + "\"");
  }
  return value;
}

template <class T>
Json IndexTableToJson(const std::map<std::int32_t, T>& table) {
  Json j = Json::object();
  // The map's keys are unique already: appending spares the search that j[key] makes for each row.
  auto& members = j.get_ref<Json::object_t&>();
  for (const auto& [index, record] : table) members.emplace_back(std::to_string(index), record);
  return j;
}

// A table keyed by index or by text, as a JSON object of its records in key order.
template <class Key, class T, class... Options>
void WriteTable(JsonWriter& out, const std::map<Key, T>& table, Options... options) {
  out.BeginObject();
  for (const auto& [key, record] : table) {
    if constexpr (std::is_integral_v<Key>) {
      char text[16];
      out.Key(std::string_view(text, std::to_chars(text, text + sizeof text, key).ptr - text));
    } else {
      out.Key(key);
    }
    WriteRecord(out, record, options...);
  }
  out.EndObject();
}

template <class T>
std::map<std::int32_t, T> IndexTableFromJson(const Json& j) {
  if (!j.is_object()) throw std::invalid_argument("a table must be a JSON object");
  std::map<std::int32_t, T> table;
  for (const auto& [text, value] : j.items()) table[ParseIndex(text)] = value.template get<T>();
  return table;
}

}  // namespace store
