#pragma once
// Rewarded videos: what the game asks of an advertising library, and the headless stand-in that answers
// in its place. Neither the desktop nor the headless build has an ad library, so both use the stand-in;
// a phone build brings a RewardedAds of its own.
//
// The library answers through one listener, registered once. Its callbacks come later, on the frame
// loop, never inside the request that caused them; they are read when a result is delivered, so a
// component that goes away clears the listener (SetListener({})) and hears nothing more.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frame_loop.h"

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

// What the stand-in answers:
//   reward     play started, reward, play ended, closed (rewarded)
//   close      play started, closed (not rewarded): the player gave up before the reward
//   play-fail  play failed
//   load-fail  every load fails; a show has no video to start and answers nothing of its own (the
//              failure arrives through the load that follows every show)
// Loads answer "loaded" in every mode but load-fail.
enum class AdAnswer { Reward, Close, PlayFail, LoadFail };

std::optional<AdAnswer> ParseAdAnswer(std::string_view text);
std::string_view AdAnswerName(AdAnswer answer);

class HeadlessAds : public RewardedAds {
 public:
  // Answers come kAnswerFrames frames after the request.
  static constexpr int kAnswerFrames = 3;

  struct Request {
    enum class Kind { Init, Load, Show };
    Kind kind = Kind::Load;
    std::string id;  // the app id for Init, else the placement
  };

  // The loop is looked up at each request, so the stand-in may outlive the loop it was made with.
  explicit HeadlessAds(std::function<FrameLoop&()> loop);

  void Init(const std::string& app_id, const std::string& app_key) override;
  void SetListener(RewardedVideoListener listener) override { listener_ = std::move(listener); }
  void Load(const std::string& placement) override;
  void Show(const std::string& placement) override;
  void RestrictCollection(const std::vector<AdDeviceId>& ids) override { restricted = ids; }

  // From now on, for requests made after this (one already waiting keeps the answer it was given).
  AdAnswer answer = AdAnswer::Reward;
  std::vector<Request> requests;
  std::vector<AdDeviceId> restricted;
  const std::string& app_key() const { return app_key_; }

 private:
  void AnswerLater(std::function<void(const RewardedVideoListener&)> answer);

  std::function<FrameLoop&()> loop_;
  std::string app_key_;  // a deployment secret: kept, never logged
  RewardedVideoListener listener_;
  // Owner of the pending answers; they do nothing once the stand-in is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
