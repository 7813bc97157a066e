#pragma once
// The simulator's charts: gold and stored ore (logarithmic), mountain progress, and the fleet and its
// levels over game time, each as PNG and SVG, with Chinese labels in the game's font.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SimSample {
  double hours = 0;
  double gold = 0;
  double stored = 0;
  double progress = 0;  // the current mountain's number plus the dug share of it
  double carts = 0;
  double cart_level = 0;  // the highest cart level
  double warehouse_level = 0;
  double merchant_level = 0;
};

SimSample TakeSample(double gameSeconds);

// Writes gold.png/svg, mountains.png/svg and fleet.png/svg into folder; answers a problem, or empty.
std::string DrawCharts(const std::vector<SimSample>& samples, const std::filesystem::path& folder);
