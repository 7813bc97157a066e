#include "platform/frame_pacer.h"

#include <algorithm>

namespace {
// A present that takes more than this share of the refresh interval waited for the display.
constexpr double kWaitingShare = 0.5;
// The weight of the newest present in the moving average.
constexpr double kNewest = 0.1;
}  // namespace

void FramePacer::FrameDone(double start, double end, bool presented, double present_seconds) {
  ++frames_;
  last_start_ = start;
  last_presented_ = presented;
  if (second_start_ < 0) second_start_ = start;
  if (end - second_start_ >= 1) {
    // A second with no frame at all (a sleeping loop) shows none.
    shown_last_second_ = end - second_start_ < 2 ? static_cast<double>(shown_in_second_) : 0;
    second_start_ = end;
    shown_in_second_ = 0;
  }
  if (!presented) return;
  ++shown_;
  ++shown_in_second_;
  present_total_ += present_seconds;
  present_average_ =
      shown_ == 1 ? present_seconds : present_average_ + kNewest * (present_seconds - present_average_);
}

bool FramePacer::PresentsWait() const {
  return shown_ > 0 && present_average_ >= kWaitingShare * refresh_;
}

double FramePacer::WaitBeforeNextFrame(double now) const {
  if (last_start_ < 0) return 0;
  // A present that waits for the display paced the loop already, unless the cap is slower; a frame
  // that presented nothing waited for nothing.
  double interval = last_presented_ && PresentsWait() && cap_ <= refresh_ ? 0 : Interval();
  return std::max(0.0, last_start_ + interval - now);
}
