#include "platform/keys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <array>

namespace platform {
namespace {

struct KeyState {
  bool down = false;
  bool pressed = false;
};
std::array<KeyState, 3> g_keys;
std::function<void(LatchKey)> g_hook;

KeyState& State(LatchKey k) { return g_keys[static_cast<std::size_t>(k)]; }

class KeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      auto* ke = static_cast<QKeyEvent*>(event);
      LatchKey k;
      switch (ke->key()) {
        case Qt::Key_Escape: k = LatchKey::Escape; break;
        case Qt::Key_F2: k = LatchKey::F2; break;
        case Qt::Key_F5: k = LatchKey::F5; break;
        default: return QObject::eventFilter(watched, event);
      }
      if (!ke->isAutoRepeat() || event->type() == QEvent::KeyPress) {
        if (event->type() == QEvent::KeyPress) FeedKeyDown(k);
        else FeedKeyUp(k);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

bool PollKey(LatchKey key) {
  if (g_hook) g_hook(key);
  KeyState& s = State(key);
  bool result = s.down || s.pressed;
  s.pressed = false;
  return result;
}

void FeedKeyDown(LatchKey key) {
  State(key).down = true;
  State(key).pressed = true;
}

void FeedKeyUp(LatchKey key) { State(key).down = false; }

void ResetKeys() { g_keys = {}; }

void SetKeyPollHook(std::function<void(LatchKey)> hook) { g_hook = std::move(hook); }

void InstallKeyLatch(QObject* application) {
  // Each event reaches the filter once per receiver; only the application's
  // own dispatch is watched, so a key counts once.
  static KeyFilter* filter = nullptr;
  if (!filter) {
    filter = new KeyFilter(application);
    application->installEventFilter(filter);
  }
}

}  // namespace platform
