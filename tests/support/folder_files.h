#pragma once
// A file's bytes, and every file under a folder with its bytes: a run that must leave a folder exactly
// as it was compares two of these.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

inline std::string ReadWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each file by its path relative to the folder, subfolders included.
inline std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    if (e.is_regular_file()) files[e.path().lexically_relative(folder).string()] = ReadWhole(e.path());
  }
  return files;
}
