#pragma once
// The whole save as one line of text a player can paste into a note or a chat, and back: a versioned
// prefix, a checksum and the length of the packed bundle, then base64 of the zlib-compressed JSON
// bundle of every store file.
//
//   cartline-save-1:<crc32 of the packed bytes, hex>:<unpacked length>:<base64>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

inline constexpr const char* kSaveTextPrefix = "cartline-save-1";
// A save is some tens of kilobytes; the bundle a text unpacks to may be this long at most, and a text
// longer than the one such a bundle gives is refused before anything of it is decoded.
inline constexpr std::size_t kMaxSaveBytes = 16u << 20;
inline constexpr std::size_t kMaxSaveTextBytes = kMaxSaveBytes / 3 * 4 + kMaxSaveBytes / 100 + 4096;

// The save in folder as one line; throws when a store file cannot be read from the disk.
std::string ExportSave(const std::filesystem::path& folder);

struct ImportResult {
  std::optional<std::string> refusal;  // why nothing was changed; empty when the save was imported
  std::filesystem::path moved_to;      // where the save that was there went (empty if there was none)
};

// Checks the text completely (its length first, then prefix, checksum, a version this build can take,
// every store readable by the game's loaders) before it touches the folder; then, in one transaction
// that the next start finishes if a crash cuts it short, moves the current save into
// folder/before-import-<unix time>/ and puts the imported files in its place. unixNow names that folder.
ImportResult ImportSave(const std::filesystem::path& folder, const std::string& text, std::int64_t unixNow);
