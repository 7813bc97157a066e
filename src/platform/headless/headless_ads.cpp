/*
 * Imitates a rewarded-video ad service without playing any video. Init, Load and Show append to a
 * shared request record, and the current answer selects which callbacks a Load or Show will
 * produce. Those callbacks go through AnswerLater, which runs them from the frame loop, so the
 * caller has returned before its listener hears anything. The answer is read when the request is
 * made, the listener only at delivery.
 */
#include "platform/headless/headless_ads.h"

#include <array>
#include <utility>

#include "platform/dev_log.h"

namespace {

// Both lookups read this table: an AdAnswer without a row cannot be parsed and is logged as "?".
constexpr std::array<std::pair<std::string_view, AdAnswer>, 4> kAnswers = {{
    {"reward", AdAnswer::Reward},
    {"close", AdAnswer::Close},
    {"play-fail", AdAnswer::PlayFail},
    {"load-fail", AdAnswer::LoadFail},
}};

// The codes a real library gives are its own; these only have to be recognisable in a log.
constexpr int kNoFillCode = 204;
constexpr int kPlayErrorCode = 500;

}  // namespace

std::optional<AdAnswer> ParseAdAnswer(std::string_view text) {
  for (const auto& [name, answer] : kAnswers) {
    if (name == text) return answer;
  }
  return std::nullopt;
}

std::string_view AdAnswerName(AdAnswer answer) {
  for (const auto& [name, value] : kAnswers) {
    if (value == answer) return name;
  }
  return "?";
}

HeadlessAds::HeadlessAds(std::function<FrameLoop&()> loop) : loop_(std::move(loop)) {}

void HeadlessAds::Init(const std::string& app_id, const std::string& app_key) {
  requests.push_back({Request::Kind::Init, app_id});
  // The key stays out of both the request record and the log line.
  app_key_ = app_key;
  devlog::Info("ads: init {} (stand-in, answers {})", app_id, AdAnswerName(answer));
}

void HeadlessAds::Load(const std::string& placement) {
  requests.push_back({Request::Kind::Load, placement});
  if (answer == AdAnswer::LoadFail) {
    AnswerLater([placement](const RewardedVideoListener& l) {
      if (l.on_load_failed) l.on_load_failed(placement, kNoFillCode, "no video to load (stand-in)");
    });
  } else {
    AnswerLater([placement](const RewardedVideoListener& l) {
      if (l.on_loaded) l.on_loaded(placement);
    });
  }
}

void HeadlessAds::Show(const std::string& placement) {
  requests.push_back({Request::Kind::Show, placement});
  devlog::Info("ads: show {} (stand-in answers {})", placement, AdAnswerName(answer));
  switch (answer) {
    case AdAnswer::Reward:
      AnswerLater([placement](const RewardedVideoListener& l) {
        if (l.on_play_started) l.on_play_started(placement);
        if (l.on_reward) l.on_reward(placement);
        if (l.on_play_ended) l.on_play_ended(placement);
        // The flag agrees with the reward: true here after on_reward, false in the Close case,
        // which also skips on_play_ended.
        if (l.on_closed) l.on_closed(placement, true);
      });
      break;
    case AdAnswer::Close:
      AnswerLater([placement](const RewardedVideoListener& l) {
        if (l.on_play_started) l.on_play_started(placement);
        if (l.on_closed) l.on_closed(placement, false);
      });
      break;
    case AdAnswer::PlayFail:
      AnswerLater([placement](const RewardedVideoListener& l) {
        if (l.on_play_failed)
          l.on_play_failed(placement, kPlayErrorCode, "the video failed to play (stand-in)");
      });
      break;
    // Only Load reports this failure; a Show is recorded but calls nothing back.
    case AdAnswer::LoadFail:
      break;
  }
}

void HeadlessAds::AnswerLater(std::function<void(const RewardedVideoListener&)> deliver) {
  // Shared because the frame loop calls a fresh copy of the function each frame, so a count held
  // by value would never go down. From 2, the first call leaves 1 and returns, the second reaches
  // 0 and delivers.
  auto frames_left = std::make_shared<int>(kAnswerFrames);
  auto id = std::make_shared<TimerId>(0);
  std::weak_ptr<int> alive = alive_;
  auto loop = loop_;
  *id = loop().EachFrame(alive_.get(),
                         [this, frames_left, id, alive, loop, deliver = std::move(deliver)](double) {
                           if (--*frames_left > 0) return;
                           // Cancelled before delivery, through the captured loop and id, since
                           // this object may already be gone.
                           loop().Cancel(*id);
                           // Copied: a callback may set a new listener (or destroy what set this one).
                           if (!alive.expired()) {
                             RewardedVideoListener listener = listener_;
                             deliver(listener);
                           }
                         });
}
