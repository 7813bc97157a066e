/*
 * Forwards file calls to POSIX through a replaceable object and builds whole-file reading,
 * temporary writing and folder syncing on top of it. Each savefs helper fetches the current object
 * once at its start, so a replacement must outlive the calls that use it. Cleanup after a failure
 * keeps the errno of the call that failed. WriteNewTemporary hands back the name of a synced and
 * closed file, and the rename into place is left to its caller.
 */
#include "platform/saves/save_fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

class RealFileSystem final : public SaveFileSystem {
 public:
  int CreateNew(const fs::path& path) override {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  }
  int OpenForReading(const fs::path& path) override {
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  }
  int OpenFolder(const fs::path& path) override {
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  ssize_t Write(int fd, const char* bytes, std::size_t size) override { return ::write(fd, bytes, size); }
  ssize_t Read(int fd, char* bytes, std::size_t size) override { return ::read(fd, bytes, size); }
  int Sync(int fd) override { return ::fsync(fd); }
  int Close(int fd) override { return ::close(fd); }
  int Rename(const fs::path& from, const fs::path& to) override { return ::rename(from.c_str(), to.c_str()); }
  // link() makes a second name for a symbolic link itself, never for its target.
  int Link(const fs::path& from, const fs::path& to) override { return ::link(from.c_str(), to.c_str()); }
  int Remove(const fs::path& path) override {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
    return -1;
  }
  bool Exists(const fs::path& path) override {
    struct stat info;
    // lstat looks at the link itself, so a link whose target is missing still counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
  }
  int MakeFolder(const fs::path& path) override {
    if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return 0;
    return -1;
  }
  int RemoveFolder(const fs::path& path) override {
    if (::rmdir(path.c_str()) == 0 || errno == ENOENT) return 0;
    return -1;
  }
};

RealFileSystem g_real;
SaveFileSystem* g_current = &g_real;

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

SaveFileSystem& SaveFs() {
  return *g_current;
}

void SetSaveFs(SaveFileSystem* fs) {
  g_current = fs ? fs : &g_real;
}

namespace savefs {

// When the open fails, bytes keeps its old content; when a later read fails, it holds the part
// read so far.
bool ReadWhole(const fs::path& path, std::string& bytes) {
  SaveFileSystem& files = SaveFs();
  int fd = files.OpenForReading(path);
  if (fd < 0) return false;
  bytes.clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = files.Read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int saved = errno;
      files.Close(fd);
      errno = saved;
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  files.Close(fd);
  return true;
}

fs::path WriteNewTemporary(const fs::path& path, const std::string& bytes) {
  // Unique per process and per write: a second copy of the game, a write still on the writer thread or a
  // name planted in the folder never shares the file.
  static std::atomic<unsigned long> counter{0};
  SaveFileSystem& files = SaveFs();
  fs::path tmp;
  int fd = -1;
  for (int tries = 0; fd < 0; ++tries) {
    tmp = path;
    tmp += std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    fd = files.CreateNew(tmp);
    // A taken name leads to another try with the next counter value, while a different error
    // throws at once. tries starts at 0, so the 102nd taken name in a row gives up.
    if (fd < 0 && (errno != EEXIST || tries > 100)) Fail("cannot create", tmp, errno);
  }
  // Fail throws, so this never returns, and the write loop cannot go on to add a negative n to
  // done.
  auto give_up = [&](const char* what) {
    int saved = errno;
    files.Close(fd);
    files.Remove(tmp);
    Fail(what, tmp, saved);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = files.Write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) give_up("cannot write");
    done += static_cast<std::size_t>(n);
  }
  if (files.Sync(fd) != 0) give_up("cannot flush");
  // give_up does not fit here because it would close the descriptor a second time, when its number
  // may already belong to another file.
  if (files.Close(fd) != 0) {
    int saved = errno;
    files.Remove(tmp);
    Fail("cannot close", tmp, saved);
  }
  return tmp;
}

bool SyncFolder(const fs::path& folder) {
  SaveFileSystem& files = SaveFs();
  int fd = files.OpenFolder(folder.empty() ? fs::path(".") : folder);
  if (fd < 0) return true;
  bool synced = files.Sync(fd) == 0;
  // Close may change errno, which the caller needs when the sync has failed.
  int saved = errno;
  files.Close(fd);
  errno = saved;
  return synced;
}

}  // namespace savefs
