/*
 * Replaces a file through a synced temporary and a rename, and can do so on one worker thread.
 * Write calls WriteFileAtomic directly when no thread is running, and otherwise queues a job that
 * Run takes in order. mutex_ guards queue_, busy_ and failure_; wake_ announces work or a stop to
 * the worker, and idle_ tells waiting callers that nothing is queued or being written. thread_ is
 * read outside the lock, so starting or stopping must not overlap with other calls.
 */
#include "platform/save_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/dev_log.h"

namespace fs = std::filesystem;

namespace {

// The message is built from errno, so nothing that may change it can come between the failed call
// and this one.
[[noreturn]] void Fail(const std::string& what, const fs::path& path) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

void WriteAndSync(const fs::path& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", path);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int saved = errno;
      ::close(fd);
      errno = saved;
      Fail("cannot write", path);
    }
    // write may take fewer bytes than it was offered, so the loop goes on from the first byte not
    // yet taken.
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    Fail("cannot flush", path);
  }
  // Some file systems report a delayed write error at close, so its answer counts too.
  if (::close(fd) != 0) Fail("cannot close", path);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read", path);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // some file systems do not let folders be opened; the renames still hold
  ::fsync(fd);
  ::close(fd);
}

// Keeps the current file as the backup without a moment in which neither exists.
// A file that does not parse never becomes the backup: it would push out the last good save. It is set
// aside instead, where nothing overwrites it.
bool SetAsideIfUnreadable(const fs::path& path) {
  if (nlohmann::json::accept(ReadAll(path))) return false;
  auto now = std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  if (!SetAsideCorrupt(path, now)) throw std::runtime_error("cannot set aside " + path.string());
  return true;
}

void KeepBackup(const fs::path& path) {
  // After a set-aside nothing is left at path to link, and the existing backup stays as it was.
  if (!fs::exists(path) || SetAsideIfUnreadable(path)) return;
  fs::path staged = path;
  staged += ".bak.tmp";
  // A staged name left by an interrupted run would make the link fail.
  fs::remove(staged);
  std::error_code ec;
  fs::create_hard_link(path, staged, ec);
  if (ec) WriteAndSync(staged, ReadAll(path));  // a file system without links: a synced copy
  // The old backup keeps its name until this rename replaces it in one step.
  fs::rename(staged, BackupPath(path));
}

}  // namespace

bool SetAsideCorrupt(const fs::path& path, std::int64_t unixNow) {
  fs::path target = path;
  target += ".corrupt-" + std::to_string(unixNow);
  // With unixNow 100 the names tried are ".corrupt-100", ".corrupt-100-2", ".corrupt-100-3" and so
  // on.
  for (int n = 2; fs::exists(target); ++n) {
    target = path;
    target += ".corrupt-" + std::to_string(unixNow) + "-" + std::to_string(n);
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    devlog::Error("无法移开损坏的存档 {}: {}", path.string(), ec.message());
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
  fs::path tmp = path;
  tmp += ".tmp";
  // The new bytes are on the device before the old file or its backup is touched, so a full disk
  // here leaves both as they were.
  WriteAndSync(tmp, bytes);
  KeepBackup(path);
  fs::rename(tmp, path);
  SyncFolder(path.parent_path().empty() ? fs::path(".") : path.parent_path());
}

SaveWriter::~SaveWriter() {
  StopThread();
}

void SaveWriter::StartThread() {
  if (thread_.joinable()) return;
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void SaveWriter::StopThread() {
  if (!thread_.joinable()) return;
  {
    // Taking the lock keeps the worker from missing the wake-up between testing its condition and
    // falling asleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SaveWriter::Write(const fs::path& path, std::string bytes) {
  if (!thread_.joinable()) {
    WriteFileAtomic(path, bytes);
    return;
  }
  bool was_idle;
  {
    std::lock_guard lock(mutex_);
    was_idle = queue_.empty() && !busy_;
    queue_.push_back({path, std::move(bytes)});
  }
  // The thread only sleeps with nothing to do: a save-all of many files wakes it once, not per file.
  if (was_idle) wake_.notify_one();
}

void SaveWriter::Drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void SaveWriter::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  if (!failure_.empty()) {
    // The failure is moved out before the throw, so it is reported once and the next Flush starts
    // afresh.
    std::string failure = std::move(failure_);
    failure_.clear();
    throw std::runtime_error(failure);
  }
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping with nothing left to write
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // The job has left the queue but is not on disk yet; without busy_, Drain and Flush could
    // return too early.
    busy_ = true;
    // The disk work runs unlocked, so Write can queue more jobs meanwhile.
    lock.unlock();
    try {
      WriteFileAtomic(job.path, job.bytes);
    } catch (const std::exception& e) {
      devlog::Error("存档写入失败: {}", e.what());
      lock.lock();
      if (failure_.empty()) failure_ = e.what();
      lock.unlock();
    }
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}
