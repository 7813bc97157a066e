#pragma once
// What every persisted store shares: its file in the save folder, reading its data with the serializer's
// backup and set-aside rules, the retry on saving, and the services a store talks to.
//
// How every store reads its file, one rule for all (store::LoadFile below carries it out):
//  1. A file is taken whole or not at all. It is read into a fresh record or table: a field the file
//     lacks keeps the record's new-game value (files of older builds rely on that), a field the game
//     does not know is passed over. Only when every field, mirror and row has been read does the
//     result replace the store's data, so no record is ever half from a damaged file.
//  2. A file that cannot be read (no JSON, the wrong shape, a mirror that is no number) is set aside
//     as "<file>.corrupt-<time>" and the backup is read in its place. Only when the backup fails too
//     does the store fall back: to its new-game defaults, or what its own table row says (the redeem
//     codes keep what they hold, the fleet starts empty), and its read-error line goes to the log.
//  3. A value out of its range (a level below 1, a float no number, 1e30 for a 32-bit count) is
//     damage too. The range checks (Repair, AtLeast, Within, and Read for numbers a field cannot hold)
//     run while the file is read and tell the serializer. When the backup reads without any repair,
//     the backup is taken and the file set aside; otherwise the values are put right one by one, each
//     logged, and the file stays. A repair therefore never writes over a sound backup.
//  4. The values that follow from levels (capacity, cart limit, loads and freight) are recomputed after
//     every load, from a file or from defaults.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/bigint.h"
#include "platform/dev_log.h"
#include "platform/event_bus.h"
#include "platform/saves/json_writer.h"
#include "platform/saves/save_serializer.h"

namespace store {

SaveSerializer& Saves();
// The game's one event bus, which the platform keeps so that components can listen on it.
using ::Bus;

// The save file for a key, as the stores keep it in their `path` field.
std::string PathFor(const std::string& key);

// A record's fields are listed once, in file order, by a function beside the record's to_json:
//
//   template <store::RecordOf<Zdy_X> R, class F>
//   void RecordFields(R& r, F&& field) { field("名", r.名); field("数", r.数); }
//
// R is the record or the const record, so the same list writes the save file (ToText), builds the JSON
// document of to_json (ToDom) and reads the file back (FromDom). A big integer in the list travels as
// its decimal text.
template <class R, class Record>
concept RecordOf = std::same_as<std::remove_const_t<R>, Record>;

namespace detail {

inline std::string Show(const BigInt& value) {
  return value.str();
}
template <class T>
std::string Show(const T& value) {
  if constexpr (std::is_floating_point_v<T>) {
    return Json(static_cast<double>(value)).dump();  // "null" for a value that is no number
  } else {
    return std::to_string(value);
  }
}

// The integer a JSON number stands for, when T holds it: a whole number in T's range, or a float whose
// whole part is. Converting anything else would be undefined (1e30 into 64 bits).
template <class T>
bool IntegerFrom(const Json& j, T& out) {
  using Limits = std::numeric_limits<T>;
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(Limits::max())) return false;
    out = static_cast<T>(v);
    return true;
  }
  if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(Limits::min()) || v > static_cast<std::int64_t>(Limits::max())) {
      return false;
    }
    out = static_cast<T>(v);
    return true;
  }
  // Both bounds are exact in a double: −2^(b−1) and 2^(b−1), the first whole number beyond the range.
  double v = std::trunc(j.get<double>());
  if (!(v >= static_cast<double>(Limits::min()) && v < -static_cast<double>(Limits::min()))) return false;
  out = static_cast<T>(v);
  return true;
}

template <class T>
void OutOfRange(const char* name, const Json& saved, const T& kept) {
  devlog::Warn("存档数值超出范围: {} = {}, 保留 {}", name, saved.dump(), Show(kept));
  Saves().NoteRepair();
}

}  // namespace detail

// Reads a field when the file has it and keeps the record's value otherwise; a value of the wrong type
// throws, which the store treats as an unreadable file. A number the field cannot hold (1e30 for a
// 32-bit level, 1e300 for a float, the null an overflowed float used to be written as) keeps the
// record's value too, which is the new game's: the rest of the file is good.
template <class T>
void Read(const Json& j, const char* name, T& field) {
  auto it = j.find(name);
  if (it == j.end()) return;
  if constexpr (std::is_same_v<T, BigInt>) {
    field = ParseBigInt(it->get_ref<const std::string&>());
  } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    if (!it->is_number()) {
      it->get_to(field);  // a boolean reads as 0 or 1; other types throw
    } else if (!detail::IntegerFrom(*it, field)) {
      detail::OutOfRange(name, *it, field);
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    double v = it->is_null() ? std::numeric_limits<double>::infinity() : it->get<double>();
    // A float takes every double below 2^128 − 2^103: those round to FLT_MAX at most.
    bool fits = std::isfinite(v) && (!std::is_same_v<T, float> || std::fabs(v) < 0x1.ffffffp+127);
    if (fits) {
      field = static_cast<T>(v);
    } else {
      detail::OutOfRange(name, *it, field);
    }
  } else {
    it->get_to(field);
  }
}

