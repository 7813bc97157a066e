#pragma once
// The developer log: a file under <data-dir>/logs/ (cartline.log, rotated at 1 MB into two older files)
// and standard error, which by default gets only warnings and errors. Bug reports and tests read it,
// so the game's own lines ("信息框: …", "仓库数据读取错误!") go here verbatim.
#include <spdlog/spdlog.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace devlog {

// Sets up the sinks. Without a folder only standard error is written (tools that must not touch files).
void Init(const std::optional<std::filesystem::path>& logDir, spdlog::level::level_enum stderrLevel);
spdlog::logger& Get();

// Keeps every line from now on in memory, for tests.
void StartCapture();
std::vector<std::string> Captured();
bool CapturedContains(const std::string& text);
void StopCapture();
bool Capturing();
// Where the next captured line will go, capturing from now on if nothing was (lines kept so far stay):
// the driver marks the start of a script and later asks about the lines since.
std::uint64_t CaptureMark();
bool CapturedContainsSince(std::uint64_t mark, const std::string& text);

template <class... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  Get().info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  Get().warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  Get().error(fmt, std::forward<Args>(args)...);
}

}  // namespace devlog
