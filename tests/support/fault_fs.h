#pragma once
// A file system for the save tests that does what the real one does, but can make chosen calls fail or
// stop everything at the N-th call that changes the disk, as a process killed there would: from that call
// on nothing reaches the disk any more. What the disk then holds is what the next start finds.
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/save_fs.h"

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

  int CreateNew(const std::filesystem::path& p) override {
    return Change("create", p, [&] { return real_.CreateNew(p); });
  }
  int OpenForReading(const std::filesystem::path& p) override {
    return Look("read", p, [&] { return real_.OpenForReading(p); });
  }
  int OpenFolder(const std::filesystem::path& p) override {
    return Look("folder", p, [&] { return real_.OpenFolder(p); });
  }
  ssize_t Write(int fd, const char* bytes, std::size_t size) override {
    // Half the bytes, then the crash: a write cut short leaves a torn temporary file.
    if (Crashing()) {
      real_.Write(fd, bytes, size / 2);
      throw SimulatedCrash{};
    }
    return Change("write", {}, [&] { return real_.Write(fd, bytes, size); });
  }
  ssize_t Read(int fd, char* bytes, std::size_t size) override { return real_.Read(fd, bytes, size); }
  int Sync(int fd) override {
    return Change("sync", {}, [&] { return skip_sync ? 0 : real_.Sync(fd); });
  }
  int Close(int fd) override { return real_.Close(fd); }
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return Change("rename", from, [&] { return real_.Rename(from, to); });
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

 private:
  bool Crashing() {
    if (crashed_) throw SimulatedCrash{};
    if (crash_at < 0 || changes_ != crash_at) return false;
    crashed_ = true;
    return true;
  }
  template <class Call>
  auto Change(const char* call, const std::filesystem::path& p, Call&& real) -> decltype(real()) {
    if (Crashing()) throw SimulatedCrash{};
    ++changes_;
    if (before_change) before_change(call, p);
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
  long changes_ = 0;
  bool crashed_ = false;
};
