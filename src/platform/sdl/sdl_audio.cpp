#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/dev_log.h"
#include "platform/sdl/sdl_support.h"

namespace {
class SdlSource;

// SDL's error text, which some sound back ends leave as stray bytes, as something fit for the log.
std::string Reason(const char* error) {
  std::string out;
  for (const char* c = error; c && *c; ++c) {
    if (*c >= ' ' && *c <= '~') out += *c;
  }
  return out.empty() ? "no reason given" : out;
}
// Whether this is a desktop without any sound card (a server, a container, a virtual machine). There
// ALSA would fill standard error with its own complaints, so only the sound servers are asked.
bool NoSoundCard() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::ifstream in("/proc/asound/cards");
  std::string cards{std::istreambuf_iterator<char>(in), {}};
  return cards.empty() || cards.find("no soundcards") != std::string::npos;
#else
  return false;
#endif
}
}  // namespace

struct SdlAudio::Mixer {
  bool open = false;
  std::unordered_map<std::string, Mix_Chunk*> chunks;  // null: looked for, not there
  std::vector<SdlSource*> owners;                      // by channel: the source playing there
  bool paused_all = false;

  ~Mixer() { Close(); }
  void Close();
  // Looks up only and never loads: a path that LoadClip was not asked for gives null, just like
  // one whose file failed to load.
  Mix_Chunk* Chunk(const std::string& path) const {
    auto it = chunks.find(path);
    return it == chunks.end() ? nullptr : it->second;
  }
  // Starts a chunk on a free channel, making more channels when all are busy; -1 on failure.
  int Start(SdlSource* source, Mix_Chunk* chunk, bool loop);
  // Clears the entry only while it still names this source; the channel may have passed to another
  // source, whose entry must stay.
  void Release(SdlSource* source, int channel) {
    if (channel >= 0 && channel < static_cast<int>(owners.size()) && owners[channel] == source) {
      owners[channel] = nullptr;
    }
  }
  // Stays true after the sound has run out, so callers that need a sounding channel ask
  // Mix_Playing as well.
  bool Owns(const SdlSource* source, int channel) const {
    return open && channel >= 0 && channel < static_cast<int>(owners.size()) && owners[channel] == source;
  }
};

namespace {

// The mixer's table points to sources by raw pointer, so the destructor has to go through Stop,
// which takes the entry out.
class SdlSource : public AudioSource {
 public:
  explicit SdlSource(std::shared_ptr<SdlAudio::Mixer> mixer) : mixer_(std::move(mixer)) {}
  ~SdlSource() override { Stop(); }

  void SetClip(std::optional<AudioClip> clip) override {
    Stop();
    clip_ = std::move(clip);
  }
  const std::optional<AudioClip>& clip() const override { return clip_; }

  void Play() override {
    if (!clip_ || !mixer_->open) return;
    if (paused_ && Owned()) {
      paused_ = false;
      // During PauseAll only the flag is cleared; ResumeAll then finds the source unpaused and
      // starts its channel.
      if (!mixer_->paused_all) Mix_Resume(channel_);
      return;
    }
    Stop();
    Mix_Chunk* chunk = mixer_->Chunk(clip_->path);
    if (!chunk) return;
    channel_ = mixer_->Start(this, chunk, loop_);
    // SDL_mixer keeps a volume per channel, not per sound, so a new channel may still have the
    // volume of its last user.
    if (channel_ >= 0) ApplyVolume();
  }
  void Pause() override {
    // Without the Mix_Playing test a finished sound could be marked paused, and the next Play
    // would resume nothing instead of starting again.
    if (Owned() && Mix_Playing(channel_)) {
      Mix_Pause(channel_);
      paused_ = true;
    }
  }
  void Stop() override {
    // Halting comes first because Owned() needs both the table entry and channel_, which the next
    // lines clear.
    if (Owned()) Mix_HaltChannel(channel_);
    mixer_->Release(this, channel_);
    channel_ = -1;
    paused_ = false;
  }
  // Mix_Playing counts paused channels too, so a source silenced by PauseAll still reports that it
  // is playing.
  bool IsPlaying() const override { return Owned() && !paused_ && Mix_Playing(channel_) != 0; }
  void SetVolume(float volume) override {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (Owned()) ApplyVolume();
  }
  float volume() const override { return volume_; }
  void SetLoop(bool loop) override { loop_ = loop; }  // heard from the next Play
  bool loop() const override { return loop_; }

  int channel() const { return Owned() ? channel_ : -1; }
  void LoseChannel() { channel_ = -1; }
  bool paused() const { return paused_; }

 private:
  bool Owned() const { return mixer_->Owns(this, channel_); }
  // Adding 0.5 rounds to the nearest step of SDL's 0 to 128: 0.7 gives 90.1, so 90.
  void ApplyVolume() { Mix_Volume(channel_, static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f)); }

