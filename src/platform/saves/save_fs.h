#pragma once
// The few file-system calls that saving and loading make, behind one small interface, so that a test
// can make any single call fail or stop the "process" right there and look at what the disk holds.
// Every call follows the POSIX one it is named after: an answer below zero is a failure, with errno set.
// No call follows a symbolic link at the last component of its path: a link planted where a save file
// belongs is never written through, read through or made a backup of.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

class SaveFileSystem {
 public:
  virtual ~SaveFileSystem() = default;

  // Creates a file that did not exist (O_CREAT | O_EXCL | O_NOFOLLOW) for writing; answers the descriptor.
  virtual int CreateNew(const std::filesystem::path& path) = 0;
  virtual int OpenForReading(const std::filesystem::path& path) = 0;
  virtual int OpenFolder(const std::filesystem::path& path) = 0;
  virtual ssize_t Write(int fd, const char* bytes, std::size_t size) = 0;
  virtual ssize_t Read(int fd, char* bytes, std::size_t size) = 0;
  virtual int Sync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual int Link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // A missing file is no failure.
  virtual int Remove(const std::filesystem::path& path) = 0;
  // Whether anything (a link included) has this name.
  virtual bool Exists(const std::filesystem::path& path) = 0;
  // mkdir(path, 0755); a folder that is there already is no failure.
  virtual int MakeFolder(const std::filesystem::path& path) = 0;
  // rmdir: only an empty folder goes. A missing folder is no failure.
  virtual int RemoveFolder(const std::filesystem::path& path) = 0;
};

// The one in use: the real file system unless a test put another in place.
SaveFileSystem& SaveFs();
// nullptr puts the real file system back. Set it before the writer thread starts.
void SetSaveFs(SaveFileSystem* fs);

namespace savefs {

// The whole file, or false with errno set (a link, a folder or an unreadable file is not read).
bool ReadWhole(const std::filesystem::path& path, std::string& bytes);
// Writes and flushes bytes into a new file under a name no one else uses ("<path>.tmp-<pid>-<n>") and
// answers that name. Throws std::runtime_error on failure, leaving no file behind when it can.
std::filesystem::path WriteNewTemporary(const std::filesystem::path& path, const std::string& bytes);
// The temporary name pattern above begins with this, after the file's own name.
inline constexpr const char* kTemporaryMark = ".tmp-";
// Flushes a folder's entries (renames, new and removed names) to the device. Some file systems do not
// let a folder be opened: there the renames hold without it, and this answers true. False when the
// flush itself failed, with errno set.
bool SyncFolder(const std::filesystem::path& folder);

}  // namespace savefs
