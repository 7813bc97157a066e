#pragma once
// The browser as the game's platform: the page's animation frames as the main loop, the page shown
// and hidden as the app's resume and pause, and the save folder, which lives in IndexedDB. The page
// (web/index.html with web/cartline-page.js) mounts and loads that folder before the game starts; the
// game writes into the in-memory copy, and PersistSaveFolder writes the copy back.
#include <functional>
#include <string>

namespace web {

// Runs frame once per animation frame of the page, from now on (the frame keeps its own time, and
// counts a page's time in the background as a stall); main() returns and the browser calls back.
// Never returns to the caller's next line.
void RunMainLoop(std::function<void()> frame);
// hidden: the tab went to the background, the phone's screen went off or the page is closing.
void OnVisibilityChange(std::function<void(bool hidden)> callback);
// Starts writing the save folder back into IndexedDB; a call while one write-back is under way makes
// one more follow it, so the last files always get there.
void PersistSaveFolder();
// The game is on the canvas: the page puts its loading bar away and offers its own controls.
void TellPageStarted();
// Writes the save folder back, then loads the page again: the game's quit, in a browser.
void RestartPage();
// The game cannot start: the page says so in place of the game (the log has the details).
void ShowStartFailure(const std::string& problem);

}  // namespace web
