#include "platform/saves/save_transaction.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "platform/dev_log.h"
#include "platform/saves/save_fs.h"

namespace fs = std::filesystem;
using JournalJson = nlohmann::json;

namespace savetx {

namespace {

constexpr const char* kStagingPrefix = "importing-";

[[noreturn]] void Fail(const std::string& what, const fs::path& path) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

void Must(int answer, const char* what, const fs::path& path) {
  if (answer != 0) Fail(what, path);
}

// "<prefix>-<time>", or "<prefix>-<time>-2", … when that is taken.
fs::path FreshName(const fs::path& folder, const std::string& prefix, std::int64_t unixNow) {
  fs::path name = folder / (prefix + std::to_string(unixNow));
  for (int n = 2; SaveFs().Exists(name); ++n)
    name = folder / (prefix + std::to_string(unixNow) + "-" + std::to_string(n));
  return name;
}

// Writes bytes under a name that did not exist, through a temporary file, so that the name never
// holds a part of them.
void PutNew(const fs::path& path, const std::string& bytes) {
  fs::path tmp = savefs::WriteNewTemporary(path, bytes);
  if (SaveFs().Rename(tmp, path) != 0) {
    int saved = errno;
    SaveFs().Remove(tmp);
    errno = saved;
    Fail("cannot rename", tmp);
  }
}

void MustSyncFolder(const fs::path& folder) {
  if (!savefs::SyncFolder(folder)) Fail("cannot flush", folder);
}

// A second name for a file that stays in place: a hard link, or a copy where links are not had.
void KeepCopy(const fs::path& file, const fs::path& copy) {
  if (!SaveFs().Exists(file) || SaveFs().Exists(copy)) return;
  if (SaveFs().Link(file, copy) == 0) return;
  std::string bytes;
  if (!savefs::ReadWhole(file, bytes)) Fail("cannot read", file);
  PutNew(copy, bytes);
}

// Moves an old file aside, under a name of its own there.
void MoveAside(const fs::path& file, const fs::path& aside) {
  if (!SaveFs().Exists(file)) return;
  fs::path target = aside / file.filename();
  for (int n = 2; SaveFs().Exists(target); ++n)
    target = aside / (file.filename().string() + "-" + std::to_string(n));
  Must(SaveFs().Rename(file, target), "cannot move aside", file);
}

bool Listed(const JournalJson& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// The entries of a folder, read before any of them goes.
std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) entries.push_back(entry.path());
  return entries;
}

void RemoveFolderAndFiles(const fs::path& folder) {
  for (const fs::path& file : Entries(folder)) SaveFs().Remove(file);
  SaveFs().RemoveFolder(folder);
}

// The journal as Apply wrote it, or nothing when the file is not one: no JSON, or not the names and
// lists that Finish reads.
std::optional<JournalJson> ReadJournal(const fs::path& path) {
  std::string bytes;
  if (!savefs::ReadWhole(path, bytes)) return std::nullopt;
  JournalJson journal = JournalJson::parse(bytes, nullptr, false);
  if (!journal.is_object()) return std::nullopt;  // a text that does not parse is no object either
  auto has = [&](const char* key, auto&& shape) {
    auto it = journal.find(key);
    return it != journal.end() && shape(*it);
  };
  // Every name is a file or folder right in the data folder: a damaged journal moves nothing elsewhere.
  auto plain = [](const JournalJson& v) {
    if (!v.is_string()) return false;
    const std::string& name = v.get_ref<const std::string&>();
    return name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
  };
  auto text = [&](const JournalJson& v) { return plain(v) && !v.get_ref<const std::string&>().empty(); };
  auto staging = [&](const JournalJson& v) { return plain(v); };  // empty for an operation without one
  auto names = [&](const JournalJson& v) { return v.is_array() && std::all_of(v.begin(), v.end(), text); };
  if (has("aside", text) && has("staging", staging) && has("files", names) && has("kept", names) &&
      has("incoming", names))
    return journal;
  return std::nullopt;
}

// Does what the journal says is left to do; every step is skipped when it was done already.
fs::path Finish(const fs::path& folder, const JournalJson& journal) {
  const fs::path aside = folder / journal.at("aside").get<std::string>();
  const std::string staging_name = journal.at("staging").get<std::string>();
  const fs::path staging = staging_name.empty() ? fs::path() : folder / staging_name;
  const JournalJson& incoming = journal.at("incoming");
  const JournalJson& kept = journal.at("kept");
  Must(SaveFs().MakeFolder(aside), "cannot create", aside);
  for (const auto& name : kept) KeepCopy(folder / name.get<std::string>(), aside / name.get<std::string>());
  for (const auto& entry : journal.at("files")) {
    const std::string name = entry.get<std::string>();
    if (Listed(kept, name)) continue;
    const bool arriving = Listed(incoming, name);
    if (arriving && !SaveFs().Exists(staging / name)) continue;  // in its place already
    // The backup first: a file without its backup is a normal save, the reverse would be restored.
    MoveAside(folder / (name + ".bak"), aside);
    MoveAside(folder / name, aside);
    if (arriving) Must(SaveFs().Rename(staging / name, folder / name), "cannot move in", staging / name);
  }
  MustSyncFolder(aside);
  MustSyncFolder(folder);
  if (!staging.empty()) SaveFs().RemoveFolder(staging);
  std::error_code ec;
  const bool moved = !fs::is_empty(aside, ec);
  if (!moved) SaveFs().RemoveFolder(aside);
  Must(SaveFs().Remove(folder / kJournal), "cannot remove", folder / kJournal);
  MustSyncFolder(folder);
  return moved ? aside : fs::path();
}

}  // namespace

