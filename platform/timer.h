#pragma once
// A window timer as the windows use them: enabled flag, interval in ms, one
// handler. An interval of 0 never fires (a QTimer of 0 would fire at once).
#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

class Timer : public QObject {
 public:
  explicit Timer(QObject* parent = nullptr);
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  void SetInterval(int ms);
  int Interval() const { return interval_; }
  std::function<void()> OnTimer;
  // Runs the handler as a tick would (tests step timers with it).
  void Fire();

 private:
  void Apply();
  QTimer timer_;
  bool enabled_ = true;
  int interval_ = 1000;
};

}  // namespace platform
