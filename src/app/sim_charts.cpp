/*
 * Turns the state of the running game into samples and draws a run's samples as line charts with
 * PLplot. TakeSample reads the stores at one moment; DrawCharts later takes the whole list, checks
 * for the drivers and hands each chart to DrawOne once per picture format. A chart is plain data
 * whose series carry functions that pick a value out of a sample, so DrawOne knows nothing of gold
 * or carts.
 */
#include "app/sim_charts.h"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "state/all_stores.h"

namespace {

// The colour is an index into the palette that DrawOne sets up, not an RGB value.
struct Series {
  const char* label;
  std::function<double(const SimSample&)> value;
  PLINT colour;
};

struct Chart {
  const char* file;
  const char* title;
  const char* y_label;
  bool log_y;
  std::vector<Series> series;
};

// Anything below 1, zero included, counts as 1 and plots at 0, because the logarithm of zero would
// be minus infinity. 1000 plots at 3.
double Log(double v) {
  return std::log10(std::max(v, 1.0));
}

// Decades between labels on a logarithmic axis: about six labels, never one on every decade of a
// range that spans thirty.
int DecadesPerLabel(double decades) {
  // The first step that leaves at most seven intervals wins: 12 decades take step 2 (6 intervals),
  // 30 decades take step 5.
  for (int step : {1, 2, 3, 4, 5, 10, 20, 50, 100}) {
    if (decades / step <= 7) return step;
  }
  // A finite double stays below 309 decades, which step 50 already covers, so only a range that is
  // not finite gets here.
  return 200;
}

// PLplot's drivers are plug-ins found at run time; without one, plinit would ask on standard input
// for another device and end the program, so the charts are given up with a reason instead.
bool HasDevice(const std::string& name) {
  // The count goes in as the room in both arrays and comes back as the number of devices listed.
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

// Draws one picture. Device, file, size and background are set before plinit opens the output. It
// needs at least one sample, or the vertical range would come from the 1e300 start values.
void DrawOne(const Chart& chart, const std::vector<SimSample>& s, const std::string& device,
             const std::string& file) {
  plsdev(device.c_str());
  plsfnam(file.c_str());
  plsetopt("geometry", "900x540");
  plscolbg(255, 255, 255);
  plinit();
  // Index 1 is the ink of axes and text; 2 to 5 are the curve colours that the series in
  // DrawCharts refer to.
  plscol0(1, 40, 40, 40);
  plscol0(2, 214, 120, 30);
  plscol0(3, 40, 110, 200);
  plscol0(4, 60, 160, 80);
  plscol0(5, 180, 60, 140);
  plschr(0, 0.9);
  std::vector<PLFLT> x;
  for (const SimSample& p : s) x.push_back(p.hours);
  // The range starts inside out so that the first value sets both ends. All series share it, and
  // with log_y it is measured in decades.
  double ymin = 1e300, ymax = -1e300;
  std::vector<std::vector<PLFLT>> ys;
  for (const Series& line : chart.series) {
    std::vector<PLFLT> y;
    for (const SimSample& p : s) y.push_back(chart.log_y ? Log(line.value(p)) : line.value(p));
    for (double v : y) ymin = std::min(ymin, v), ymax = std::max(ymax, v);
    ys.push_back(std::move(y));
  }
  // Equal values would leave no height: a progress that stays at 0 would ask plwind for a window
  // from 0 to 0, which it rejects.
  if (!(ymax > ymin)) ymax = ymin + 1;
  // Samples come in order of time, so the last is the rightmost. A lone sample at hour 0 gets an
  // axis of one hour.
  double xmax = x.empty() || x.back() <= 0 ? 1 : x.back();
  plcol0(1);
  pladv(0);
  plvsta();
  if (chart.log_y) {
    const int step = DecadesPerLabel(std::ceil(ymax) - std::floor(ymin));
    // The axis starts and ends on a labelled decade, with a minor tick on every decade between.
    const double low = std::floor(std::floor(ymin) / step) * step;
    // Values from 3.2 to 15.5 span 13 decades, so the step is 2 and the axis runs from 2 to 16.
    const double high = std::max(low + step, std::ceil(std::ceil(ymax) / step) * step);
    plwind(0, xmax, low, high);
    // PLplot's own logarithmic labels sit on every decade, so the powers are written here.
    plslabelfunc(
        [](PLINT, PLFLT value, char* label, PLINT length, PLPointer) {
          std::snprintf(label, static_cast<size_t>(length), "10#u%d#d", static_cast<int>(std::lround(value)));
        },
        nullptr);
    // The "o" in the y options sends the labels through the function above. Major ticks lie step
    // apart with step subdivisions, hence one minor tick per decade.
    plbox("bcnst", 0, 0, "bcnstov", step, step);
    plslabelfunc(nullptr, nullptr);
  } else {
    // The linear axis starts at 0 whatever the lowest value, with 5 percent of head room: a top
    // value of 4 gives 4.2.
    plwind(0, xmax, 0, ymax * 1.05);
    plbox("bcnst", 0, 0, "bcnstv", 0, 0);
  }
  pllab("游戏时间（小时）", chart.y_label, chart.title);
  std::vector<const char*> texts;
  std::vector<PLINT> opts, colours, styles;
  std::vector<PLFLT> widths;
  for (size_t i = 0; i < ys.size(); ++i) {
    plcol0(chart.series[i].colour);
    plwidth(2);
    plline(static_cast<PLINT>(x.size()), x.data(), ys[i].data());
    texts.push_back(chart.series[i].label);
    opts.push_back(PL_LEGEND_LINE);
    colours.push_back(chart.series[i].colour);
    styles.push_back(1);
    widths.push_back(2);
  }
  PLFLT w = 0, h = 0;
  PLINT n = static_cast<PLINT>(texts.size());
  // The null arrays describe boxes and symbols, which no entry uses, since each is marked as a
  // line.
  pllegend(&w, &h, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
           PL_POSITION_BOTTOM | PL_POSITION_RIGHT | PL_POSITION_INSIDE, 0.02, 0.02, 0.1, 0, 1, 1, 0, 0, n,
           opts.data(), 1.0, 0.9, 2.0, 1.0, colours.data(), texts.data(), nullptr, nullptr, nullptr, nullptr,
           colours.data(), styles.data(), widths.data(), nullptr, nullptr, nullptr, nullptr);
  // Finishes the file and closes PLplot's output, so the next picture starts from a new plinit.
  plend();
}

}  // namespace

// Reads the live stores, so it must be called at the moment it records; gameSeconds only dates the
// sample. Big integers become doubles, exact enough for a curve.
SimSample TakeSample(double gameSeconds) {
  SimSample s;
  s.hours = gameSeconds / 3600;
  s.gold = 玩家().Date.金币Ex().convert_to<double>();
  s.stored = 仓库().Date.已存容量Ex().convert_to<double>();
  s.progress = 玩家().Date.当前山体ID;
  // A size of 0 is skipped, as it would divide by zero. Mountain 3 with 250 of 1000 dug gives
  // 3.25.
  if (const Zdy_山体信息* site = 山体().Fun_当前山体(); site && site->山体大小Ex > 0) {
    s.progress += std::min(1.0, site->已挖取Ex.convert_to<double>() / site->山体大小Ex.convert_to<double>());
  }
  s.carts = 派遣().Fun_获取总矿车数量().convert_to<double>();
  for (const auto& [id, t] : 矿车().Date)
    s.cart_level = std::max(s.cart_level, static_cast<double>(t.矿车等级));
  s.warehouse_level = static_cast<double>(仓库().Date.仓库等级);
  s.merchant_level = static_cast<double>(商人().Date.商人等级);
  return s;
}

// Both drivers are checked before anything is drawn, so a missing one leaves no half set of
// pictures. A font family already set in the environment is kept.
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
       {{"矿车总数", [](const SimSample& s) { return s.carts; }, 2},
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
