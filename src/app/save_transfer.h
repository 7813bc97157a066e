#pragma once
// The whole save as one line of text a player can paste into a note or a chat, and back: a versioned
// prefix, a checksum and the length of the packed bundle, then base64 of the zlib-compressed JSON
// bundle of every store file.
//
//   cartline-save-1:<crc32 of the packed bytes, hex>:<unpacked length>:<base64>
#include <filesystem>
#include <optional>
#include <string>

inline constexpr const char* kSaveTextPrefix = "cartline-save-1";

// The save in folder as one line; throws when a store file cannot be read from the disk.
std::string ExportSave(const std::filesystem::path& folder);

struct ImportResult {
  std::optional<std::string> refusal;  // why nothing was changed; empty when the save was imported
  std::filesystem::path moved_to;      // where the save that was there went (empty if there was none)
};

// Checks the text completely (prefix, checksum, every store readable by the game's loaders) before it
// touches the folder; then moves the current save into folder/before-import-<unix time>/ and writes
// the imported files atomically. unixNow names the folder of the old save.
ImportResult ImportSave(const std::filesystem::path& folder, const std::string& text, std::int64_t unixNow);
