/*
 * Packs the store files into one line of text and restores them from it. Export wraps each file's
 * text in a JSON bundle, compresses it, and puts the checksum and length in front of the base64.
 * Import undoes these steps in Unpack, lets the game's loaders try the files in Unreadable, and
 * only then moves the old save aside and writes the new one. The trial load uses the process's
 * single SaveSerializer and the stores in memory, and ends by resetting those stores, so values a
 * caller had loaded are gone after it.
 */
#include "app/save_transfer.h"

#include <unistd.h>
#include <zlib.h>

#include <boost/archive/iterators/base64_from_binary.hpp>
#include <boost/archive/iterators/binary_from_base64.hpp>
#include <boost/archive/iterators/transform_width.hpp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>

#include "app/game_main.h"
#include "platform/save_serializer.h"
#include "platform/save_writer.h"
#include "state/all_stores.h"

namespace fs = std::filesystem;
namespace bai = boost::archive::iterators;

namespace {

// The store files a save is made of, by the stores' own keys.
std::vector<std::string> StoreFiles() {
  // This one list decides what is exported, which names Unpack accepts and which files an import
  // moves aside, so a store left out here is in none of the three.
  std::vector<std::string> keys = {玩家().key, 兑换().key, 矿车().key, 仓库().key, 山体().key,
                                   派遣().key, 商人().key, 挂机().key, 设置().key, 成就().key};
  for (auto& k : keys) k += ".json";
  return keys;
}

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

std::optional<std::string> FromBase64(std::string text) {
  size_t pad = 0;
  while (!text.empty() && text.back() == '=' && pad < 2) text.pop_back(), ++pad;
  // With the padding counted back in, the length must be a multiple of four; a text that lost its
  // last characters usually fails here.
  if ((text.size() + pad) % 4 != 0) return std::nullopt;
  // The decoding iterator throws on a character outside the alphabet, so these are turned into a
  // plain refusal first. This also catches a '=' in the middle or a third one at the end.
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/') return std::nullopt;
  }
  using It = bai::transform_width<bai::binary_from_base64<std::string::const_iterator>, 8, 6>;
  std::string bytes(It(text.begin()), It(text.end()));
  // Keeps whole bytes only: 6 characters carry 36 bits, so 6 * 3 / 4 = 4 bytes stay and the 4
  // spare bits are dropped.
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

Unpacked Unpack(const std::string& raw) {
  std::string text = raw;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.erase(0, 1);
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
  // The prefix is checked before the number of parts, so that foreign text and a cut-off save get
  // different messages. Base64 contains no ':', so a complete text has exactly four parts.
  if (parts.empty() || parts[0] != kSaveTextPrefix) return {{}, "this is not a saved game of this game"};
  if (parts.size() != 4) return {{}, "the text is incomplete (cut off while copying?)"};
  unsigned long crc = 0, length = 0;
  try {
    size_t used = 0;
    crc = std::stoul(parts[1], &used, 16);
    // stoul stops quietly at the first character it cannot use, so the count of used characters
    // must cover the whole part.
    if (used != parts[1].size()) throw std::invalid_argument("crc");
    length = std::stoul(parts[2], &used, 10);
    // The length sizes the buffer below before anything has confirmed it, so it is limited to 64
    // MiB.
    if (used != parts[2].size() || length > (64u << 20)) throw std::invalid_argument("length");
  } catch (const std::exception&) {
    return {{}, "the text is damaged (its header is not readable)"};
  }
  auto packed = FromBase64(parts[3]);
  if (!packed) return {{}, "the text is damaged or incomplete (cut off while copying?)"};
  // The checksum covers the compressed bytes, not the header; a wrong length shows only when
  // unpacking.
  if (Crc(*packed) != crc) return {{}, "the text is damaged: its checksum does not match"};
  std::string json(length, '\0');
  uLongf size = length;
  // A length that is too small makes uncompress fail, and one that is too large leaves size below
  // length; both are refused.
  if (uncompress(reinterpret_cast<Bytef*>(json.data()), &size, reinterpret_cast<const Bytef*>(packed->data()),
                 static_cast<uLong>(packed->size())) != Z_OK ||
      size != length) {
    return {{}, "the text is damaged: it does not unpack"};
  }
  Unpacked result;
  try {
    const Json bundle = Json::parse(json);
    const auto names = StoreFiles();
    const std::set<std::string> known(names.begin(), names.end());
    for (const auto& [name, value] : bundle.at("files").items()) {
      // The names become file names in the scratch folder and the save folder, so only those from
      // StoreFiles pass. A store may be missing from the text, but not all of them.
      if (!known.contains(name)) return {{}, "the text holds a file that is no store of this game: " + name};
      result.files[name] = value.get<std::string>();
    }
  } catch (const std::exception&) {
    return {{}, "the text is damaged: its bundle is not readable"};
  }
  if (result.files.empty()) result.problem = "the text holds no saved game";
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
  // Both checks come before the first change to the folder, so a refusal leaves the player's save
  // in place.
  if (auto bad = Unreadable(bundle.files))
    return {"the game cannot read the text's " + *bad + "; nothing was changed", {}};
  fs::create_directories(folder);
  ImportResult result;
  const fs::path aside = folder / ("before-import-" + std::to_string(unixNow));
  // Only the store files and their backups: the player identifier and the log stay where they are.
  for (const std::string& name : StoreFiles()) {
    // Backups move too: one left behind could be taken for the current save of a store that the
    // text does not contain.
    for (const fs::path& p : {folder / name, BackupPath(folder / name)}) {
      if (!fs::is_regular_file(p)) continue;
      // The folder is made only once there is a file to move, so without an old save there is no
      // empty folder and moved_to stays empty.
      fs::create_directories(aside);
      fs::rename(p, aside / p.filename());
      result.moved_to = aside;
    }
  }
  // Writing starts after all old files are out of the way, so afterwards the folder holds just the
  // stores from the text.
  for (const auto& [name, text] : bundle.files) WriteFileAtomic(folder / name, text);
  return result;
}
