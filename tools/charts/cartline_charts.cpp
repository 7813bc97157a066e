// cartline-charts FOLDER: reads FOLDER/timeline.csv, as `cartline simulate` writes it, and draws gold
// and stored ore (logarithmic), mountain progress, and the fleet and its levels over game time, each as
// PNG and SVG in the same folder, with Chinese labels in the game's font. It knows the timeline's
// columns by their names in the header, nothing of the game itself.
#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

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

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  return cells;
}

// One sample per row; the carts of all types are summed and the highest cart level taken. Answers a
// problem, or empty.
std::string ReadTimeline(const std::filesystem::path& file, std::vector<SimSample>& samples) {
  std::ifstream in(file);
  if (!in) return "cannot read " + file.string();
  std::string line;
  if (!std::getline(in, line)) return file.string() + " is empty";
  const std::vector<std::string> header = SplitCsv(line);
  std::map<std::string, size_t> column;
  for (size_t i = 0; i < header.size(); ++i) column[header[i]] = i;
  for (const char* name : {"game_seconds", "gold", "stored_ore", "mountain", "dug", "mountain_size",
                           "warehouse_level", "merchant_level"}) {
    if (!column.contains(name)) return file.string() + " has no column " + name;
  }
  for (int row = 2; std::getline(in, line); ++row) {
    const std::vector<std::string> cells = SplitCsv(line);
    if (cells.size() != header.size())
      return file.string() + ": row " + std::to_string(row) + " is incomplete";
    auto at = [&](const std::string& name) { return std::strtod(cells[column.at(name)].c_str(), nullptr); };
    SimSample s;
    s.hours = at("game_seconds") / 3600;
    s.gold = at("gold");
    s.stored = at("stored_ore");
    s.progress = at("mountain");
    if (double size = at("mountain_size"); size > 0) s.progress += std::min(1.0, at("dug") / size);
    for (size_t i = 0; i < header.size(); ++i) {
      const double value = std::strtod(cells[i].c_str(), nullptr);
      if (header[i].starts_with("carts_")) s.carts += value;
      if (header[i].starts_with("cart_level_")) s.cart_level = std::max(s.cart_level, value);
    }
    s.warehouse_level = at("warehouse_level");
    s.merchant_level = at("merchant_level");
    samples.push_back(s);
  }
  return samples.empty() ? file.string() + " has no rows" : "";
}

struct Series {
  const char* label;
  std::function<double(const SimSample&)> value;
  PLINT colour;
  // The fleet's cart count runs along the warehouse level (the warehouse sets the cart limit): drawn
  // first and wide, it shows on both sides of the line over it.
  double width = 2;
};

struct Chart {
  const char* file;
  const char* title;
  const char* y_label;
  bool log_y;
  std::vector<Series> series;
};

double Log(double v) {
  return std::log10(std::max(v, 1.0));
}

// Decades between labels on a logarithmic axis: about six labels, never one on every decade of a
// range that spans thirty.
int DecadesPerLabel(double decades) {
  for (int step : {1, 2, 3, 4, 5, 10, 20, 50, 100}) {
    if (decades / step <= 7) return step;
  }
  return 200;
}

// PLplot's drivers are plug-ins found at run time; without one, plinit would ask on standard input
// for another device and end the program, so the charts are given up with a reason instead.
bool HasDevice(const std::string& name) {
  int count = 128;
  std::vector<const char*> menu(count), devices(count);
  const char** menuList = menu.data();
  const char** deviceList = devices.data();
  plgFileDevs(&menuList, &deviceList, &count);
  for (int i = 0; i < count; ++i) {
    if (deviceList[i] && name == deviceList[i]) return true;
  }
  return false;
}

