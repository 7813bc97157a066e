// The game in a browser page. The page has mounted the save folder (kSaveFolder, in IndexedDB) and
// loaded it, and holds the save's lock, before it starts this; the templates, texts, pictures,
// sounds and the font come in the preloaded data package.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>

#include "app/game_main.h"
#include "app/game_run.h"
#include "app/save_transfer.h"
#include "platform/assets.h"
#include "platform/dev_log.h"
#include "platform/frame_loop.h"
#include "platform/saves/save_serializer.h"
#include "platform/saves/save_writer.h"
#include "platform/sdl/sdl_support.h"
#include "platform/web/web_page.h"
#include "state/all_stores.h"
#include "state/save_cycle.h"
#include "ui/mod_singleton.h"

namespace {

constexpr const char* kSaveFolder = "/data";
constexpr const char* kFontFile = "/generated/font/cartline-cjk.ttf";

std::unique_ptr<WindowedGame> g_session;
// After an import or the game's quit: the page reloads, and nothing may save over the files.
bool g_stopped = false;

FrameLoop& Loop() {
  return Mod_单例模式<FrameLoop>::GetInstance();
}

// Text handed to the page, which frees it.
char* PageText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

// The hooks of the page (web/cartline-page.js): the running game's state as `cartline state` prints
// it, and the save's export and import as the one-line text of the command line's export and import.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* cartline_state() {
  return PageText(g_session && g_session->game().Started() ? AllStoresJson().dump() : "null");
}

// Whether the player is in the game (past the privacy policy), where the page offers the save's
// export and import.
EMSCRIPTEN_KEEPALIVE int cartline_playing() {
  return g_session && g_session->game().Started() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE char* cartline_export() {
  try {
    if (g_session && g_session->game().Started()) save_cycle::Fun_存储数据_等待写完();
    return PageText(ExportSave(kSaveFolder));
  } catch (const std::exception& e) {
    devlog::Error("导出存档失败: {}", e.what());
    return PageText("");
  }
}

// Answers why the text was refused, or empty once it is imported; the page then reloads.
EMSCRIPTEN_KEEPALIVE char* cartline_import(const char* text) {
  ImportResult result = ImportSave(kSaveFolder, text, static_cast<std::int64_t>(std::time(nullptr)));
  if (result.refusal) return PageText(*result.refusal);
  // The game still runs on the old records: it must not write them over the imported files.
  g_stopped = true;
  全局().G_保存存档 = false;
  emscripten_cancel_main_loop();
  web::PersistSaveFolder();
  return PageText("");
}
}

int main() {
  assets::SetFolder(CARTLINE_ASSETS_DIR);
  sdlfront::SetGeneratedFolder(CARTLINE_GENERATED_ASSETS_DIR);
  sdlfront::SetFontFile(kFontFile);
  devlog::Init(std::nullopt, spdlog::level::info);
  if (auto missing = assets::FindMissing({assets::Folder(), sdlfront::GeneratedFolder()})) {
    std::cerr << "cartline: " << *missing << '\n';
    web::ShowStartFailure(*missing);
    return 1;
  }
  RemoveStaleTemporaries(kSaveFolder);
  SetUpServices(kSaveFolder, std::nullopt, std::nullopt, false);
  // Each file written goes back into IndexedDB at once, not at some later moment.
  Mod_单例模式<SaveSerializer>::GetInstance().Writer().SetOnWritten(web::PersistSaveFolder);

  g_session = std::make_unique<WindowedGame>(GameOptions{});
  if (std::string problem = g_session->Open(); !problem.empty()) {
    std::cerr << "cartline: cannot open the canvas: " << problem << '\n';
    web::ShowStartFailure(problem);
    return 1;
  }
  web::OnVisibilityChange([](bool hidden) {
    if (g_stopped) return;
    if (hidden) {
      g_session->Pause();  // saves, as a phone's app does on its way to the background
      web::PersistSaveFolder();
    } else {
      g_session->Resume();
    }
  });
  web::TellPageStarted();
  web::RunMainLoop([] {
    g_session->Frame();
    if (!Loop().QuitRequested()) return;
    // A page cannot close itself: the game ends as it does when it quits (after clearing the save,
    // say), and the page starts it afresh.
    g_stopped = true;
    g_session->Close();
    emscripten_cancel_main_loop();
    web::RestartPage();
  });
  return 0;
}
