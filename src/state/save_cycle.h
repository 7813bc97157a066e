#pragma once
// Saving every store and clearing the save: the autosave, pausing and quitting, the gift save, the
// function bar's save button and the all-cleared window all go through these, in one fixed order.
#include <string>
#include <vector>

namespace save_cycle {

// Saves every store unless saving is switched off (after the save was cleared). An error of a store's
// save reaches the caller and skips the stores after it.
void Fun_存储数据();
// Saves all and waits until every file is on disk (pause and quit).
void Fun_存储数据_等待写完();
// Switches saving off and moves every store's file and backup into "cleared-<unix time>/" in one
// transaction (never deleted: a save cleared by mistake can be put back by hand); the records in memory
// stay as they are, so the next start is a new game. When asked to, the game starts again at once, in
// place, as that new game.
void Fun_清除存档(bool 是否自动退出);

// The store files a save is made of ("<key>.json"), by the stores' own keys, the player's first.
std::vector<std::string> StoreFiles();

// The parts of the two above without the player store, for the gift save, which writes the player
// file last. Setting aside moves the other stores into "<aside>-<unix time>/" in one transaction and
// gives the player file a second name there, so that the save the gift replaces is kept whole.
void SaveAllButPlayer();
void SetAsideAllButPlayer(const std::string& aside);

}  // namespace save_cycle
