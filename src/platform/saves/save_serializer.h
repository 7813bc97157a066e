#pragma once
// Save files: "<folder>/<file>.json", a JSON object with one member per key. Reading is forgiving in the
// one way that matters to a player: a file that cannot be read is moved aside as
// "<file>.json.corrupt-<unix time>" (never overwritten, never deleted), its backup is tried and, when the
// backup is good, put back in its place. Only when both fail does the caller hear of an error. A file
// that is there but is not the key's document (another key, not an object, a link, a folder) counts as
// unreadable; only a missing file is a new game. A file whose values had to be put right while it was
// read (the reader calls NoteRepair) is damaged too: when the backup reads without any repair, the
// backup is taken and the file set aside; otherwise the repaired file is taken and stays where it is,
// so that a repair never writes over a sound backup.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/saves/save_writer.h"

using Json = nlohmann::ordered_json;

class SaveSerializer {
 public:
  enum class Outcome { Absent, Loaded, Failed };
  struct LoadResult {
    Outcome outcome = Outcome::Absent;
    std::string error;         // why the file (and its backup) could not be read
    bool from_backup = false;  // the main file was unreadable and the backup served
  };
  using Apply = std::function<void(const Json& value)>;

  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  const std::filesystem::path& Folder() const { return folder_; }
  // A read-only serializer never writes, moves or deletes a file (the `state` tool).
  void SetReadOnly(bool readOnly) { read_only_ = readOnly; }
  bool ReadOnly() const { return read_only_; }
  // Unix seconds for the names of set-aside files.
  void SetClock(std::function<std::int64_t()> unixNow) { unix_now_ = std::move(unixNow); }
  // That clock's time (the system's when none was set).
  std::int64_t UnixNow() const;

  SaveWriter& Writer() { return writer_; }
  std::filesystem::path FileFor(const std::string& file) const;

  bool HasKey(const std::string& file, const std::string& key);
  // Reads the value under key and hands it to apply; apply throws when the value has the wrong shape.
  LoadResult Load(const std::string& file, const std::string& key, const Apply& apply);
  // Called by a reader for every value it had to put right: the file it reads is not sound.
  void NoteRepair() { ++repairs_; }
  // Replaces the whole file with document (an object whose members are the file's keys).
  void Save(const std::string& file, const Json& document);
  // The same with the document already written as JSON text, which the save-all makes without
  // building a document.
  void SaveText(const std::string& file, std::string text);
  // Deletes the file and its backup; a missing file is no error.
  void Delete(const std::string& file);

 private:
  enum class Read { Missing, Unreadable, Repaired, Applied };
  Read TryRead(const std::filesystem::path& path, const std::string& key, const Apply& apply,
               std::string& error);
  LoadResult LoadRepaired(const std::filesystem::path& path, const std::string& key, const Apply& apply);
  void SetAside(const std::filesystem::path& path);
  void Restore(const std::filesystem::path& backup, const std::filesystem::path& path);
  const std::filesystem::path& SavePath(const std::string& file);

  std::filesystem::path folder_ = ".";
  bool read_only_ = false;
  std::function<std::int64_t()> unix_now_;
  int repairs_ = 0;  // during one read
  SaveWriter writer_;
  std::string paths_folder_;  // the folder that the paths below are in
  std::map<std::string, std::filesystem::path, std::less<>> paths_;
};
