#pragma once
// Sound, behind an interface: an audio device makes sources and loads clips by resource path
// ("Music/BK/背景音乐", "Music/Sound/点击声音"); a source plays one clip at a volume, once or looping.
// The game's music is one looping source and each effect a source of its own. The SDL_mixer front end
// implements the device; NullAudio plays nothing and records what would have been heard, for tests and
// headless runs.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct AudioClip {
  std::string path;
  double length = 0;  // seconds
};

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual void SetClip(std::optional<AudioClip> clip) = 0;
  virtual const std::optional<AudioClip>& clip() const = 0;
  // Starts the clip from its beginning (a source without a clip stays silent and not playing).
  virtual void Play() = 0;
  // Stops it where it is (the SDL device resumes there on Play; NullAudio starts again).
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  // A one-shot source stops playing when its clip has run out; a looping one goes on.
  virtual bool IsPlaying() const = 0;
  virtual void SetVolume(float volume) = 0;  // 0 to 1
  virtual float volume() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual bool loop() const = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::unique_ptr<AudioSource> CreateSource() = 0;
  // Nothing when there is no clip at that path.
  virtual std::optional<AudioClip> LoadClip(const std::string& path) = 0;
  // Once per frame, with the frame's duration.
  virtual void Update(double) {}
};

class NullAudio : public AudioDevice {
 public:
  struct Played {
    std::string clip;
    float volume = 0;
    bool loop = false;
    bool operator==(const Played&) const = default;
  };

  NullAudio();
  std::unique_ptr<AudioSource> CreateSource() override;
  std::optional<AudioClip> LoadClip(const std::string& path) override;
  void Update(double dt) override;

  // Every Play() of a source with a clip, in order.
  const std::vector<Played>& played() const;
  void ClearPlayed();
  // Clips that fail to load, and how long every other clip lasts.
  std::set<std::string> missing;
  double clip_length = 0.5;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;  // also held by the sources, which may outlive the device
};
