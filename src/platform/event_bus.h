#pragma once
// Typed, synchronous publish and subscribe. Handlers run on the caller's thread in the order in which
// they were registered; a handler is identified by its object and operation, so unregistering removes
// exactly that registration. Nested sends complete inside the handler that makes them.
//
// The game has one bus, Bus(). A handler whose object is a node's component (anything with a Life()
// token) is bound to that component's life: it is never called once the component is destroyed, even
// if nobody unregistered it, and a destroyed component cannot register. Components should prefer
// Component::Listen, which also unregisters on destruction.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class EventBus {
 public:
  // Registers obj->fn for records of type T. Registering the same pair twice keeps one registration.
  // True when this call made a new registration.
  template <class T, class C>
  bool Register(C* obj, void (C::*fn)(T&)) {
    auto handler = std::make_shared<Handler>();
    if constexpr (requires { obj->Life(); }) {
      auto life = obj->Life();
      if (!life) return false;  // destroyed
      handler->guarded = true;
      handler->life = life;
    }
    Key key = MakeKey(obj, fn);
    auto& list = handlers_[typeid(T)];
    // Registrations of objects that went are dropped first: a new object may have the old address.
    std::erase_if(list, [](const auto& h) { return !h->Live(); });
    for (auto& h : list) {
      if (h->key == key) return false;
    }
    handler->key = key;
    handler->call = [obj, fn](void* record) { (obj->*fn)(*static_cast<T*>(record)); };
    list.push_back(std::move(handler));
    return true;
  }

  template <class T, class C>
  void Unregister(C* obj, void (C::*fn)(T&)) {
    auto it = handlers_.find(typeid(T));
    if (it == handlers_.end()) return;
    Key key = MakeKey(obj, fn);
    auto& list = it->second;
    for (auto& h : list) {
      if (h->alive && h->key == key) h->alive = false;  // a send in progress skips it from now on
    }
    std::erase_if(list, [](const auto& h) { return !h->Live(); });
  }

  // Sends a record to every handler registered for T at this moment.
  template <class T>
  void Send(T& record) {
    auto it = handlers_.find(typeid(T));
    if (it == handlers_.end() || it->second.empty()) return;
    auto snapshot = it->second;  // handlers may (un)register while we deliver
    for (auto& h : snapshot) {
      if (h->Live()) h->call(&record);
    }
  }

  // Sends a default record of T; the record is made only when somebody listens.
  template <class T>
  void Send() {
    if (HandlerCount<T>() == 0) return;
    T record;
    Send(record);
  }

  // Live registrations for T.
  template <class T>
  size_t HandlerCount() const {
    auto it = handlers_.find(typeid(T));
    return it == handlers_.end() ? 0 : LiveIn(it->second);
  }

  // Live registrations of every record type (the debug counts read it).
  size_t TotalCount() const {
    size_t n = 0;
    for (const auto& [type, list] : handlers_) n += LiveIn(list);
    return n;
  }

  void Clear() {
    for (auto& [type, list] : handlers_) {
      for (auto& h : list) h->alive = false;  // a send in progress stops here too
    }
    handlers_.clear();
  }

 private:
  struct Key {
    const void* object = nullptr;
    std::vector<unsigned char> operation;  // the bytes of the member pointer
    bool operator==(const Key&) const = default;
  };
  struct Handler {
    Key key;
    bool alive = true;
    bool guarded = false;  // bound to a component's life
    std::weak_ptr<void> life;
    std::function<void(void*)> call;
    bool Live() const { return alive && (!guarded || !life.expired()); }
  };

  static size_t LiveIn(const std::vector<std::shared_ptr<Handler>>& list) {
    return std::count_if(list.begin(), list.end(), [](const auto& h) { return h->Live(); });
  }

  template <class C, class F>
  static Key MakeKey(C* obj, F fn) {
    Key key;
    key.object = obj;
    key.operation.resize(sizeof(fn));
    std::memcpy(key.operation.data(), &fn, sizeof(fn));
    return key;
  }

  std::unordered_map<std::type_index, std::vector<std::shared_ptr<Handler>>> handlers_;
};

// The game's one event bus.
EventBus& Bus();
