#pragma once
// Puts save files on disk. Every write is atomic: the bytes go to a temporary file that is flushed to the
// device and renamed over the old file, and the previous good file is kept as "<file>.bak", so a crash or
// a power loss never leaves a torn save. With the writer thread running, writes queue up and the frame
// never waits for the disk; Flush() waits for the queue. A file waits in the queue at most once, with
// its newest bytes.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Writes bytes to path atomically and keeps the previous file as path + ".bak". The bytes go to a
// temporary file of a name no one else uses, created afresh (never through a link). Throws on failure.
void WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes);
std::filesystem::path BackupPath(const std::filesystem::path& path);
// Moves an unreadable file aside as "<file>.corrupt-<unix time>" (with a counter when that name is
// taken, so nothing is ever overwritten). Answers whether it could.
bool SetAsideCorrupt(const std::filesystem::path& path, std::int64_t unixNow);
// Deletes the temporary files that writes cut short by a crash left in the folder. Only for the one
// copy of the game that holds the folder's lock: another copy's temporary files are still in use.
void RemoveStaleTemporaries(const std::filesystem::path& folder);

class SaveWriter {
 public:
  SaveWriter() = default;
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;
  ~SaveWriter();

  // Where the platform has no threads, the writer stays without one.
  void StartThread();
  void StopThread();  // writes what is queued, then ends the thread
  bool Threaded() const { return thread_.joinable(); }

  // Without the thread the write happens now and a failure throws; with it, a failure is logged and
  // reported by the next Flush().
  void Write(const std::filesystem::path& path, std::string bytes);
  // Waits until every queued write is on disk; throws the first failure since the last Flush().
  void Flush();
  // Waits the same way but leaves a failure for Flush() to report: for readers, whom an earlier
  // failed write does not concern.
  void Drain();
  // Called after each file reached the disk, on the thread that wrote it: where the disk is a copy
  // that must be written back (the browser's storage), this starts that. Set it before the thread.
  void SetOnWritten(std::function<void()> callback) { on_written_ = std::move(callback); }
  // The failure that began a run of failed writes (a full disk, say), once: the game tells the player
  // of it once, and the log holds it once, however often the writes are tried again meanwhile. A write
  // that gets through ends the run, and the next failure is news again.
  std::optional<std::string> TakeNewFailure();

 private:
  void Run();
  // Notes how a write went (an empty failure: it got through); called with mutex_ held.
  void Note(const std::string& failure);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  // Files waiting, in the order they were first asked for, each with its newest bytes only.
  std::deque<std::filesystem::path> order_;
  std::map<std::filesystem::path, std::string> pending_;
  bool busy_ = false;
  bool stop_ = false;
  std::string failure_;
  std::function<void()> on_written_;
  bool failing_ = false;  // the last write failed
  std::string news_;      // the failure that began the run, until taken
  std::thread thread_;
};
