#pragma once
// Where the generated files go: pictures and sounds by resource path, and the manifest skin.json
// that tells the game each picture's size and nine-slice borders.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "synth.h"

namespace art {

// Borders in pixels that keep their size when a picture is stretched; the middle stretches.
struct Slice {
  int left, top, right, bottom;
};

struct Preview {
  std::string name;
  Canvas picture;  // a thumbnail when the picture is big
  std::optional<Slice> slice;
  std::optional<Canvas> full;  // kept for the mock-up screens (all but most site pictures)
};

class Output {
 public:
  Output(std::filesystem::path root, bool keepPreviews);

  // Writes "<resource>.png" and lists it in the manifest.
  void Picture(const std::string& resource, const Canvas& c, const std::string& purpose,
               std::optional<Slice> slice = std::nullopt);
  // Writes a PNG at `file` that is not listed in the manifest: pictures for the desktop, not the game.
  void DesktopPicture(const std::string& file, const Canvas& c);
  // Writes "<resource>.wav" and lists it with its measurements.
  void Sound(const std::string& resource, const Wave& w, const std::string& purpose);
  // Extra manifest data (for example how the two cart parts stack).
  void Note(const std::string& key, nlohmann::ordered_json value);
  // Takes over what another output (one per worker thread) has written, after this one's entries.
  void Absorb(Output&& other);
  // Writes skin.json; false if any file could not be written.
  bool Finish();
  // Measurements of the sounds written, one line each.
  const std::string& log() const { return log_; }

  const std::vector<Preview>& previews() const { return previews_; }

 private:
  void WriteFile(const std::filesystem::path& rel, const std::vector<uint8_t>& bytes);

  std::filesystem::path root_;
  bool keepPreviews_;
  bool ok_ = true;
  nlohmann::ordered_json sprites_ = nlohmann::ordered_json::object();
  nlohmann::ordered_json sounds_ = nlohmann::ordered_json::object();
  nlohmann::ordered_json notes_ = nlohmann::ordered_json::object();
  std::vector<Preview> previews_;
  std::string log_;
};

}  // namespace art
