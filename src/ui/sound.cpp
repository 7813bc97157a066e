#include "ui/sound.h"

#include <algorithm>
#include <cmath>

#include "ui/ui_context.h"

namespace {

// A volume as the audio takes it. Stored settings are the player's file and may hold anything a number
// can: what is not a volume plays as the nearest one (and what is no number at all as silence).
float Volume(float v) {
  if (std::isnan(v)) return 0;
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

Mod_声音::Mod_声音() = default;

Mod_声音::~Mod_声音() {
  if (Mod_单例模式<FrameLoop>::Exists()) Mod_单例模式<FrameLoop>::GetInstance().CancelOwner(this);
  if (Mod_单例模式<UiEngineHolder>::Exists()) Engine().CancelOwner(this);
}

void Mod_声音::Fun_播放背景音乐(const std::string& name) {
  if (!bkMusic_) bkMusic_ = Engine().audio().CreateSource();
  Engine().LoadClipAsync(
      "Music/BK/" + name,
      [this](std::optional<AudioClip> clip) {
        bkMusic_->SetClip(std::move(clip));
        bkMusic_->SetLoop(true);
        bkMusic_->SetVolume(bkValue);
        bkMusic_->Play();
      },
      this);
}

void Mod_声音::Fun_暂停播放背景() {
  if (bkMusic_) bkMusic_->Pause();
}

void Mod_声音::Fun_停止播放背景() {
  if (bkMusic_) bkMusic_->Stop();
}

void Mod_声音::Fun_改变背景大小(float v) {
  v = Volume(v);
  bkValue = v;
  if (bkMusic_) bkMusic_->SetVolume(v);
}

void Mod_声音::Fun_播放音效(const std::string& name, bool isLoop,
                            std::function<void(AudioSource*)> callBack) {
  Engine().LoadClipAsync(
      "Music/Sound/" + name,
      [this, isLoop, callBack = std::move(callBack)](std::optional<AudioClip> clip) {
        auto source = Engine().audio().CreateSource();
        source->SetClip(std::move(clip));
        source->SetLoop(isLoop);
        source->SetVolume(soundValue);
        source->Play();
        AudioSource* raw = source.get();
        // Finished effects go at the end of every frame while any plays, so that a quiet game has no
        // work on every frame and its loop may sleep.
        if (soundList_.empty()) {
          cleanup_ = Mod_单例模式<FrameLoop>::GetInstance().EachFrame(this, [this](double) { CleanUp(); });
        }
        soundList_.push_back(std::move(source));
        if (callBack) callBack(raw);
      },
      this);
}

void Mod_声音::Fun_改变音效大小(float value) {
  value = Volume(value);
  soundValue = value;
  for (auto& source : soundList_) source->SetVolume(value);
}

void Mod_声音::Fun_停止音效(AudioSource* source) {
  auto it = std::find_if(soundList_.begin(), soundList_.end(), [&](auto& s) { return s.get() == source; });
  if (it == soundList_.end()) return;
  (*it)->Stop();
  soundList_.erase(it);
}

void Mod_声音::CleanUp() {
  // From the back, so that removing an entry leaves the ones not yet visited where they are.
  for (size_t i = soundList_.size(); i-- > 0;) {
    if (!soundList_[i]->IsPlaying()) soundList_.erase(soundList_.begin() + static_cast<long>(i));
  }
  if (soundList_.empty() && cleanup_) {
    Mod_单例模式<FrameLoop>::GetInstance().Cancel(cleanup_);
    cleanup_ = 0;
  }
}
