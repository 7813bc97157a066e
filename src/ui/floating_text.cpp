#include "ui/floating_text.h"

#include "platform/dev_log.h"
#include "platform/random.h"
#include "platform/widgets.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"
#include "ui/resources.h"
#include "ui/ui_context.h"

namespace {

float StartX(枚举_飘字位置 位置, float w) {
  switch (位置) {
    case 枚举_飘字位置::right:
      return -0.5f * w;
    case 枚举_飘字位置::left:
      return w;
    case 枚举_飘字位置::centre:
      return 0;
    case 枚举_飘字位置::random:
      return Mod_单例模式<Random>::GetInstance().Range(-0.5f * w, 0.5f * w);
  }
  return 0;
}

}  // namespace

void Mod_飘字::SetText(const std::string& str, Node* 父节点, const std::string& 颜色, int 大小, bool,
                       枚举_飘字位置 位置) {
  devlog::Info("飘字: {}", str);
  Weak<Node> parent(父节点);
  std::string path = Path;
  Mod_单例模式<Mod_缓存池>::GetInstance().GetObj(
      path,
      [=](Node* obj) {
        auto& pool = Mod_单例模式<Mod_缓存池>::GetInstance();
        // The object it was meant for went while the text was loading: keep the text for the next one.
        if (!parent) {
          pool.PushObj(path, obj);
          return;
        }
        float w = parent->Size().x;
        obj->SetParent(parent.get(), true);
        auto texts = obj->GetComponentsInChildren<Text>(true);
        if (!texts.empty()) {
          Text* text = texts.front();
          text->font_size = static_cast<float>(大小);
          text->color = Mod_方法::Fun_转换颜色(颜色);
          text->text = str;
        }
        obj->rect.anchored_position = {StartX(位置, w), -50};
        auto& tweens = Engine().tweens();
        tweens.MakeSequence(obj)
            .Append(tweens.AnchorPosY(*obj, 30, 1.0))
            .Join(tweens.Scale(*obj, 1.3f, 1.0))
            .OnComplete([obj, path] {
              // Back at its own size before it waits, so the next text starts at scale 1.
              obj->rect.local_scale = {1, 1};
              Mod_单例模式<Mod_缓存池>::GetInstance().PushObj(path, obj);
            });
      },
      nullptr);  // asked for by the service itself: a text whose control went waits in the pool
}
