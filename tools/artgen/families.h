#pragma once
// One entry point per family of generated files.
#include <filesystem>
#include <vector>

#include "output.h"

namespace art {

void DrawSkin(Output& out);   // panels, buttons, slider, fields, bars, toast, red dot, overlays
void DrawIcons(Output& out);  // coin, ore, tutorial pointer, small glyphs, the app icon
void DrawScene(Output& out);  // game-screen backgrounds, warehouse, depot, road, the cart parts
void DrawMountains(Output& out, int first, int count);  // ranges first.. (sites i and i + 10)
void DrawPlanets(Output& out, int first, int count);    // bodies first.. (sites 20 + i and 30 + i)
void MakeSounds(Output& out);                           // Music/Sound/*
void MakeMusic(Output& out);                            // Music/BK/背景音乐

// Every picture on one sheet, with nine-slice pictures also shown stretched (a check for the eye).
bool DrawContactSheet(const std::vector<Preview>& previews, const std::filesystem::path& path);
// Two mock-ups built from the pictures: the game screen, and a window over it (also for the eye).
bool DrawMockups(const std::vector<Preview>& previews, const std::filesystem::path& screen,
                 const std::filesystem::path& window);

}  // namespace art
