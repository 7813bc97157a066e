#pragma once
// The plain, lazily made single instance under every store and manager: the first request makes it.
// The game makes them all on the main thread during start-up, so there is no locking.
#include <memory>

template <class T>
class Mod_单例模式 {
 public:
  static T& GetInstance() {
    if (!instance) instance = std::make_unique<T>();
    return *instance;
  }
  static bool Exists() { return instance != nullptr; }
  // Drops the instance so that the next request makes a fresh one (tests start each case anew).
  static void ResetInstance() { instance.reset(); }

 private:
  static inline std::unique_ptr<T> instance;
};
