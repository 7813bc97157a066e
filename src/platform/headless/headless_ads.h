#pragma once
// The stand-in for an advertising library: answers every request a few frames later, as a library
// would, the way it is told to (a video watched, closed early, failed), and records what it was asked.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads.h"
#include "platform/frame_loop.h"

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