fs::path Apply(const fs::path& folder, const Change& change, std::int64_t unixNow) {
  Recover(folder);
  Must(SaveFs().MakeFolder(folder), "cannot create", folder);
  JournalJson journal = {{"files", change.files}, {"kept", change.kept}, {"incoming", JournalJson::array()}};
  fs::path staging;
  if (!change.incoming.empty()) {
    staging = FreshName(folder, kStagingPrefix, unixNow);
    try {
      Must(SaveFs().MakeFolder(staging), "cannot create", staging);
      for (const auto& [name, text] : change.incoming) {
        PutNew(staging / name, text);
        journal["incoming"].push_back(name);
      }
      MustSyncFolder(staging);
    } catch (const std::runtime_error&) {
      RemoveFolderAndFiles(staging);  // nothing of the save has changed
      throw;
    }
  }
  journal["staging"] = staging.empty() ? std::string() : staging.filename().string();
  journal["aside"] = FreshName(folder, change.aside + "-", unixNow).filename().string();
  try {
    PutNew(folder / kJournal, journal.dump());
    MustSyncFolder(folder);  // from here on the change is made, whatever happens next
  } catch (const std::runtime_error&) {
    SaveFs().Remove(folder / kJournal);
    if (!staging.empty()) RemoveFolderAndFiles(staging);
    throw;
  }
  return Finish(folder, journal);
}

bool Recover(const fs::path& folder) {
  const fs::path path = folder / kJournal;
  bool finished = false;
  if (SaveFs().Exists(path)) {
    std::optional<JournalJson> journal = ReadJournal(path);
    if (!journal) {
      // Written atomically, so only damage from outside makes it unreadable: nothing is guessed.
      devlog::Error("存档事务记录无法读取: {}", path.string());
      return false;
    }
    devlog::Warn("完成上次中断的存档操作");
    Finish(folder, *journal);
    finished = true;
  }
  // A staging folder without its journal is an operation that never began.
  for (const fs::path& entry : Entries(folder)) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(entry, ec)) &&
        entry.filename().string().starts_with(kStagingPrefix)) {
      devlog::Info("删除了未完成的导入 {}", entry.filename().string());
      RemoveFolderAndFiles(entry);
    }
  }
  return finished;
}

}  // namespace savetx
