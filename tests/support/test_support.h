#pragma once
// A clean game for each test: fresh single instances, a temporary save folder, a pinned clock and a
// fixed seed, and the developer log captured.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/instances.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Forgets everything in memory, as a new start of the app would, keeping the save folder; the
  // clock then reads unixNow.
  void Restart(std::int64_t unixNow);

  // Writes a save file by hand, as an earlier session of the game (or a broken disk) left it.
  void WriteFile(const std::string& name, const std::string& text);
  std::string ReadFile(const std::string& name) const;
  bool FileExists(const std::string& name) const;

  std::filesystem::path dir_;
};
