/*
 * Passes template and text requests to the engine, lends out pooled objects and switches scenes.
 * GetObj looks in the bucket of its key before it turns to the loader, and PushObj parks objects
 * under a "Pool" root for the next request. The pool holds weak references only, so an entry can
 * turn null while it waits.
 */
#include "ui/resources.h"

#include "platform/dev_log.h"
#include "ui/mod_singleton.h"
#include "ui/ui_context.h"

Node* Mod_资源加载::Fun_同步加载(const std::string& name) {
  return Engine().Instantiate(name);
}

std::optional<std::string> Mod_资源加载::Fun_同步加载文本(const std::string& name) {
  return Engine().LoadText(name);
}

void Mod_资源加载::异步加载(const std::string& name, std::function<void(Node*)> callback, Owner owner) {
  Engine().InstantiateAsync(name, std::move(callback), owner);
}

void Mod_资源加载::异步加载文本(const std::string& name,
                                std::function<void(std::optional<std::string>)> callback, Owner owner) {
  Engine().LoadTextAsync(name, std::move(callback), owner);
}

void PoolData::PushObj(Node* obj) {
  obj->SetActive(false);
  poolList.emplace_back(obj);
  obj->SetParent(fatherObj.get());
  // Last, so that work its disable hooks started goes too.
  Engine().CancelSubtree(*obj);
}

void Mod_缓存池::GetObj(const std::string& name, std::function<void(Node*)> callBack, Owner owner) {
  // A waiting object stays where it is for the next asker.
  if (Engine().OwnerGone(owner)) return;
  auto it = poolDic.find(name);
  if (it != poolDic.end()) {
    auto& list = it->second.poolList;
    // Objects that went with their scene are forgotten on the way.
    while (!list.empty() && !list.front()) list.erase(list.begin());
    if (!list.empty()) {
      // A reused object reaches callBack within this call, a loaded one on a later frame. It also
      // keeps the placement and scale of its last use, since the resets below are for new objects.
      Node* obj = list.front().get();
      list.erase(list.begin());
      obj->SetActive(true);
      obj->SetParent(nullptr);
      callBack(obj);
      return;
    }
  }
  Mod_单例模式<Mod_资源加载>::GetInstance().异步加载(
      name,
      [name, callBack = std::move(callBack)](Node* obj) {
        // A failed load ends here without running callBack.
        if (!obj) return;
        obj->set_name(name);
        obj->SetLocalPosition({0, 0});
        obj->rect.local_scale = {1, 1};
        obj->rect.SetOffsetMin({0, 0});
        obj->rect.SetOffsetMax({0, 0});
        callBack(obj);
      },
      owner);
}

void Mod_缓存池::PushObj(const std::string& name, Node* obj) {
  if (!obj || obj->IsDestroyed()) return;
  if (!poolObj) poolObj = Engine().CreateRoot("Pool");
  auto it = poolDic.find(name);
  // When the parking node has gone, the whole bucket is replaced, its old waiting list included.
  if (it == poolDic.end() || !it->second.fatherObj) {
    PoolData bucket;
    bucket.fatherObj = poolObj->AddChild(obj->name());
    it = poolDic.insert_or_assign(name, std::move(bucket)).first;
  }
  // Giving the same object back twice would hand it out twice later.
  for (auto& waiting : it->second.poolList) {
    if (waiting.get() == obj) return;
  }
  it->second.PushObj(obj);
}

void Mod_缓存池::Clear() {
  poolDic.clear();
  poolObj = nullptr;
}

void Mod_场景::LoadScene(const std::string& name, std::function<void()> fun) {
  // The old objects go before the template is built, so this cannot destroy the new scene's own.
  Engine().DestroySceneRoots();
  std::string path = "Scenes/" + name;
  if (Engine().templates().Exists(path)) Engine().Instantiate(path);
  devlog::Info("场景: {}", name);
  if (fun) fun();
}

void Mod_场景::LoadSceneAsyn(const std::string& name, std::function<void()> fun) {
  progress_ = 0;
  Mod_单例模式<FrameLoop>::GetInstance().After(this, 0, [this, name, fun = std::move(fun)] {
    // LoadScene gets no callback here, so that fun runs once and already reads a progress of 1.
    LoadScene(name, nullptr);
    progress_ = 1;
    if (fun) fun();
  });
}