// The range rules of the repair that follows every load: each puts a value the game cannot use back to
// one it can, and says so in the developer log. `field` names the record and the field.
template <class T>
void Repair(const std::string& field, T& value, bool good, const T& replacement) {
  if (good) return;
  devlog::Warn("存档数值不合理: {} = {}, 改为 {}", field, detail::Show(value), detail::Show(replacement));
  value = replacement;
  Saves().NoteRepair();
}
template <class T>
void AtLeast(const std::string& field, T& value, const T& lowest) {
  Repair(field, value, !(value < lowest), lowest);
}
template <class T>
void Within(const std::string& field, T& value, const T& lowest, const T& highest) {
  AtLeast(field, value, lowest);
  Repair(field, value, !(highest < value), highest);
}
// A float that is no number or infinite goes back to `fallback`; a finite one is kept within the range.
template <class T>
void FiniteWithin(const std::string& field, T& value, T fallback, T lowest, T highest) {
  Repair(field, value, std::isfinite(value), fallback);
  Within(field, value, lowest, highest);
}

// The names in the lists are JsonNames: literals checked at compile time to need no escaping.
struct ToText {
  JsonWriter& out;
  template <class T>
  void operator()(JsonName name, const T& value) const {
    out.Member(name, value);
  }
};

struct ToDom {
  Json::object_t& out;
  template <class T>
  void operator()(JsonName name, const T& value) const {
    if constexpr (std::is_same_v<T, BigInt>) {
      out.emplace_back(name.c_str(), value.str());
    } else {
      out.emplace_back(name.c_str(), value);
    }
  }
};

struct FromDom {
  const Json& in;
  template <class T>
  void operator()(JsonName name, T& field) const {
    Read(in, name.c_str(), field);
  }
};

// The record as one JSON object of its listed fields. (RecordFields is found beside the record.)
template <class R, class... Options>
void WriteRecord(JsonWriter& out, const R& record, Options... options) {
  out.BeginObject();
  RecordFields(record, ToText{out}, options...);
  out.EndObject();
}

template <class R, class... Options>
Json RecordToJson(const R& record, Options... options) {
  Json j(Json::value_t::object);
  RecordFields(record, ToDom{j.get_ref<Json::object_t&>()}, options...);
  return j;
}

template <class R>
void RecordFromJson(const Json& j, R& record) {
  if (!j.is_object()) throw std::invalid_argument("a record must be a JSON object");
  RecordFields(record, FromDom{j});
}

// The to_json / from_json pair through which nlohmann::json converts a record, written once beside its
// RecordFields: CARTLINE_RECORD_JSON(Zdy_X) in the record's .cpp, after the list.
#define CARTLINE_RECORD_JSON(Record)                                 \
  void to_json(Json& j, const Record& r) { j = store::RecordToJson(r); } \
  void from_json(const Json& j, Record& r) { store::RecordFromJson(j, r); }

// A big integer from its decimal mirror in the saved record. A mirror the file lacks keeps the big
// integer's new-game value (rule 1 at the top); one it has must be a number, or the file is unreadable.
inline void ReadMirror(const Json& saved, const char* name, BigInt& value) {
  auto it = saved.find(name);
  if (it != saved.end()) value = ParseBigInt(it->get_ref<const std::string&>());
}

// What a store does around reading its file, by the rule at the top.
struct LoadSteps {
  std::function<void()> defaults = {};    // a new game: the file is not there
  std::function<void()> on_failure = {};  // neither the file nor its backup can be read (empty: defaults)
  const char* error_line = nullptr;       // logged after the reason when that happens; nullptr: silent
  std::function<void()> recompute = {};   // after every load, from a file or from defaults
};

// Reads the store's file under its key: `read` gets the saved value, builds the store's data from it
// into a fresh record or table, runs the range checks on it and only then puts it in place; it throws
// when the value has the wrong shape.
template <class ReadValue>
SaveSerializer::Outcome LoadFile(const std::string& key, ReadValue&& read, const LoadSteps& steps) {
  auto result = Saves().Load(key, key, std::forward<ReadValue>(read));
  if (result.outcome == SaveSerializer::Outcome::Absent && steps.defaults) steps.defaults();
  if (result.outcome == SaveSerializer::Outcome::Failed) {
    if (const auto& fallback = steps.on_failure ? steps.on_failure : steps.defaults) fallback();
    if (steps.error_line) {
      devlog::Error("{}", result.error);
      devlog::Error("{}", steps.error_line);
    }
  }
  if (steps.recompute) steps.recompute();
  return result.outcome;
}

// Saves the file `{"<key>": value}`, where writeValue puts the value into the writer; sizeHint is about
// the length of the text, so that it is allocated once.
template <class WriteValue>
void SaveMember(const std::string& key, std::size_t sizeHint, WriteValue&& writeValue) {
  JsonWriter out(sizeHint + key.size() + 8);
  out.BeginObject();
  out.Key(key);
  writeValue(out);
  out.EndObject();
  Saves().SaveText(key, out.Take());
}

// Saves a single record as its store's file.
template <class R>
void SaveRecord(const std::string& key, const R& record) {
  SaveMember(key, 512, [&](JsonWriter& out) { WriteRecord(out, record); });
}

// Saves once; on a failure saves once more and then reports the first failure.
template <class Fn>
void SaveWithRetry(Fn&& save) {
  try {
    save();
  } catch (...) {
    auto first = std::current_exception();
    try {
      save();
    } catch (...) {
    }
    std::rethrow_exception(first);
  }
}

}  // namespace store
