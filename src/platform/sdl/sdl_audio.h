#pragma once
// Sound through SDL_mixer: every source plays its clip on a mixer channel of its own for as long as it
// plays (the looping music and any number of one-shot effects at once, each at its own volume). Clips
// are WAV files by resource path under the generated folder ("Music/Sound/点击声音" →
// Music/Sound/点击声音.wav), or Ogg Vorbis files of the same name where a build packed them smaller
// (the browser build), loaded once.
//
// Open() fails cleanly on a machine without sound output; MakeAudioDevice() then falls back to NullAudio
// and says so in one line of the developer log.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio.h"

class SdlAudio : public AudioDevice {
 public:
  // An empty folder: sdlfront::GeneratedFolder().
  explicit SdlAudio(std::filesystem::path folder = {});
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Starts the sound output; false, with error(), when there is none.
  bool Open();
  bool is_open() const;
  const std::string& error() const { return error_; }
  // Whether the machine has no sound card at all (then only the sound servers were tried).
  bool no_sound_card() const { return no_card_; }

  std::unique_ptr<AudioSource> CreateSource() override;
  std::optional<AudioClip> LoadClip(const std::string& path) override;

  // Everything falls silent while the app is in the background, and goes on where it was after.
  void PauseAll();
  void ResumeAll();

  struct Mixer;

 private:
  std::filesystem::path folder_;
  std::string error_;
  bool no_card_ = false;
  std::shared_ptr<Mixer> mixer_;  // also held by the sources, which may outlive the device
};

// The mixer channel a source plays on (-1: none), for tests and diagnostics.
int SdlAudioChannel(const AudioSource& source);

// SdlAudio when the sound output opens, else NullAudio (and one line in the developer log).
std::unique_ptr<AudioDevice> MakeAudioDevice(std::filesystem::path folder = {});
