#pragma once
// Puts save files on disk. Every write is atomic: the bytes go to a temporary file that is flushed to the
// device and renamed over the old file, and the previous good file is kept as "<file>.bak", so a crash or
// a power loss never leaves a torn save. With the writer thread running, writes queue up and the frame
// never waits for the disk; Flush() waits for the queue.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

// Writes bytes to path atomically and keeps the previous file as path + ".bak". Throws on failure.
void WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes);
std::filesystem::path BackupPath(const std::filesystem::path& path);
// Moves an unreadable file aside as "<file>.corrupt-<unix time>" (with a counter when that name is
// taken, so nothing is ever overwritten). Answers whether it could.
bool SetAsideCorrupt(const std::filesystem::path& path, std::int64_t unixNow);

class SaveWriter {
 public:
  SaveWriter() = default;
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;
  ~SaveWriter();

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

 private:
  struct Job {
    std::filesystem::path path;
    std::string bytes;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::string failure_;
  std::thread thread_;
};
