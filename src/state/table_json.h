#pragma once
// Tables keyed by a small integer (site index, cart type, achievement index) travel through the save
// files as JSON objects keyed by the decimal index, so a file reads like the table it holds.
#include <charconv>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/save_serializer.h"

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
  for (const auto& [index, record] : table) j[std::to_string(index)] = record;
  return j;
}

template <class T>
std::map<std::int32_t, T> IndexTableFromJson(const Json& j) {
  if (!j.is_object()) throw std::invalid_argument("a table must be a JSON object");
  std::map<std::int32_t, T> table;
  for (const auto& [text, value] : j.items()) table[ParseIndex(text)] = value.template get<T>();
  return table;
}

}  // namespace store
