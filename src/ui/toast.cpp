#include "ui/toast.h"

#include "platform/dev_log.h"
#include "platform/tree/widgets.h"
#include "ui/mod_singleton.h"
#include "ui/resources.h"
#include "ui/ui_context.h"
#include "ui/ui_manager.h"

Mod_toast::Mod_toast() {
  Node* layer = Mod_单例模式<Mod_ui管理器>::GetInstance().GetLayerFather(枚举_UI层级::toast);
  toast = layer ? layer->Find("toast") : nullptr;
  if (!toast) devlog::Error("toast: the canvas has no list \"toast/toast\"");
}

void Mod_toast::SetText(const std::string& str) {
  std::string key = path;
  Weak<Node> list = toast;
  Mod_单例模式<Mod_缓存池>::GetInstance().GetObj(
      key,
      [key, list, str](Node* obj) {
        obj->SetParent(list.get(), true);
        // The list lays nothing out: every toast sits at its centre, the newest on top. (Keeping the world
        // placement alone would let a reused toast creep by wherever it last waited.)
        obj->rect.anchored_position = {0, 0};
        if (Node* label = obj->Find("Text")) {
          if (auto* text = label->GetComponent<Text>()) text->text = str;
        }
        auto* backdrop = obj->GetComponent<Image>();
        if (!backdrop) {
          devlog::Error("{} has no backdrop image", key);
          Mod_单例模式<Mod_缓存池>::GetInstance().PushObj(key, obj);
          return;
        }
        Weak<Image> image(backdrop);
        Engine().tweens().Alpha(*backdrop, 0, 2.0).OnComplete([key, obj, image] {
          Mod_单例模式<Mod_缓存池>::GetInstance().PushObj(key, obj);
          if (image) image->SetAlpha(1);
        });
      },
      list.get());
}
