#include "platform/saves/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

SaveFolderLock::~SaveFolderLock() {
  Release();
}

std::optional<std::string> SaveFolderLock::Take(const std::filesystem::path& folder) {
  Release();
  std::filesystem::path path = folder / kFileName;
  // Never through a link: the lock file is ours, in the folder.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
      return "the data folder " + folder.string() + " is in use by another copy of the game";
    return "cannot lock the data folder " + folder.string() + ": " + std::strerror(error);
  }
  fd_ = fd;
  return std::nullopt;
}

void SaveFolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor drops the lock
  fd_ = -1;
}
