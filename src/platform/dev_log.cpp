#include "platform/dev_log.h"

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>

namespace devlog {
namespace {

// Holds the plain message of every line while a test captures.
class CaptureSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  // The base class is given a null mutex and so locks nothing; this mutex covers both the logging
  // side and the readers.
  std::mutex lines_mutex;
  bool capturing = false;
  std::vector<std::string> lines;
  std::uint64_t dropped = 0;  // lines cleared away so far, so that a mark stays valid across a clear

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    std::lock_guard lock(lines_mutex);
    if (capturing) lines.emplace_back(msg.payload.data(), msg.payload.size());
  }
  void flush_() override {}
};

// One sink for the whole program: a second Init attaches it to the new logger, and lines captured
// before stay readable.
std::shared_ptr<CaptureSink>& Capture() {
  static auto sink = std::make_shared<CaptureSink>();
  return sink;
}

std::shared_ptr<spdlog::logger>& Logger() {
  static std::shared_ptr<spdlog::logger> logger;
  return logger;
}

// The log file: cartline.log, and when it reaches its size the older lines in cartline.1.log …
// cartline.<kLogFiles - 1>.log, the oldest dropped. None when the folder cannot take it: no log file
// is no reason to stop the game, and standard error still has the warnings and errors.
constexpr std::size_t kLogFileBytes = 1024 * 1024;
constexpr std::size_t kLogFiles = 3;

// A path that is there and is not a plain file or folder of its own: a link (to a file outside the
// data folder, say), a pipe or a device. The log refuses to write through such a path, as the save
// files do.
bool Foreign(const std::filesystem::path& path, bool folder) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return false;  // not there: made as a plain one
  return folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode);
}

spdlog::sink_ptr OpenLogFile(const std::filesystem::path& logDir, bool& refused) {
  refused = Foreign(logDir, true);
  for (std::size_t i = 0; i < kLogFiles && !refused; ++i) {
    refused = Foreign(logDir / (i == 0 ? "cartline.log" : fmt::format("cartline.{}.log", i)), false);
  }
  if (refused) return nullptr;
  std::error_code ec;
  std::filesystem::create_directories(logDir, ec);
  try {
    return std::make_shared<spdlog::sinks::rotating_file_sink_mt>((logDir / "cartline.log").string(),
                                                                  kLogFileBytes, kLogFiles - 1);
  } catch (const spdlog::spdlog_ex&) {
    return nullptr;
  }
}

}  // namespace

void Init(const std::optional<std::filesystem::path>& logDir, spdlog::level::level_enum stderrLevel) {
  std::vector<spdlog::sink_ptr> sinks;
  auto err = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  err->set_level(stderrLevel);
  sinks.push_back(err);
  bool refused = false;
  if (logDir) {
    if (spdlog::sink_ptr file = OpenLogFile(*logDir, refused)) {
      file->set_level(spdlog::level::debug);
      sinks.push_back(file);
    }
  }
  sinks.push_back(Capture());
  auto logger = std::make_shared<spdlog::logger>("cartline", sinks.begin(), sinks.end());
  logger->set_level(spdlog::level::debug);
  logger->flush_on(spdlog::level::info);
  Logger() = logger;
  if (refused) logger->warn("无法打开开发日志 {} (是链接, 或不是普通文件)", (*logDir / "cartline.log").string());
}

spdlog::logger& Get() {
  if (!Logger()) Init(std::nullopt, spdlog::level::warn);
  return *Logger();
}

void StartCapture() {
  // Makes sure a logger with the capture sink attached exists before anything is to be captured.
  Get();
  std::lock_guard lock(Capture()->lines_mutex);
  // Cleared lines are counted before they go, which keeps positions growing across captures.
  Capture()->dropped += Capture()->lines.size();
  Capture()->lines.clear();
  Capture()->capturing = true;
}

std::vector<std::string> Captured() {
  std::lock_guard lock(Capture()->lines_mutex);
  return Capture()->lines;
}

bool CapturedContains(const std::string& text) {
  auto lines = Captured();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void StopCapture() {
  std::lock_guard lock(Capture()->lines_mutex);
  Capture()->capturing = false;
  Capture()->dropped += Capture()->lines.size();
  Capture()->lines.clear();
}

bool Capturing() {
  std::lock_guard lock(Capture()->lines_mutex);
  return Capture()->capturing;
}

std::uint64_t CaptureMark() {
  Get();
  std::lock_guard lock(Capture()->lines_mutex);
  Capture()->capturing = true;
  // With 10 lines dropped and 5 held, the mark is 15, the position of the next line.
  return Capture()->dropped + Capture()->lines.size();
}

bool CapturedContainsSince(std::uint64_t mark, const std::string& text) {
  std::lock_guard lock(Capture()->lines_mutex);
  const auto& lines = Capture()->lines;
  std::uint64_t dropped = Capture()->dropped;
  // For mark 15 and 10 dropped, the search starts at index 5. If 20 have been dropped since, it
  // starts at 0, as the lines between are gone.
  size_t first = mark > dropped ? static_cast<size_t>(mark - dropped) : 0;
  for (size_t i = first; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace devlog
