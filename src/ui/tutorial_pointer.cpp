#include "ui/tutorial_pointer.h"

#include "ui/mod_singleton.h"
#include "ui/resources.h"
#include "ui/ui_context.h"

namespace {

struct Step {
  float y, x;
};
// Two nudges: out to the lower left and back, twice, half a second each way.
constexpr Step kSteps[] = {{-39, -39}, {-30, 0}, {-39, -39}, {-30, 0}};
constexpr double kStepSeconds = 0.5;

}  // namespace

void Mod_新手引导::Fun_引导(Node* 父节点) {
  Weak<Node> parent(父节点);
  Mod_单例模式<Mod_缓存池>::GetInstance().GetObj(
      Path,
      [this, parent](Node* obj) {
        if (!parent) {
          Mod_单例模式<Mod_缓存池>::GetInstance().PushObj(Path, obj);
          return;
        }
        zz = obj;
        obj->SetParent(parent.get(), true);
        obj->rect.size_delta = {60, 60};
        obj->rect.anchored_position = {0, -30};
        auto& tweens = Engine().tweens();
        twe = tweens.MakeSequence(obj);
        for (const Step& step : kSteps) {
          twe.Append(tweens.AnchorPosY(*obj, step.y, kStepSeconds))
              .Join(tweens.AnchorPosX(*obj, step.x, kStepSeconds));
        }
        twe.OnComplete([this, obj] { GiveBack(obj); });
      },
      父节点);
}

void Mod_新手引导::Fun_关闭引导() {
  twe.Kill();
  if (Node* obj = zz.get()) GiveBack(obj);
}

void Mod_新手引导::GiveBack(Node* obj) {
  // Forgotten first: closing a pointer that already went back must not give it back a second time
  // (the pool would then hand the one object out twice).
  if (zz.get() == obj) zz = nullptr;
  Mod_单例模式<Mod_缓存池>::GetInstance().PushObj(Path, obj);
}
