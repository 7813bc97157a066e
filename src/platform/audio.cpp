/*
 * Plays no sound but keeps a clock and a list of plays, so that code using it sees clips start and
 * run out. The device and its sources share that state; time moves only through Update, and
 * IsPlaying compares it with the moment of Play.
 */
#include "platform/audio.h"

struct NullAudio::Shared {
  double now = 0;
  std::vector<Played> played;
};

namespace {

class NullSource : public AudioSource {
 public:
  explicit NullSource(std::shared_ptr<NullAudio::Shared> shared) : shared_(std::move(shared)) {}

  void SetClip(std::optional<AudioClip> clip) override {
    Stop();
    clip_ = std::move(clip);
  }
  const std::optional<AudioClip>& clip() const override { return clip_; }
  void Play() override {
    if (!clip_) return;
    playing_ = true;
    started_ = shared_->now;
    // Volume and loop are recorded as they stand now; setting them later does not alter the entry.
    shared_->played.push_back({clip_->path, volume_, loop_});
  }
  void Pause() override { playing_ = false; }
  void Stop() override { playing_ = false; }
  bool IsPlaying() const override {
    // A 0.5 second clip started at 2.0 plays until the clock reaches 2.5, where the difference is
    // no longer below the length.
    return playing_ && clip_ && (loop_ || shared_->now - started_ < clip_->length);
  }
  void SetVolume(float volume) override { volume_ = volume; }
  float volume() const override { return volume_; }
  void SetLoop(bool loop) override { loop_ = loop; }
  bool loop() const override { return loop_; }

 private:
  std::shared_ptr<NullAudio::Shared> shared_;
  std::optional<AudioClip> clip_;
  bool playing_ = false;
  bool loop_ = false;
  float volume_ = 1;
  double started_ = 0;
};

}  // namespace

NullAudio::NullAudio() : shared_(std::make_shared<Shared>()) {}

std::unique_ptr<AudioSource> NullAudio::CreateSource() {
  return std::make_unique<NullSource>(shared_);
}

std::optional<AudioClip> NullAudio::LoadClip(const std::string& path) {
  if (missing.contains(path)) return std::nullopt;
  // The length is copied into the clip, so a later change of clip_length affects only clips loaded
  // afterwards.
  return AudioClip{path, clip_length};
}

void NullAudio::Update(double dt) {
  shared_->now += dt;
}

const std::vector<NullAudio::Played>& NullAudio::played() const {
  return shared_->played;
}

void NullAudio::ClearPlayed() {
  shared_->played.clear();
}
