#include "platform/keys.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QSocketNotifier>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kKeyCount = 3;

struct KeyState {
  bool down = false;
  bool pressed = false;
  // Window-system times of the last press and release: the application's
  // event filter and the private connection below report the same key
  // event, and it must count once.
  std::uint32_t pressTime = 0;
  std::uint32_t releaseTime = 0;
};
std::array<KeyState, kKeyCount> g_keys;
std::function<void(LatchKey)> g_hook;

KeyState& State(LatchKey k) { return g_keys[static_cast<std::size_t>(k)]; }

// False when an event of this time was seen already; time 0 (events made
// by the program itself) always counts.
bool Fresh(std::uint32_t& last, unsigned long time) {
  if (time == 0) return true;
  const auto t = static_cast<std::uint32_t>(time);
  // The window system's clock wraps after 49 days.
  if (last != 0 && static_cast<std::int32_t>(t - last) <= 0) return false;
  last = t;
  return true;
}

void Feed(LatchKey k, bool press, unsigned long time) {
  KeyState& s = State(k);
  if (press) {
    if (!Fresh(s.pressTime, time)) return;
    s.down = true;
    s.pressed = true;
  } else {
    if (!Fresh(s.releaseTime, time)) return;
    s.down = false;
  }
}

// The keys as the X server reports them, on a connection of our own that
// asks for the key events of the application's windows. Loops that do not
// process messages (script runs, searches, effects) read it at their polls;
// while the message loop runs, its socket notifier keeps the queue empty.
class WindowSystemKeys : public QObject {
 public:
  static WindowSystemKeys* Open(QObject* parent) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
      xcb_disconnect(c);
      return nullptr;
    }
    return new WindowSystemKeys(c, parent);
  }
  ~WindowSystemKeys() override;

  // Takes what the X server has sent; at most every 2 ms from the polls, so
  // a loop of millions of lines pays only for a clock read per line.
  void DrainIfDue() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const std::int64_t ms = static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    if (ms - lastDrain_ < 2) return;
    lastDrain_ = ms;
    Drain();
  }

  void Drain() {
    if (broken_) return;
    SelectWindows();
    bool remap = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      const std::uint8_t type = e->response_type & 0x7F;
      if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(e);
        for (std::size_t key = 0; key < kKeyCount; ++key)
          if (std::find(codes_[key].begin(), codes_[key].end(), k->detail) != codes_[key].end())
            Feed(static_cast<LatchKey>(key), type == XCB_KEY_PRESS, k->time);
      } else if (type == XCB_MAPPING_NOTIFY) {
        remap = true;
      }
      std::free(e);
    }
    if (xcb_connection_has_error(c_)) {
      broken_ = true;
      notifier_->setEnabled(false);
      return;
    }
    if (remap) LoadKeyCodes();
  }

 private:
  WindowSystemKeys(xcb_connection_t* c, QObject* parent) : QObject(parent), c_(c) {
    LoadKeyCodes();
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(c_), QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
  }

  // The key codes that carry the keysyms of Escape, F2 and F5.
  void LoadKeyCodes() {
    static constexpr xcb_keysym_t kSyms[kKeyCount] = {0xFF1B, 0xFFBF, 0xFFC2};
    for (auto& c : codes_) c.clear();
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        c_, xcb_get_keyboard_mapping(c_, static_cast<xcb_keycode_t>(first), static_cast<std::uint8_t>(count)),
        nullptr);
    if (!reply) return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int per = reply->keysyms_per_keycode;
    const int n = xcb_get_keyboard_mapping_keysyms_length(reply);
    for (int i = 0; i < n; ++i)
      for (std::size_t key = 0; key < kKeyCount; ++key)
        if (syms[i] == kSyms[key]) codes_[key].push_back(static_cast<xcb_keycode_t>(first + i / per));
    std::free(reply);
  }

  // Asks for the key events of every native window the application has;
  // each client chooses its own events, so Qt's delivery is untouched.
  void SelectWindows() {
    std::vector<xcb_window_t> now;
    for (QWindow* w : QGuiApplication::allWindows())
      if (w->handle()) now.push_back(static_cast<xcb_window_t>(w->winId()));
    std::sort(now.begin(), now.end());
    if (now == windows_) return;
    const std::uint32_t mask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    for (xcb_window_t id : now)
      if (!std::binary_search(windows_.begin(), windows_.end(), id))
        xcb_change_window_attributes(c_, id, XCB_CW_EVENT_MASK, &mask);
    windows_ = std::move(now);
    xcb_flush(c_);
  }

  xcb_connection_t* c_;
  QSocketNotifier* notifier_ = nullptr;
  std::array<std::vector<xcb_keycode_t>, kKeyCount> codes_;
  std::vector<xcb_window_t> windows_;
  std::int64_t lastDrain_ = 0;
  bool broken_ = false;
};

// Owned by the event filter, which the application owns.
WindowSystemKeys* g_windowSystem = nullptr;

WindowSystemKeys::~WindowSystemKeys() {
  g_windowSystem = nullptr;
  delete notifier_;
  xcb_disconnect(c_);
}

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
      if (!ke->isAutoRepeat() || event->type() == QEvent::KeyPress)
        Feed(k, event->type() == QEvent::KeyPress, ke->timestamp());
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

bool PollKey(LatchKey key) {
  if (g_hook) g_hook(key);
  if (g_windowSystem) g_windowSystem->DrainIfDue();
  KeyState& s = State(key);
  bool result = s.down || s.pressed;
  s.pressed = false;
  return result;
}

void FeedKeyDown(LatchKey key) { Feed(key, true, 0); }

void FeedKeyUp(LatchKey key) { Feed(key, false, 0); }

void ResetKeys() {
  // What the window system reported up to now is forgotten as well; the
  // times stay, so its later report through the message loop is known.
  if (g_windowSystem) g_windowSystem->Drain();
  for (KeyState& s : g_keys) s.down = s.pressed = false;
}

void SetKeyPollHook(std::function<void(LatchKey)> hook) { g_hook = std::move(hook); }

void InstallKeyLatch(QObject* application) {
  // Each event reaches the filter once per receiver; only the application's
  // own dispatch is watched, so a key counts once.
  static KeyFilter* filter = nullptr;
  if (!filter) {
    filter = new KeyFilter(application);
    application->installEventFilter(filter);
    g_windowSystem = WindowSystemKeys::Open(filter);
  }
}

}  // namespace platform
