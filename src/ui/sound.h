#pragma once
// The sound manager: one looping music track and any number of one-shot effects, each effect on a
// source of its own that goes once it has finished. Clips come from "Music/BK/" and "Music/Sound/".
// The volumes are pushed in by start-up and the settings window; the manager does not save them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/frame_loop.h"

class Mod_声音 {
 public:
  Mod_声音();
  ~Mod_声音();

  void Fun_播放背景音乐(const std::string& name);
  void Fun_暂停播放背景();
  void Fun_停止播放背景();
  // Both volumes are clamped to [0, 1] (a stored value beyond it plays as the nearest end).
  void Fun_改变背景大小(float v);
  // callBack receives the new source once its clip has loaded and it has started.
  void Fun_播放音效(const std::string& name, bool isLoop, std::function<void(AudioSource*)> callBack);
  void Fun_改变音效大小(float value);
  void Fun_停止音效(AudioSource* source);

  float bkValue = 0.5f;
  float soundValue = 0.5f;
  AudioSource* bkMusic() const { return bkMusic_.get(); }
  const std::vector<std::unique_ptr<AudioSource>>& soundList() const { return soundList_; }

 private:
  void CleanUp();

  std::unique_ptr<AudioSource> bkMusic_;
  std::vector<std::unique_ptr<AudioSource>> soundList_;
  TimerId cleanup_ = 0;  // the per-frame clean-up while effects play
};
