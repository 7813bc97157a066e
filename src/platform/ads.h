#pragma once
// Rewarded videos: what the game asks of an advertising library. Neither the desktop nor the headless
// build has an ad library, so both use the stand-in in platform/headless/; a phone build brings a
// RewardedAds of its own.
//
// The library answers through one listener, registered once. Its callbacks come later, on the frame
// loop, never inside the request that caused them; they are read when a result is delivered, so a
// component that goes away clears the listener (SetListener({})) and hears nothing more.
#include <functional>
#include <string>
#include <vector>

// The library's rewarded-video events. Every callback gets the placement id first.
struct RewardedVideoListener {
  std::function<void(const std::string& placement)> on_loaded;
  std::function<void(const std::string& placement, int code, const std::string& message)> on_load_failed;
  std::function<void(const std::string& placement)> on_play_started;
  std::function<void(const std::string& placement)> on_play_ended;
  std::function<void(const std::string& placement, int code, const std::string& message)> on_play_failed;
  std::function<void(const std::string& placement, bool rewarded)> on_closed;
  std::function<void(const std::string& placement)> on_clicked;
  std::function<void(const std::string& placement)> on_reward;
};

// Device identifiers that the consent panel tells the library not to collect or upload.
enum class AdDeviceId { Mac, Imei, AndroidId, UserAgent, Gaid, Oaid, Mnc, Mcc };

class RewardedAds {
 public:
  virtual ~RewardedAds() = default;
  virtual void Init(const std::string& app_id, const std::string& app_key) = 0;
  virtual void SetListener(RewardedVideoListener listener) = 0;
  // Loads a video for the placement (with no extra settings); on_loaded or on_load_failed follows.
  virtual void Load(const std::string& placement) = 0;
  // Shows the video of the placement; the play callbacks follow.
  virtual void Show(const std::string& placement) = 0;
  virtual void RestrictCollection(const std::vector<AdDeviceId>& ids) = 0;
};
