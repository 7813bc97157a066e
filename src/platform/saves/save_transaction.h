#pragma once
// Operations that change several save files at once (importing a save, clearing it, the gift) as one
// transaction: whatever moment a crash or a power cut picks, the next start finds the save from before
// or the one after, never a mix and never nothing.
//
// The new files are first written whole into a staging folder beside the save. Then a journal,
// "save-transaction.json", is put in place atomically: it names the store files, the staging folder and
// the folder the old files go to. Before the journal exists nothing of the save has changed, and the
// next start throws the staging folder away. Once it exists the operation counts as done, and the
// next start (Recover) carries out whatever of it is left: every old store file and its backup moves
// into the aside folder (never deleted), every staged file moves into its place, and the journal goes
// last. Each step can be done again after a crash without harm.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace savetx {

inline constexpr const char* kJournal = "save-transaction.json";

struct Change {
  // Every store file of the save, by name ("Playerinformation.json"). Each one that is there, and its
  // backup, moves aside, unless `kept` names it.
  std::vector<std::string> files;
  // The new save: file name → its text. A file missing here has no file after the change.
  std::map<std::string, std::string> incoming;
  // Files that stay in place and of which the aside folder gets a second name (a hard link, or a copy).
  std::vector<std::string> kept;
  // The aside folder's name: "<aside>-<unix time>" (with a counter when that name is taken).
  std::string aside = "before-import";
};

// Carries the change out; answers the aside folder, or an empty path when no old file was there.
// Throws std::runtime_error when a file cannot be written before the journal is in place (nothing has
// changed then); a failure after that is finished by the next Recover.
std::filesystem::path Apply(const std::filesystem::path& folder, const Change& change, std::int64_t unixNow);

// Finishes a transaction that a crash cut short, and throws away a staging folder that never got its
// journal. Only for the copy of the game that holds the folder's lock. Answers whether there was one
// to finish.
bool Recover(const std::filesystem::path& folder);

}  // namespace savetx
