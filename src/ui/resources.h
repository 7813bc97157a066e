#pragma once
// Resources by path, the object pool and the scene loader.
//
// Mod_资源加载 loads templates (giving a new live instance) and text assets from the resource store, now
// or over frames. Mod_缓存池 keeps deactivated objects by key (their template path) so that widgets shown
// often are reused rather than loaded again. Mod_场景 switches scenes.
//
// Every request over frames names its owner (the node or component that asked, or null for the game's
// own): when the owner is destroyed before the answer, the answer is dropped, and nothing is made for
// it, so a window that asks for rows and closes in the same frame leaves no stray objects behind. An
// object given back to the pool stops everything it and its subtree were doing (timers, delayed calls,
// per-frame callbacks, tweens, loads), so a reused row starts clean; its event listeners stay.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/tree/node.h"

class Mod_资源加载 {
 public:
  // A new instance of the template at name (its creation hooks have run), or null.
  Node* Fun_同步加载(const std::string& name);
  std::optional<std::string> Fun_同步加载文本(const std::string& name);
  // The same on a later frame; the callback never runs within the call, nor once the owner has gone.
  void 异步加载(const std::string& name, std::function<void(Node*)> callback, Owner owner = nullptr);
  void 异步加载文本(const std::string& name, std::function<void(std::optional<std::string>)> callback,
                    Owner owner);
};

struct PoolData {
  Weak<Node> fatherObj;
  std::vector<Weak<Node>> poolList;  // oldest first

  // Deactivates obj, stops its subtree's owned work, and parks it under fatherObj.
  void PushObj(Node* obj);
};

class Mod_缓存池 {
 public:
  // Takes the oldest waiting object of the bucket at once, or loads a new one; the caller parents it.
  // For an owner that has gone nothing is taken or made, and callBack never runs.
  void GetObj(const std::string& name, std::function<void(Node*)> callBack, Owner owner);
  void PushObj(const std::string& name, Node* obj);
  void Clear();

  std::map<std::string, PoolData> poolDic;
  Weak<Node> poolObj;
};

class Mod_场景 {
 public:
  // Destroys the current scene's objects (the canvas and what is marked to survive stay), builds the
  // scene's template "Scenes/<name>" when there is one, then calls fun.
  void LoadScene(const std::string& name, std::function<void()> fun = nullptr);
  // The same over frames; progress (0 to 1) can be read while it runs.
  void LoadSceneAsyn(const std::string& name, std::function<void()> fun);
  float progress() const { return progress_; }

 private:
  float progress_ = 1;
};
