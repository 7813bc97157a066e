#pragma once
// A file system for the save tests that does what the real one does, but can make chosen calls fail or
// stop everything at the N-th call that changes the disk, as a process killed there would: from that call
// on nothing reaches the disk any more. What the disk then holds is what the next start finds.
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/saves/save_fs.h"

// Thrown at the crash point; deliberately no std::exception, so that no handler of the game takes it for
// an ordinary failure and carries on.
struct SimulatedCrash {};

class FaultyFs final : public SaveFileSystem {
 public:
  // The real file system underneath; put back by the destructor.
  FaultyFs() : real_(SaveFs()) { SetSaveFs(this); }
  ~FaultyFs() override { SetSaveFs(nullptr); }
  FaultyFs(const FaultyFs&) = delete;
  FaultyFs& operator=(const FaultyFs&) = delete;

  // The changing call (0, 1, …) at which the "process" dies; negative: never.
  long crash_at = -1;
  // Answers an errno for a call that must fail ("create", "read", "rename", …), or 0.
  std::function<int(const std::string& call, const std::filesystem::path& path)> fail;
  // Runs before every changing call (a test may block the writer thread here).
  std::function<void(const std::string& call, const std::filesystem::path& path)> before_change;

  // Flushing to the device is skipped: for tests that save often and never pull the plug.
  bool skip_sync = false;

  long changes() const { return changes_; }
  bool crashed() const { return crashed_; }

  // Every call that changes the disk or flushes it, in order, as "call path": "sync" and "write" name
  // the file or folder their descriptor was opened on, "rename" its target. What a power cut keeps
  // depends on this order alone.
  const std::vector<std::string>& calls() const { return calls_; }

  int CreateNew(const std::filesystem::path& p) override {
    return Opened(p, Change("create", p, [&] { return real_.CreateNew(p); }));
  }
  int OpenForReading(const std::filesystem::path& p) override {
    return Look("read", p, [&] { return real_.OpenForReading(p); });
  }
  int OpenFolder(const std::filesystem::path& p) override {
    return Opened(p, Look("folder", p, [&] { return real_.OpenFolder(p); }));
  }
  ssize_t Write(int fd, const char* bytes, std::size_t size) override {
    // Half the bytes, then the crash: a write cut short leaves a torn temporary file.
    if (Crashing()) {
      real_.Write(fd, bytes, size / 2);
      throw SimulatedCrash{};
    }
    return Change("write", open_[fd], [&] { return real_.Write(fd, bytes, size); });
  }
  ssize_t Read(int fd, char* bytes, std::size_t size) override { return real_.Read(fd, bytes, size); }
  int Sync(int fd) override {
    return Change("sync", open_[fd], [&] { return skip_sync ? 0 : real_.Sync(fd); });
  }
  int Close(int fd) override {
    open_.erase(fd);
    return real_.Close(fd);
  }
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return Change(
        "rename", from, [&] { return real_.Rename(from, to); }, to);
  }
  int Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return Change("link", from, [&] { return real_.Link(from, to); });
  }
  int Remove(const std::filesystem::path& p) override {
    return Change("remove", p, [&] { return real_.Remove(p); });
  }
  bool Exists(const std::filesystem::path& p) override {
    if (crashed_) throw SimulatedCrash{};
    return real_.Exists(p);
  }
  int MakeFolder(const std::filesystem::path& p) override {
    return Change("mkdir", p, [&] { return real_.MakeFolder(p); });
  }
  int RemoveFolder(const std::filesystem::path& p) override {
    return Change("rmdir", p, [&] { return real_.RemoveFolder(p); });
  }

 private:
  bool Crashing() {
    if (crashed_) throw SimulatedCrash{};
    if (crash_at < 0 || changes_ != crash_at) return false;
    crashed_ = true;
    return true;
  }
  int Opened(const std::filesystem::path& p, int fd) {
    if (fd >= 0) open_[fd] = p;
    return fd;
  }
  template <class Call>
  auto Change(const char* call, const std::filesystem::path& p, Call&& real,
              const std::filesystem::path& to = {}) -> decltype(real()) {
    if (Crashing()) throw SimulatedCrash{};
    ++changes_;
    if (before_change) before_change(call, p);
    calls_.push_back(std::string(call) + " " + (to.empty() ? p : to).string());
    return Look(call, p, real);
  }
  template <class Call>
  auto Look(const char* call, const std::filesystem::path& p, Call&& real) -> decltype(real()) {
    if (crashed_) throw SimulatedCrash{};
    if (fail) {
      if (int error = fail(call, p)) {
        errno = error;
        return -1;
      }
    }
    return real();
  }

  SaveFileSystem& real_;
  std::map<int, std::filesystem::path> open_;  // what each descriptor was opened on
  std::vector<std::string> calls_;
  long changes_ = 0;
  bool crashed_ = false;
};
