#include "platform/saves/save_serializer.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "platform/dev_log.h"
#include "platform/saves/save_fs.h"

namespace fs = std::filesystem;

fs::path SaveSerializer::FileFor(const std::string& file) const {
  return folder_ / (file + ".json");
}

SaveSerializer::Read SaveSerializer::TryRead(const fs::path& path, const std::string& key, const Apply& apply,
                                             std::string& error) {
  std::string bytes;
  if (!savefs::ReadWhole(path, bytes)) {
    if (!SaveFs().Exists(path)) return Read::Missing;
    error = path.filename().string() + ": " + std::strerror(errno);
    return Read::Unreadable;
  }
  try {
    Json doc = Json::parse(bytes);
    if (!doc.is_object()) throw std::runtime_error("not a JSON object");
    // A file of this name without the key is not this store's save, whatever else it holds: treating
    // it as no save at all would let the next saves push the good backup out.
    auto it = doc.find(key);
    if (it == doc.end()) throw std::runtime_error("no \"" + key + "\" in the file");
    repairs_ = 0;
    if (apply) apply(*it);
    return repairs_ == 0 ? Read::Applied : Read::Repaired;
  } catch (const std::exception& e) {
    error = path.filename().string() + ": " + e.what();
    return Read::Unreadable;
  }
}

bool SaveSerializer::HasKey(const std::string& file, const std::string& key) {
  writer_.Drain();
  std::string error;
  return TryRead(FileFor(file), key, nullptr, error) == Read::Applied;  // nothing to repair without a reader
}

SaveSerializer::LoadResult SaveSerializer::Load(const std::string& file, const std::string& key,
                                                const Apply& apply) {
  writer_.Drain();  // a queued write of this file must land before it is read
  fs::path path = FileFor(file);
  fs::path backup = BackupPath(path);
  LoadResult result;
  std::string error;
  Read main = TryRead(path, key, apply, error);
  if (main == Read::Applied) {
    result.outcome = Outcome::Loaded;
    return result;
  }
  if (main == Read::Repaired) return LoadRepaired(path, key, apply);
  // A missing file with a backup beside it is a recovery that was cut short: the backup holds the save.
  if (main == Read::Missing && !SaveFs().Exists(backup)) return result;

  if (main == Read::Unreadable) {
    devlog::Warn("存档文件无法读取: {}", error);
    SetAside(path);
  }
  std::string backup_error;
  Read second = TryRead(backup, key, apply, backup_error);
  if (second == Read::Applied || second == Read::Repaired) {
    devlog::Warn("存档 {} 已从备份恢复", path.filename().string());
    Restore(backup, path);
    result.outcome = Outcome::Loaded;
    result.from_backup = true;
    return result;
  }
  if (main == Read::Missing) return result;
  result.outcome = Outcome::Failed;
  result.error = error;
  return result;
}

std::int64_t SaveSerializer::UnixNow() const {
  if (unix_now_) return unix_now_();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

SaveSerializer::LoadResult SaveSerializer::LoadRepaired(const fs::path& path, const std::string& key,
                                                        const Apply& apply) {
  LoadResult result;
  result.outcome = Outcome::Loaded;
  fs::path backup = BackupPath(path);
  std::string error;
  if (SaveFs().Exists(backup) && TryRead(backup, key, apply, error) == Read::Applied) {
    devlog::Warn("存档 {} 的数值超出范围, 改用备份", path.filename().string());
    SetAside(path);
    Restore(backup, path);
    result.from_backup = true;
    return result;
  }
  // No sound backup: the repaired values are the best there is (the reader says which it changed).
  // The file stays, and becomes the backup only at the next save.
  if (TryRead(path, key, apply, error) != Read::Repaired) result.outcome = Outcome::Failed;
  result.error = error;
  return result;
}

void SaveSerializer::SetAside(const fs::path& path) {
  if (read_only_) return;
  SetAsideCorrupt(path, UnixNow());
}

void SaveSerializer::Restore(const fs::path& backup, const fs::path& path) {
  if (read_only_) return;
  try {
    std::string bytes;
    if (!savefs::ReadWhole(backup, bytes)) throw std::runtime_error(std::strerror(errno));
    WriteFileAtomic(path, bytes);
  } catch (const std::exception& e) {
    devlog::Error("无法从备份恢复 {}: {}", path.string(), e.what());
  }
}

void SaveSerializer::Save(const std::string& file, const Json& document) {
  if (read_only_) return;
  writer_.Write(FileFor(file), document.dump());
}

void SaveSerializer::SaveText(const std::string& file, std::string text) {
  if (read_only_) return;
  writer_.Write(SavePath(file), std::move(text));
}

const fs::path& SaveSerializer::SavePath(const std::string& file) {
  // A save-all writes the same files every time: each path is made once per folder.
  if (paths_folder_ != folder_.native()) {
    paths_.clear();
    paths_folder_ = folder_.native();
  }
  auto it = paths_.find(file);
  if (it == paths_.end()) it = paths_.emplace(file, FileFor(file)).first;
  return it->second;
}

void SaveSerializer::Delete(const std::string& file) {
  if (read_only_) return;
  writer_.Drain();  // a queued write must not bring the file back after it was deleted
  fs::path path = FileFor(file);
  // The backup goes first: a main file without a backup is a normal save, the reverse would be restored.
  for (const fs::path& name : {BackupPath(path), path}) {
    if (SaveFs().Remove(name) != 0) {
      throw std::runtime_error("cannot delete " + name.string() + ": " + std::strerror(errno));
    }
  }
}
