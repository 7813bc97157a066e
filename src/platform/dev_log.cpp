#include "platform/dev_log.h"

#include <fcntl.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace devlog {
namespace {

// Holds the plain message of every line while a test captures.
class CaptureSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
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

// The log file, opened without following a link at the folder or at the file: a "logs" folder or a
// "cartline.log" that is a link (to a file outside the data folder, say) is refused, as the save files
// refuse theirs, and the game logs to standard error only.
class NoLinkFileSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit NoLinkFileSink(int fd) : fd_(fd) {}
  ~NoLinkFileSink() override { ::close(fd_); }

  static std::shared_ptr<NoLinkFileSink> Open(const std::filesystem::path& folder, const char* name) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return nullptr;
    int fd = ::openat(dir, name, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    ::close(dir);
    if (fd < 0) return nullptr;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {  // a pipe or a device is no log file
      ::close(fd);
      return nullptr;
    }
    return std::make_shared<NoLinkFileSink>(fd);
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    for (size_t done = 0; done < line.size();) {
      ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // a full disk loses log lines, never the game
      done += static_cast<size_t>(n);
    }
  }
  void flush_() override {}

 private:
  int fd_;
};

std::shared_ptr<CaptureSink>& Capture() {
  static auto sink = std::make_shared<CaptureSink>();
  return sink;
}

std::shared_ptr<spdlog::logger>& Logger() {
  static std::shared_ptr<spdlog::logger> logger;
  return logger;
}

}  // namespace

void Init(const std::optional<std::filesystem::path>& logDir, spdlog::level::level_enum stderrLevel) {
  std::vector<spdlog::sink_ptr> sinks;
  std::optional<std::filesystem::path> refused;
  auto err = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  err->set_level(stderrLevel);
  sinks.push_back(err);
  if (logDir) {
    std::error_code ec;
    std::filesystem::create_directories(*logDir, ec);
    // No log file is no reason to stop the game; standard error still has every line.
    if (auto file = NoLinkFileSink::Open(*logDir, "cartline.log")) {
      file->set_level(spdlog::level::debug);
      sinks.push_back(file);
    } else {
      refused = *logDir / "cartline.log";
    }
  }
  sinks.push_back(Capture());
  auto logger = std::make_shared<spdlog::logger>("cartline", sinks.begin(), sinks.end());
  logger->set_level(spdlog::level::debug);
  logger->flush_on(spdlog::level::info);
  Logger() = logger;
  if (refused) logger->warn("无法打开开发日志 {} (是链接, 或不是普通文件)", refused->string());
}

spdlog::logger& Get() {
  if (!Logger()) Init(std::nullopt, spdlog::level::warn);
  return *Logger();
}

void StartCapture() {
  Get();
  std::lock_guard lock(Capture()->lines_mutex);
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
  return Capture()->dropped + Capture()->lines.size();
}

bool CapturedContainsSince(std::uint64_t mark, const std::string& text) {
  std::lock_guard lock(Capture()->lines_mutex);
  const auto& lines = Capture()->lines;
  std::uint64_t dropped = Capture()->dropped;
  size_t first = mark > dropped ? static_cast<size_t>(mark - dropped) : 0;
  for (size_t i = first; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace devlog
