/*
 * Writes each picture and sound under the root as soon as it is handed over, and gathers its
 * manifest entry in memory. Any failed write clears ok_, which nothing sets again, while the
 * remaining files are still attempted. Absorb merges the entries, previews, log and failure state
 * of another Output, so it has to run before Finish, which turns the gathered entries into the
 * manifest.
 */
#include "output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace art {

namespace {

double Round2(double v) {
  return std::round(v * 100) / 100;
}

}  // namespace

Output::Output(std::filesystem::path root, bool keepPreviews)
    : root_(std::move(root)), keepPreviews_(keepPreviews) {}

void Output::WriteFile(const std::filesystem::path& rel, const std::vector<uint8_t>& bytes) {
  std::filesystem::path full = root_ / rel;
  std::error_code ec;
  // The error code only keeps this from throwing: if the folder is missing, the stream fails to
  // open and the check below reports it.
  std::filesystem::create_directories(full.parent_path(), ec);
  std::ofstream f(full, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    std::fprintf(stderr, "artgen: cannot write %s\n", full.c_str());
    ok_ = false;
  }
}

void Output::Picture(const std::string& resource, const Canvas& c, const std::string& purpose,
                     std::optional<Slice> slice) {
  std::filesystem::path full = root_ / (resource + ".png");
  std::error_code ec;
  std::filesystem::create_directories(full.parent_path(), ec);
  if (!SavePng(c, full)) {
    std::fprintf(stderr, "artgen: cannot write %s\n", full.c_str());
    ok_ = false;
  }
  nlohmann::ordered_json entry;
  entry["file"] = resource + ".png";
  entry["size"] = {c.width(), c.height()};
  if (slice) entry["slice"] = {slice->left, slice->top, slice->right, slice->bottom};
  entry["purpose"] = purpose;
  // A repeated resource name replaces the earlier entry. The entry is made even after a failed
  // save, but then Finish writes no manifest.
  sprites_[resource] = entry;
  if (keepPreviews_) {
    // Big pictures are kept as thumbnails; the contact sheet only needs to show them.
    float scale = std::min(1.0f, 300.0f / std::max(c.width(), c.height()));
    // A 640 x 400 picture has scale 0.46875 and becomes 300 x 187. The lower limit of 1 keeps very
    // thin pictures from shrinking to nothing.
    int w = std::max(1, static_cast<int>(c.width() * scale)),
        h = std::max(1, static_cast<int>(c.height() * scale));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Of the pictures under that prefix, just these two keep a full-size copy, which limits
    // memory.
    bool mock = resource.rfind("Res/山/", 0) != 0 || resource == "Res/山/0" || resource == "Res/山/22";
    previews_.push_back(
        {resource, scale < 1 ? c.Resized(w, h) : c, slice, mock ? std::optional<Canvas>(c) : std::nullopt});
  }
}

void Output::DesktopPicture(const std::string& file, const Canvas& c) {
  std::filesystem::path full = root_ / file;
  std::error_code ec;
  std::filesystem::create_directories(full.parent_path(), ec);
  if (!SavePng(c, full)) {
    std::fprintf(stderr, "artgen: cannot write %s\n", full.c_str());
    // Though unlisted, a desktop picture that fails still holds back the manifest.
    ok_ = false;
  }
}

void Output::Sound(const std::string& resource, const Wave& w, const std::string& purpose) {
  WriteFile(resource + ".wav", WavBytes(w));
  WaveStats st = Measure(w);
  nlohmann::ordered_json entry;
  entry["file"] = resource + ".wav";
  entry["seconds"] = Round2(st.seconds);
  entry["rate"] = w.rate;
  entry["loop"] = w.circular;
  entry["peak_dbfs"] = Round2(st.peakDb);
  entry["rms_dbfs"] = Round2(st.rmsDb);
  entry["purpose"] = purpose;
  sounds_[resource] = entry;
  char line[256];
  int n =
      std::snprintf(line, sizeof line, "  %-28s %6.2f s  peak %6.2f dBFS  rms %6.2f dBFS  dc %+.1e  %s",
                    resource.c_str(), st.seconds, st.peakDb, st.rmsDb, st.dc, st.clipped ? "CLIPPED" : "ok");
  // The return value of snprintf is the length the whole line needed, so it can exceed the buffer.
  // Appending is allowed only when the first part fitted; otherwise line + n would point outside
  // it.
  if (w.circular && n > 0 && n < static_cast<int>(sizeof line))
    std::snprintf(line + n, sizeof line - n, "  seam jump %.4f (typical step %.4f)", st.seamJump,
                  st.typicalStep);
  log_ += line;
  log_ += "\n";
}

// Takes no lock, so the other output must no longer be in use by its thread. The order of these
// calls sets the order of the manifest and log; for a key present in both, the absorbed value
// wins.
void Output::Absorb(Output&& other) {
  ok_ = ok_ && other.ok_;
  for (auto& [k, v] : other.sprites_.items()) sprites_[k] = v;
  for (auto& [k, v] : other.sounds_.items()) sounds_[k] = v;
  for (auto& [k, v] : other.notes_.items()) notes_[k] = v;
  for (Preview& p : other.previews_) previews_.push_back(std::move(p));
  log_ += other.log_;
}

void Output::Note(const std::string& key, nlohmann::ordered_json value) {
  notes_[key] = std::move(value);
}

bool Output::Finish() {
  // The build takes skin.json as the sign that the folder is complete: write it only then.
  if (!ok_) return false;
  // One entry per line: easy to read and to diff, and still plain JSON.
  std::string text = "{\n  \"comment\": ";
  text +=
      nlohmann::ordered_json(
          "Made by tools/artgen at build time. slice = [left, top, right, bottom]: borders in pixels that "
          "keep their size when the picture is stretched (nine-slice). Sizes are pixels of the 720 x 1280 "
          "reference canvas.")
          .dump();
  // The leading comma is right for each section because the comment entry always comes before it.
  // Keys pass through the JSON library to get their quotes and escapes, and an empty section still
  // yields a valid object.
  auto section = [&text](const char* name, const nlohmann::ordered_json& entries) {
    text += ",\n  \"" + std::string(name) + "\": {";
    bool first = true;
    for (auto& [k, v] : entries.items()) {
      text += (first ? "\n    " : ",\n    ") + nlohmann::ordered_json(k).dump() + ": " + v.dump();
      first = false;
    }
    text += "\n  }";
  };
  section("sprites", sprites_);
  section("sounds", sounds_);
  section("layout", notes_);
  text += "\n}\n";
  WriteFile("skin.json", std::vector<uint8_t>(text.begin(), text.end()));
  // Read again here because writing skin.json can itself have failed.
  return ok_;
}

}  // namespace art
