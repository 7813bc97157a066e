#pragma once
// The one UI engine of the game, made on first use over the game's frame loop. Everything of the UI
// framework (panels, the UI manager, the pool, sounds, feedback widgets) lives in it.
#include "platform/frame_loop.h"
#include "platform/tree/ui_engine.h"
#include "ui/mod_singleton.h"

struct UiEngineHolder {
  UiEngine engine{Mod_单例模式<FrameLoop>::GetInstance()};
};

inline UiEngine& Engine() {
  return Mod_单例模式<UiEngineHolder>::GetInstance().engine;
}
