#include "platform/assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace assets {
namespace {
std::optional<std::filesystem::path>& Override() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}
}  // namespace

void SetFolder(std::filesystem::path folder) { Override() = std::move(folder); }

std::filesystem::path Folder() {
  if (const char* env = std::getenv("CARTLINE_ASSETS"); env && *env) return env;
  if (Override()) return *Override();
#ifdef CARTLINE_ASSETS_DIR
  return CARTLINE_ASSETS_DIR;
#else
  return "assets";
#endif
}

std::optional<std::string> ReadText(const std::filesystem::path& relative) {
  std::ifstream in(Folder() / relative, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace assets
