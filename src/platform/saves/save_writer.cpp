#include "platform/saves/save_writer.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/dev_log.h"
#include "platform/saves/save_fs.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

// Keeps the current file as the backup without a moment in which neither exists.
// A file that does not parse never becomes the backup: it would push out the last good save. It is set
// aside instead, where nothing overwrites it. So is anything that cannot be read as a plain file (a
// link planted in the folder, a folder).
void KeepBackup(const fs::path& path) {
  SaveFileSystem& files = SaveFs();
  if (!files.Exists(path)) return;
  std::string bytes;
  if (!savefs::ReadWhole(path, bytes) || !nlohmann::json::accept(bytes)) {
    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    if (!SetAsideCorrupt(path, now)) throw std::runtime_error("cannot set aside " + path.string());
    return;
  }
  fs::path staged = path;
  staged += ".bak.tmp";
  if (files.Remove(staged) != 0) Fail("cannot remove", staged);
  if (files.Link(path, staged) != 0) {
    staged = savefs::WriteNewTemporary(BackupPath(path), bytes);  // a file system without links: a copy
  }
  if (files.Rename(staged, BackupPath(path)) != 0) Fail("cannot rename", staged);
}

}  // namespace

bool SetAsideCorrupt(const fs::path& path, std::int64_t unixNow) {
  SaveFileSystem& files = SaveFs();
  fs::path target = path;
  target += ".corrupt-" + std::to_string(unixNow);
  for (int n = 2; files.Exists(target); ++n) {
    target = path;
    target += ".corrupt-" + std::to_string(unixNow) + "-" + std::to_string(n);
  }
  if (files.Rename(path, target) != 0) {
    devlog::Error("无法移开损坏的存档 {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  devlog::Warn("损坏的存档已移到 {}", target.filename().string());
  return true;
}

fs::path BackupPath(const fs::path& path) {
  fs::path bak = path;
  bak += ".bak";
  return bak;
}

void WriteFileAtomic(const fs::path& path, const std::string& bytes) {
  fs::path tmp = savefs::WriteNewTemporary(path, bytes);
  try {
    KeepBackup(path);
    if (SaveFs().Rename(tmp, path) != 0) Fail("cannot rename", tmp);
  } catch (...) {
    SaveFs().Remove(tmp);
    throw;
  }
  // The rename is on the device only once the folder is: until then a power cut can bring the old
  // file back, so a failed flush is a failed save (the new file stays, the old one is the backup).
  if (!savefs::SyncFolder(path.parent_path())) Fail("cannot flush the folder of", path);
}

void RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    bool temporary = name.find(std::string(".json") + savefs::kTemporaryMark) != std::string::npos ||
                     name.find(std::string(".json.bak") + savefs::kTemporaryMark) != std::string::npos ||
                     name.ends_with(".json.tmp") || name.ends_with(".json.bak.tmp");
    if (temporary && SaveFs().Remove(entry.path()) == 0) devlog::Info("删除了中断的临时存档 {}", name);
  }
}

SaveWriter::~SaveWriter() {
  StopThread();
}

void SaveWriter::StartThread() {
  if (thread_.joinable()) return;
  stop_ = false;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error& e) {
    // A platform without threads (the browser build): every write happens at once, in the frame.
    devlog::Info("存档: 无写入线程 ({}), 在帧内写入", e.what());
  }
}

void SaveWriter::StopThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SaveWriter::Write(const fs::path& path, std::string bytes) {
  if (!thread_.joinable()) {
    try {
      WriteFileAtomic(path, bytes);
    } catch (const std::exception& e) {
      std::lock_guard lock(mutex_);
      Note(e.what());
      throw;
    }
    {
      std::lock_guard lock(mutex_);
      Note({});
    }
    if (on_written_) on_written_();
    return;
  }
  bool was_idle;
  {
    std::lock_guard lock(mutex_);
    was_idle = order_.empty() && !busy_;
    // Only the newest bytes of a file are worth writing: a game that runs ahead of the disk replaces
    // what still waits instead of queueing one more copy, so the queue never holds more than one file set.
    auto [it, added] = pending_.try_emplace(path);
    it->second = std::move(bytes);
    if (added) order_.push_back(path);
  }
  // The thread only sleeps with nothing to do: a save-all of many files wakes it once, not per file.
  if (was_idle) wake_.notify_one();
}

void SaveWriter::Note(const std::string& failure) {
  if (failure.empty()) {
    if (failing_) devlog::Info("存档又能写入了");
    failing_ = false;
    return;
  }
  if (failing_) return;  // the run's first failure is in the log already
  failing_ = true;
  news_ = failure;
  devlog::Error("存档写入失败: {} (之后的失败不再记录, 直到写入成功)", failure);
}

std::optional<std::string> SaveWriter::TakeNewFailure() {
  std::lock_guard lock(mutex_);
  if (news_.empty()) return std::nullopt;
  return std::exchange(news_, std::string());
}

void SaveWriter::Drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return order_.empty() && !busy_; });
}

void SaveWriter::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return order_.empty() && !busy_; });
  if (!failure_.empty()) {
    std::string failure = std::move(failure_);
    failure_.clear();
    throw std::runtime_error(failure);
  }
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !order_.empty(); });
    if (order_.empty()) break;  // stopping with nothing left to write
    fs::path path = std::move(order_.front());
    order_.pop_front();
    auto pending = pending_.find(path);
    std::string bytes = std::move(pending->second);
    pending_.erase(pending);
    busy_ = true;
    lock.unlock();
    std::string failure;
    try {
      WriteFileAtomic(path, bytes);
      if (on_written_) on_written_();
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown failure writing " + path.string();
    }
    lock.lock();
    Note(failure);
    if (!failure.empty() && failure_.empty()) failure_ = failure;
    busy_ = false;
    if (order_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}
