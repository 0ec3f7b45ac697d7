/*
 * Runs OnTimer from a QTimer while enabled with a positive interval; both setters go through
 * Apply, which restarts the wait even for an unchanged value.
 */
#include "platform/timer.h"

namespace platform {

Timer::Timer(QObject* parent) : QObject(parent) {
  connect(&timer_, &QTimer::timeout, this, [this] { Fire(); });
  Apply();
}

void Timer::SetEnabled(bool on) {
  enabled_ = on;
  Apply();
}

void Timer::SetInterval(int ms) {
  interval_ = ms;
  Apply();
}

void Timer::Fire() {
  if (OnTimer) OnTimer();
}

void Timer::Apply() {
  if (enabled_ && interval_ > 0) {
    timer_.start(interval_);
  } else {
    timer_.stop();
  }
}

}  // namespace platform