  std::shared_ptr<SdlAudio::Mixer> mixer_;
  std::optional<AudioClip> clip_;
  int channel_ = -1;
  bool paused_ = false;
  bool loop_ = false;
  float volume_ = 1;
};

}  // namespace

int SdlAudio::Mixer::Start(SdlSource* source, Mix_Chunk* chunk, bool loop) {
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) {
    // Every channel busy: twice as many (effects overlap freely).
    Mix_AllocateChannels(std::max(8, static_cast<int>(owners.size()) * 2));
    // With all 16 channels of Open() busy, 32 are asked for and this second try gets one of the
    // new ones.
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0) return -1;
  // Passing -1 only asks for the channel count. A first sound on channel 16 grows a table of 16
  // entries to the full 32.
  if (channel >= static_cast<int>(owners.size())) owners.resize(Mix_AllocateChannels(-1), nullptr);
  // A channel whose sound ended is taken by the next: its old source no longer plays there.
  if (SdlSource* previous = owners[channel]; previous && previous != source) previous->LoseChannel();
  owners[channel] = source;
  // A sound started during PauseAll is held at its beginning until ResumeAll.
  if (paused_all) Mix_Pause(channel);
  return channel;
}

// Channels are halted before their chunks are freed, and sources forget their channels before the
// table goes. The open check makes a second call harmless, as both ~SdlAudio and ~Mixer call this.
void SdlAudio::Mixer::Close() {
  if (!open) return;
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  chunks.clear();
  for (SdlSource* source : owners) {
    if (source) source->LoseChannel();
  }
  owners.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open = false;
}

SdlAudio::SdlAudio(std::filesystem::path folder)
    : folder_(folder.empty() ? sdlfront::GeneratedFolder() : std::move(folder)),
      mixer_(std::make_shared<Mixer>()) {}

SdlAudio::~SdlAudio() {
  // Closed here and not left to ~Mixer, since a surviving source would keep the mixer, and the
  // sound output, alive.
  mixer_->Close();
}

bool SdlAudio::Open() {
  if (mixer_->open) return true;
  no_card_ = NoSoundCard() && !std::getenv("SDL_AUDIODRIVER");
  if (no_card_) SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = no_card_ ? "no sound card" : "no sound output: " + Reason(SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error_ = "no sound output: " + Reason(Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mixer_->open = true;
  mixer_->owners.assign(Mix_AllocateChannels(16), nullptr);
  error_.clear();
  return true;
}

bool SdlAudio::is_open() const {
  return mixer_->open;
}

std::unique_ptr<AudioSource> SdlAudio::CreateSource() {
  return std::make_unique<SdlSource>(mixer_);
}

std::optional<AudioClip> SdlAudio::LoadClip(const std::string& path) {
  if (!mixer_->open) return std::nullopt;
  auto [it, fresh] = mixer_->chunks.try_emplace(path, nullptr);
  if (fresh) {
    // A clip is a WAV file, or Ogg Vorbis where the build packed it smaller (the browser build).
    std::filesystem::path file = folder_ / std::filesystem::u8path(path + ".ogg");
    if (std::error_code ignored; !std::filesystem::exists(file, ignored)) {
      file = folder_ / std::filesystem::u8path(path + ".wav");
    }
    it->second = Mix_LoadWAV(file.string().c_str());
    if (!it->second) devlog::Warn("audio: no clip {} ({})", path, Reason(Mix_GetError()));
  }
  Mix_Chunk* chunk = it->second;
  if (!chunk) return std::nullopt;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  double bytes_per_second = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  return AudioClip{path, bytes_per_second > 0 ? chunk->alen / bytes_per_second : 0};
}

void SdlAudio::PauseAll() {
  if (!mixer_->open || mixer_->paused_all) return;
  mixer_->paused_all = true;
  Mix_Pause(-1);
}

void SdlAudio::ResumeAll() {
  if (!mixer_->open || !mixer_->paused_all) return;
  mixer_->paused_all = false;
  // Sources paused on their own stay paused.
  for (size_t channel = 0; channel < mixer_->owners.size(); ++channel) {
    SdlSource* source = mixer_->owners[channel];
    if (source && !source->paused()) Mix_Resume(static_cast<int>(channel));
  }
}

int SdlAudioChannel(const AudioSource& source) {
  // A source from another kind of device fails the cast and gives -1.
  auto* sdl = dynamic_cast<const SdlSource*>(&source);
  return sdl ? sdl->channel() : -1;
}

std::unique_ptr<AudioDevice> MakeAudioDevice(std::filesystem::path folder) {
  auto audio = std::make_unique<SdlAudio>(std::move(folder));
  if (audio->Open()) return audio;
  // Without a sound card that is how the machine is, not a fault worth a line on the terminal.
  if (audio->no_sound_card()) {
    devlog::Info("audio: {}; playing without sound", audio->error());
  } else {
    devlog::Warn("audio: {}; playing without sound", audio->error());
  }
  return std::make_unique<NullAudio>();
}
