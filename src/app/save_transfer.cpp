#include "app/save_transfer.h"

#include <unistd.h>
#include <zlib.h>

#include <boost/archive/iterators/base64_from_binary.hpp>
#include <boost/archive/iterators/binary_from_base64.hpp>
#include <boost/archive/iterators/transform_width.hpp>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string_view>

#include "app/game_main.h"
#include "platform/saves/save_serializer.h"
#include "platform/saves/save_transaction.h"
#include "platform/saves/save_writer.h"
#include "state/all_stores.h"
#include "state/save_cycle.h"

namespace fs = std::filesystem;
namespace bai = boost::archive::iterators;

namespace {

using save_cycle::StoreFiles;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  return {std::istreambuf_iterator<char>(in), {}};
}

// A store's file as start-up would take it: the file, or its backup when the file is gone or is no
// JSON (a recovery cut short); nothing when neither is there.
std::optional<std::string> StoreText(const fs::path& file) {
  // The file comes before its backup, and the first that parses as JSON wins.
  for (const fs::path& p : {file, BackupPath(file)}) {
    if (!fs::is_regular_file(p)) continue;
    std::string text = ReadAll(p);
    if (Json::accept(text)) return text;
  }
  if (fs::is_regular_file(file)) return ReadAll(file);  // damaged and no backup: the import refuses it
  return std::nullopt;
}

// Three bytes become four characters, and '=' fills up the last group: 4 bytes give 6 characters,
// and (3 - 4 % 3) % 3 = 2 signs bring them to 8.
std::string Base64(const std::string& bytes) {
  using It = bai::base64_from_binary<bai::transform_width<std::string::const_iterator, 6, 8>>;
  std::string text(It(bytes.begin()), It(bytes.end()));
  text.append((3 - bytes.size() % 3) % 3, '=');
  return text;
}

// Decodes straight from the text, without a copy of it.
std::optional<std::string> FromBase64(std::string_view text) {
  size_t pad = 0;
  while (!text.empty() && text.back() == '=' && pad < 2) text.remove_suffix(1), ++pad;
  if ((text.size() + pad) % 4 != 0) return std::nullopt;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/') return std::nullopt;
  }
  using It = bai::transform_width<bai::binary_from_base64<const char*>, 8, 6>;
  std::string bytes;
  bytes.reserve(text.size() * 3 / 4 + 3);
  bytes.assign(It(text.data()), It(text.data() + text.size()));
  bytes.resize(text.size() * 3 / 4);
  return bytes;
}

std::uint32_t Crc(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The bundle the text carries: file name → the file's text; or why the text is none.
struct Unpacked {
  std::map<std::string, std::string> files;
  std::string problem;
};

bool IsSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The text's four parts, as views into it: no part of a long text is copied before it is checked.
std::vector<std::string_view> Parts(std::string_view text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    size_t colon = text.find(':', start);
    parts.push_back(
        text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos || parts.size() > 4) break;
    start = colon + 1;
  }
  return parts;
}

