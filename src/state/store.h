#pragma once
// What every persisted store shares: its file in the save folder, reading its data with the serializer's
// backup and set-aside rules, the retry on saving, and the services a store talks to.
#include <string>

#include "platform/bigint.h"
#include "platform/event_bus.h"
#include "platform/save_serializer.h"

namespace store {

SaveSerializer& Saves();
EventBus& Bus();

// The save file for a key, as the stores keep it in their `path` field.
std::string PathFor(const std::string& key);

// Builds a JSON object field by field, in record order. A braced initialiser list costs several times
// as much, and the autosave serialises every record on the main thread.
class JsonFields {
 public:
  JsonFields() : json_(Json::value_t::object) {}
  template <class T>
  JsonFields& operator()(const char* name, const T& value) {
    json_.get_ref<Json::object_t&>().emplace_back(name, value);
    return *this;
  }
  Json Take() { return std::move(json_); }

 private:
  Json json_;
};

// Saves value as the one member of the store's file. (A document built by moving avoids the deep copy
// that a braced JSON initialiser makes of the whole table.)
inline void SaveValue(const std::string& key, Json value) {
  Json doc = Json::object();
  doc[key] = std::move(value);
  Saves().Save(key, doc);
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

// Reads a field when the file has it and keeps the record's value otherwise; a value of the wrong type
// throws, which the store treats as an unreadable file.
template <class T>
void Read(const Json& j, const char* name, T& field) {
  auto it = j.find(name);
  if (it != j.end()) it->get_to(field);
}

}  // namespace store
