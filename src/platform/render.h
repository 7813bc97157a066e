#pragma once
// Drawing, behind an interface: the engine walks the active tree in hierarchy order (later siblings on
// top) and hands each image and text to a Renderer with its rectangle on the canvas. The SDL front end
// and the offscreen picture renderer implement it; headless runs have none.
#include "platform/tree/color.h"
#include "platform/tree/layout.h"

class Image;
class Text;

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void BeginFrame() {}
  // rect is the image's whole rectangle in canvas units; the image says how much of it is filled.
  virtual void DrawImage(const Rect& rect, const Image& image, Color color) = 0;
  // scale is the text's total scale, for the font size on screen.
  virtual void DrawText(const Rect& rect, Vec2 scale, const Text& text) = 0;
  // Clipping rectangles nest; drawing is limited to the innermost.
  virtual void PushClip(const Rect&) {}
  virtual void PopClip() {}
  virtual void EndFrame() {}
};
