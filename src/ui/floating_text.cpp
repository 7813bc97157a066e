#include "ui/floating_text.h"

#include <algorithm>

#include "platform/dev_log.h"
#include "platform/random.h"
#include "platform/tree/widgets.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"
#include "ui/resources.h"
#include "ui/ui_context.h"
#include "ui/ui_manager.h"

namespace {

// How far a text rises and how much it grows in its second.
constexpr float kRise = 60;
constexpr float kGrowth = 1.3f;
// Kept this far inside the screen's edges, grown.
constexpr float kMargin = 8;
// A text longer than the screen is drawn smaller, down to this, before it wraps.
constexpr float kMinFontSize = 18;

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

// The widest line of the text as it is drawn, and the height of them all.
Vec2 Extent(const Text& text) {
  Vec2 size;
  for (const auto& line : text.Lines()) {
    size.x = std::max(size.x, line.width);
    size.y += line.height;
  }
  return size;
}

// Where the text starts: above the control it reports on (never over it, where the control's own
// labels and the buttons beside it would cover it), on top of every layer, and — grown and risen —
// inside the screen.
Vec2 StartPoint(const Node& control, float offset_x, Vec2 extent) {
  Rect r = control.WorldRect();
  Vec2 half = extent * (kGrowth / 2);
  float x = r.Center().x + offset_x;
  float y = r.Top() + half.y + 4;
  x = std::clamp(x, kMargin + half.x, std::max(kMargin + half.x, kCanvasWidth - kMargin - half.x));
  y = std::min(y, kCanvasHeight - kMargin - kRise - half.y);
  return {x, y};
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
        Node* layer = Mod_单例模式<Mod_ui管理器>::Exists()
                          ? Mod_单例模式<Mod_ui管理器>::GetInstance().GetLayerFather(枚举_UI层级::toast)
                          : nullptr;
        obj->SetParent(layer ? layer : parent.get(), true);
        obj->rect.local_scale = {1, 1};
        Vec2 extent;
        auto texts = obj->GetComponentsInChildren<Text>(true);
        if (!texts.empty()) {
          Text* text = texts.front();
          text->font_size = static_cast<float>(大小);
          text->color = Mod_方法::Fun_转换颜色(颜色);
          text->text = str;
          // Read on any background; as wide as the screen allows, grown.
          text->outline = Color{0.1f, 0.05f, 0.02f, 0.9f};
          text->outline_width = 2;
          text->min_font_size = std::min<float>(kMinFontSize, text->font_size);
          text->node().SetSize({(kCanvasWidth - 2 * kMargin) / kGrowth, text->node().Size().y});
          extent = Extent(*text);
        }
        obj->SetWorldPosition(StartPoint(*parent.get(), StartX(位置, parent->Size().x), extent));
        float top = obj->rect.anchored_position.y + kRise;
        auto& tweens = Engine().tweens();
        tweens.MakeSequence(obj)
            .Append(tweens.AnchorPosY(*obj, top, 1.0))
            .Join(tweens.Scale(*obj, kGrowth, 1.0))
            .OnComplete([obj, path] {
              // Back at its own size before it waits, so the next text starts at scale 1.
              obj->rect.local_scale = {1, 1};
              Mod_单例模式<Mod_缓存池>::GetInstance().PushObj(path, obj);
            });
      },
      nullptr);  // asked for by the service itself: a text whose control went waits in the pool
}
