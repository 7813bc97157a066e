#pragma once
// What every persisted store shares: its file in the save folder, reading its data with the serializer's
// backup and set-aside rules, the retry on saving, and the services a store talks to.
#include <concepts>
#include <string>
#include <type_traits>

#include "platform/bigint.h"
#include "platform/event_bus.h"
#include "platform/json_writer.h"
#include "platform/save_serializer.h"

namespace store {

SaveSerializer& Saves();
EventBus& Bus();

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

// Reads a field when the file has it and keeps the record's value otherwise; a value of the wrong type
// throws, which the store treats as an unreadable file.
template <class T>
void Read(const Json& j, const char* name, T& field) {
  auto it = j.find(name);
  if (it == j.end()) return;
  if constexpr (std::is_same_v<T, BigInt>) {
    field = ParseBigInt(it->get_ref<const std::string&>());
  } else {
    it->get_to(field);
  }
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
  RecordFields(record, FromDom{j});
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
