#pragma once
// Driver scripts played by the real program on a save folder prepared for them: each test gets a
// folder of its own with the saves under saves/, writes the store files it needs, and plays a script
// from the folder (so that dump-state, dump-ui and screenshot with a plain file name land there; "$OUT"
// in a script also stands for it). Reading the dumped states back is one call. The game opens on the
// consent screen: every script, file or text, starts with the command `agree`.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/bigint.h"
#include "platform/saves/save_serializer.h"
#include "support/run_cartline.h"

class SavedGameScriptTest : public ProgramTest {
 protected:
  using path = std::filesystem::path;

  void SetUp() override {
    ProgramTest::SetUp();
    std::filesystem::create_directories(dir_ / "saves");
  }

  // One store's file as the game writes it: {"<key>": record}.
  void Write(const std::string& key, const Json& record) {
    std::ofstream(dir_ / "saves" / (key + ".json")) << Json{{key, record}}.dump();
  }
  // A player of this build on a site with this much gold.
  void WritePlayer(const std::string& gold, int site = 0) {
    Write("Playerinformation", {{"当前山体ID", site}, {"版本号", 22}, {"金币str", gold}});
  }

  // Plays a script file (tests/<layer>/scripts/<name>, given as a path) with the headless game on this
  // test's saves: fixed seed and clock, extra command-line arguments after them.
  Outcome PlayFile(const path& script, const std::string& extra = "") {
    std::ifstream in(script);
    return PlayText(std::string(std::istreambuf_iterator<char>(in), {}), extra);
  }
  Outcome PlayText(std::string script, const std::string& extra = "") {
    for (size_t at; (at = script.find("$OUT")) != std::string::npos;) script.replace(at, 4, dir_.string());
    std::ofstream(dir_ / "play.txt") << script;
    return ::Cartline("--headless --verbose --seed 1 --clock 1800000000 --data-dir " + (dir_ / "saves").string() +
                          " --script " + (dir_ / "play.txt").string() + " " + extra,
                      dir_, dir_);
  }

  // A JSON file the script dumped (or a save file: "saves/Playerinformation.json").
  Json State(const std::string& name) const { return Json::parse(std::ifstream(dir_ / name)); }
  // The value of the slider on the first object of that name in a dump-ui file's tree; NaN if none.
  static float SliderValue(const Json& node, const std::string& name) {
    if (node.is_object()) {
      if (node.value("name", "") == name) {
        for (const Json& c : node.value("controls", Json::array())) {
          if (c.value("type", "") == "slider") return c.at("value").get<float>();
        }
      }
      for (const auto& [key, child] : node.items()) {
        if (float v = SliderValue(child, name); !std::isnan(v)) return v;
      }
    } else if (node.is_array()) {
      for (const Json& child : node) {
        if (float v = SliderValue(child, name); !std::isnan(v)) return v;
      }
    }
    return std::nanf("");
  }
  bool AnySaveLeft() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "saves")) {
      if (entry.path().extension() == ".json") return true;
    }
    return false;
  }

  static BigInt Big(const Json& v) { return ParseBigInt(v.get<std::string>()); }
  static BigInt Gold(const Json& s) { return Big(s["Playerinformation"]["金币Ex"]); }
  static BigInt Stored(const Json& s) { return Big(s["Warehouseinformation"]["已存容量Ex"]); }
  static BigInt Outside(const Json& s) { return Big(s["Warehouseinformation"]["超出容量Ex"]); }
  static BigInt Dug(const Json& s, int site = 0) {
    return Big(s["Mountaininformation"][std::to_string(site)]["已挖取Ex"]);
  }
};
