#pragma once
// Waiting in tests for what arrives through the event loop (sound servers,
// media back ends).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Pumps events until done() or ms milliseconds have passed; false on the latter.
inline bool PumpUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

inline void Pump(int ms) { PumpUntil([] { return false; }, ms); }

}  // namespace testsupport
