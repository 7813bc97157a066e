#pragma once
// Resources by path, the object pool and the scene loader.
//
// Mod_资源加载 loads templates (giving a new live instance) and text assets from the resource store, now
// or over frames. Mod_缓存池 keeps deactivated objects by key (their template path) so that widgets shown
// often are reused rather than loaded again. Mod_场景 switches scenes.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/node.h"

class Mod_资源加载 {
 public:
  // A new instance of the template at name (its creation hooks have run), or null.
  Node* Fun_同步加载(const std::string& name);
  std::optional<std::string> Fun_同步加载文本(const std::string& name);
  // The same on a later frame; the callback never runs within the call.
  void 异步加载(const std::string& name, std::function<void(Node*)> callback);
  void 异步加载文本(const std::string& name, std::function<void(std::optional<std::string>)> callback);
};

struct PoolData {
  Weak<Node> fatherObj;
  std::vector<Weak<Node>> poolList;  // oldest first

  void PushObj(Node* obj);
};

class Mod_缓存池 {
 public:
  // Takes the oldest waiting object of the bucket at once, or loads a new one; the caller parents it.
  void GetObj(const std::string& name, std::function<void(Node*)> callBack);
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