// A whole number in the given base, or nothing.
std::optional<unsigned long> Number(std::string_view text, int base) {
  unsigned long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A player file of a newer build is refused as start-up refuses it: this build would make a gift of it.
std::optional<std::string> NewerVersion(const std::map<std::string, std::string>& files) {
  auto player = files.find(玩家().key + ".json");
  if (player == files.end()) return std::nullopt;
  try {
    const Json version = Json::parse(player->second).at(玩家().key).at("版本号");
    if (Date_玩家信息::VersionFrom(version) <= Date_玩家信息::版本号) return std::nullopt;
    return "the text is a save of a newer version of the game (save version " + version.dump() + ")";
  } catch (const std::exception&) {
    return std::nullopt;  // the loaders' check that follows refuses a player file they cannot read
  }
}

Unpacked Unpack(const std::string& raw) {
  if (raw.size() > kMaxSaveTextBytes) return {{}, "the text is far longer than any saved game of this game"};
  const auto parts = Parts(raw);
  if (parts.empty() || parts[0] != kSaveTextPrefix) return {{}, "this is not a saved game of this game"};
  if (parts.size() != 4) return {{}, "the text is incomplete (cut off while copying?)"};
  const auto crc = Number(parts[1], 16);
  const auto length = Number(parts[2], 10);
  if (!crc || !length || *length > kMaxSaveBytes)
    return {{}, "the text is damaged (its header is not readable)"};
  auto packed = FromBase64(parts[3]);
  if (!packed) return {{}, "the text is damaged or incomplete (cut off while copying?)"};
  if (Crc(*packed) != *crc) return {{}, "the text is damaged: its checksum does not match"};
  std::string json(*length, '\0');
  uLongf size = *length;
  if (uncompress(reinterpret_cast<Bytef*>(json.data()), &size, reinterpret_cast<const Bytef*>(packed->data()),
                 static_cast<uLong>(packed->size())) != Z_OK ||
      size != *length) {
    return {{}, "the text is damaged: it does not unpack"};
  }
  Unpacked result;
  try {
    const Json bundle = Json::parse(json);
    const auto names = StoreFiles();
    const std::set<std::string> known(names.begin(), names.end());
    for (const auto& [name, value] : bundle.at("files").items()) {
      if (!known.contains(name)) return {{}, "the text holds a file that is no store of this game: " + name};
      result.files[name] = value.get<std::string>();
    }
  } catch (const std::exception&) {
    return {{}, "the text is damaged: its bundle is not readable"};
  }
  if (result.files.empty()) result.problem = "the text holds no saved game";
  if (auto newer = NewerVersion(result.files)) result.problem = *newer;
  return result;
}

// Loads the files with the game's own loaders in a scratch folder; a file that the loaders set aside
// is a file the game cannot read. The stores are put back as they were when done.
std::optional<std::string> Unreadable(const std::map<std::string, std::string>& files) {
  // The process number and a random number keep imports that run at the same time in separate
  // folders.
  const fs::path scratch = fs::temp_directory_path() / ("cartline-import-" + std::to_string(getpid()) + "-" +
                                                        std::to_string(std::random_device{}()));
  fs::create_directories(scratch);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before the loaders open them.
  for (const auto& [name, text] : files) std::ofstream(scratch / name, std::ios::binary) << text;
  auto& saves = Mod_单例模式<SaveSerializer>::GetInstance();
  // Folder and read-only flag are remembered because the loaders work through the shared
  // serializer, which is pointed at the scratch folder for the trial.
  const fs::path folder = saves.Folder();
  const bool readOnly = saves.ReadOnly();
  saves.SetFolder(scratch);
  saves.SetReadOnly(false);
  std::optional<std::string> problem;
  // An exception is kept as the problem instead of leaving the function, so that the serializer's
  // settings are still restored below.
  try {
    Main::Fun_加载数据();
  } catch (const std::exception& e) {
    problem = e.what();
  }
  for (const auto& entry : fs::directory_iterator(scratch)) {
    const std::string name = entry.path().filename().string();
    // The part before ".corrupt-" is the store file's name, which ImportSave puts into its
    // refusal. An exception caught above takes precedence.
    if (!problem && name.find(".corrupt-") != std::string::npos)
      problem = name.substr(0, name.find(".corrupt-"));
  }
  saves.SetFolder(folder);
  saves.SetReadOnly(readOnly);
  // Drops the trial's values from memory, whether the files were readable or not.
  ResetAllStores();
  // With the error code, a scratch folder that cannot be removed does not make the import fail.
  std::error_code ec;
  fs::remove_all(scratch, ec);
  return problem;
}

}  // namespace

std::string ExportSave(const fs::path& folder) {
  Json bundle = {{"files", Json::object()}};
  for (const std::string& name : StoreFiles()) {
    // Each file goes in as a JSON string, not as nested JSON, so its formatting comes back
    // unchanged. Stores without a file are left out.
    if (auto text = StoreText(folder / name)) bundle["files"][name] = *text;
  }
  if (bundle["files"].empty()) throw std::runtime_error("there is no saved game in " + folder.string());
  const std::string json = bundle.dump();
  // compressBound gives the largest size the result can have; compress2 then sets size to the real
  // one, and the buffer must be cut to it before the checksum and the base64 are made.
  uLongf size = compressBound(static_cast<uLong>(json.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(json.data()),
                static_cast<uLong>(json.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("cannot pack the save");
  }
  packed.resize(size);
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", Crc(packed));
  return std::string(kSaveTextPrefix) + ":" + crc + ":" + std::to_string(json.size()) + ":" + Base64(packed);
}

ImportResult ImportSave(const fs::path& folder, const std::string& text, std::int64_t unixNow) {
  Unpacked bundle = Unpack(text);
  if (!bundle.problem.empty()) return {bundle.problem, {}};
  if (auto bad = Unreadable(bundle.files))
    return {"the game cannot read the text's " + *bad + "; nothing was changed", {}};
  // A new data folder is made with the folders on the way, as the game makes its own.
  fs::create_directories(folder);
  savetx::Change change;
  change.files = StoreFiles();
  change.incoming = std::move(bundle.files);
  change.aside = "before-import";
  // Only the store files and their backups move: the player identifier and the log stay where they are.
  return {std::nullopt, savetx::Apply(folder, change, unixNow)};
}
