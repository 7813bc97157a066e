#pragma once
// One copy of the game at a time per data folder: two copies would write over each other's saves. The
// lock is an advisory flock on a file in the folder, held for as long as this object lives; the system
// drops it when the process ends, however it ends.
#include <filesystem>
#include <optional>
#include <string>

class SaveFolderLock {
 public:
  SaveFolderLock() = default;
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;
  ~SaveFolderLock();

  static constexpr const char* kFileName = ".cartline.lock";

  // Nothing when the folder is now ours; else one line that says why not.
  std::optional<std::string> Take(const std::filesystem::path& folder);
  void Release();

 private:
  int fd_ = -1;
};
