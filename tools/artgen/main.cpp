// cartline_artgen: draws the game's pictures and synthesises its sounds into a folder.
//
//   cartline_artgen OUT_DIR [--verbose] [--sheet SHEET.png] [--only
//   skin|icons|scene|mountains|planets|sounds|music]
//
// --verbose prints each family's time and each sound's measurements; --sheet also writes a contact
// sheet of every picture and two mock-up screens beside it, for looking at the art.
// Everything is computed from code and fixed seeds: the same build writes the same bytes every time.
// The families run on worker threads, each into its own output, merged afterwards in a fixed order,
// so the manifest does not depend on which thread finishes first.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "families.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Task {
  const char* family;
  std::function<void(art::Output&)> make;
};

std::vector<Task> Tasks() {
  std::vector<Task> tasks = {{"skin", art::DrawSkin}, {"icons", art::DrawIcons}, {"scene", art::DrawScene}};
  for (int first = 0; first < 10; first += 2)
    tasks.push_back({"mountains", [first](art::Output& o) { art::DrawMountains(o, first, 2); }});
  for (int first = 0; first < 10; first += 2)
    tasks.push_back({"planets", [first](art::Output& o) { art::DrawPlanets(o, first, 2); }});
  tasks.push_back({"sounds", art::MakeSounds});
  tasks.push_back({"music", art::MakeMusic});
  return tasks;
}

long long MsSince(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

int Usage() {
  std::fprintf(stderr, "usage: cartline_artgen OUT_DIR [--verbose] [--sheet SHEET.png] [--only FAMILY]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string outDir = argv[1], sheet, only;
  bool verbose = false;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--verbose"))
      verbose = true;
    else if (!std::strcmp(argv[i], "--sheet") && i + 1 < argc)
      sheet = argv[++i];
    else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
      only = argv[++i];
    else
      return Usage();
  }

  auto started = Clock::now();
  struct Running {
    const char* family;
    std::future<std::pair<art::Output, long long>> result;
  };
  std::vector<Running> running;
  for (Task& t : Tasks()) {
    if (!only.empty() && only != t.family) continue;
    running.push_back({t.family, std::async(std::launch::async, [&outDir, &sheet, make = t.make] {
                         auto t0 = Clock::now();
                         art::Output part(outDir, !sheet.empty());
                         make(part);
                         return std::pair<art::Output, long long>(std::move(part), MsSince(t0));
                       })});
  }
  art::Output out(outDir, !sheet.empty());
  for (Running& r : running) {
    auto [part, ms] = r.result.get();
    if (verbose) std::printf("artgen: %-9s %5lld ms\n", r.family, ms);
    out.Absorb(std::move(part));
  }
  bool ok = out.Finish();
  if (verbose) std::fputs(out.log().c_str(), stdout);
  if (!sheet.empty()) {
    std::filesystem::path p(sheet);
    std::filesystem::path stem = p.parent_path() / p.stem();
    ok = art::DrawContactSheet(out.previews(), sheet) && ok;
    if (only.empty())
      ok = art::DrawMockups(out.previews(), stem.string() + "-screen.png", stem.string() + "-window.png") &&
           ok;
  }
  std::printf("artgen: wrote %s in %lld ms\n", outDir.c_str(), MsSince(started));
  return ok ? 0 : 1;
}