void DrawOne(const Chart& chart, const std::vector<SimSample>& s, const std::string& device,
             const std::string& file) {
  plsdev(device.c_str());
  plsfnam(file.c_str());
  plsetopt("geometry", "900x540");
  plscolbg(255, 255, 255);
  plinit();
  plscol0(1, 40, 40, 40);
  plscol0(2, 214, 120, 30);
  plscol0(3, 40, 110, 200);
  plscol0(4, 60, 160, 80);
  plscol0(5, 180, 60, 140);
  plschr(0, 0.9);
  std::vector<PLFLT> x;
  for (const SimSample& p : s) x.push_back(p.hours);
  double ymin = 1e300, ymax = -1e300;
  std::vector<std::vector<PLFLT>> ys;
  for (const Series& line : chart.series) {
    std::vector<PLFLT> y;
    for (const SimSample& p : s) y.push_back(chart.log_y ? Log(line.value(p)) : line.value(p));
    for (double v : y) ymin = std::min(ymin, v), ymax = std::max(ymax, v);
    ys.push_back(std::move(y));
  }
  if (!(ymax > ymin)) ymax = ymin + 1;
  double xmax = x.empty() || x.back() <= 0 ? 1 : x.back();
  plcol0(1);
  pladv(0);
  // The legend stands right of the plot, where it covers no line.
  plvpor(0.09, 0.76, 0.12, 0.9);
  if (chart.log_y) {
    const int step = DecadesPerLabel(std::ceil(ymax) - std::floor(ymin));
    // The axis starts and ends on a labelled decade, with a minor tick on every decade between.
    const double low = std::floor(std::floor(ymin) / step) * step;
    const double high = std::max(low + step, std::ceil(std::ceil(ymax) / step) * step);
    plwind(0, xmax, low, high);
    // PLplot's own logarithmic labels sit on every decade, so the powers are written here.
    plslabelfunc(
        [](PLINT, PLFLT value, char* label, PLINT length, PLPointer) {
          std::snprintf(label, static_cast<size_t>(length), "10#u%d#d", static_cast<int>(std::lround(value)));
        },
        nullptr);
    plbox("bcnst", 0, 0, "bcnstov", step, step);
    plslabelfunc(nullptr, nullptr);
  } else {
    plwind(0, xmax, 0, ymax * 1.05);
    plbox("bcnst", 0, 0, "bcnstv", 0, 0);
  }
  pllab("游戏时间（小时）", chart.y_label, chart.title);
  std::vector<const char*> texts;
  std::vector<PLINT> opts, colours, styles;
  std::vector<PLFLT> widths;
  for (size_t i = 0; i < ys.size(); ++i) {
    plcol0(chart.series[i].colour);
    const double width = chart.series[i].width;
    plwidth(width);
    plline(static_cast<PLINT>(x.size()), x.data(), ys[i].data());
    texts.push_back(chart.series[i].label);
    opts.push_back(PL_LEGEND_LINE);
    colours.push_back(chart.series[i].colour);
    styles.push_back(1);
    widths.push_back(width);
  }
  PLFLT w = 0, h = 0;
  PLINT n = static_cast<PLINT>(texts.size());
  pllegend(&w, &h, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
           PL_POSITION_RIGHT | PL_POSITION_OUTSIDE | PL_POSITION_VIEWPORT, 0.02, 0, 0.1, 0, 1, 1, 0, 0, n,
           opts.data(), 1.0, 0.9, 2.0, 1.0, colours.data(), texts.data(), nullptr, nullptr, nullptr, nullptr,
           colours.data(), styles.data(), widths.data(), nullptr, nullptr, nullptr, nullptr);
  plend();
}

// Answers a problem, or empty.
std::string DrawCharts(const std::vector<SimSample>& samples, const std::filesystem::path& folder) {
  // The cairo driver draws text through Pango: the family names the game's Chinese font.
  setenv("PLPLOT_FREETYPE_SANS_FAMILY", "WenQuanYi Micro Hei", 0);
  const std::vector<Chart> charts = {
      {"gold",
       "金币与库存矿石",
       "数量（对数）",
       true,
       {{"金币", [](const SimSample& s) { return s.gold; }, 2},
        {"库存矿石", [](const SimSample& s) { return s.stored; }, 3}}},
      {"mountains",
       "山体进度",
       "第几座山体（含已挖比例）",
       false,
       {{"山体进度", [](const SimSample& s) { return s.progress; }, 4}}},
      {"fleet",
       "矿车与等级",
       "数量与等级（对数）",
       true,
       {{"矿车总数", [](const SimSample& s) { return s.carts; }, 2, 6},
        {"最高矿车等级", [](const SimSample& s) { return s.cart_level; }, 3},
        {"仓库等级", [](const SimSample& s) { return s.warehouse_level; }, 4},
        {"商人等级", [](const SimSample& s) { return s.merchant_level; }, 5}}},
  };
  if (samples.empty()) return "no samples to chart";
  for (const char* device : {"pngcairo", "svgcairo"}) {
    if (!HasDevice(device))
      return std::string("PLplot has no ") + device + " driver (package plplot-driver-cairo)";
  }
  for (const Chart& c : charts) {
    DrawOne(c, samples, "pngcairo", (folder / (std::string(c.file) + ".png")).string());
    DrawOne(c, samples, "svgcairo", (folder / (std::string(c.file) + ".svg")).string());
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]).starts_with("-")) {
    std::cerr << "usage: cartline-charts FOLDER  (reads FOLDER/timeline.csv of cartline simulate, writes\n"
                 "       gold, mountains and fleet as PNG and SVG into FOLDER)\n";
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  std::vector<SimSample> samples;
  std::string problem = ReadTimeline(folder / "timeline.csv", samples);
  if (problem.empty()) problem = DrawCharts(samples, folder);
  if (!problem.empty()) {
    std::cerr << "cartline-charts: " << problem << '\n';
    return 1;
  }
  return 0;
}
