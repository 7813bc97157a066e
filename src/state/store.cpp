/*
 * Gives the stores their one shared SaveSerializer and their file paths.
 */
#include "state/store.h"

#include "ui/mod_singleton.h"

namespace store {

SaveSerializer& Saves() {
  return Mod_单例模式<SaveSerializer>::GetInstance();
}
std::string PathFor(const std::string& key) {
  return Saves().FileFor(key).string();
}

}  // namespace store
