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
