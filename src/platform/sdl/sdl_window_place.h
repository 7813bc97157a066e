#pragma once
// The window's size, position and full screen, remembered between runs of the desktop game in a small
// file of the desktop's own ($XDG_CONFIG_HOME/cartline/window.json, else ~/.config/cartline/window.json),
// apart from the game's saves. A missing or damaged file means the defaults; a phone keeps none.
#include <filesystem>
#include <optional>

#include "platform/sdl/sdl_window.h"

// Where the file lies; empty where there is no home folder to keep it in.
std::filesystem::path WindowPlaceFile();
std::optional<WindowPlace> LoadWindowPlace(const std::filesystem::path& file);
// Writes the file whole (through a temporary, so that a crash leaves the old one); false on failure.
bool SaveWindowPlace(const std::filesystem::path& file, const WindowPlace& place);
