/*
 * Gives the small controls their behaviour and adds helpers for colours, the pointer, window
 * stacking and keys. The controls turn Qt's event handlers into callbacks their owners set, while
 * dragging, key watching and Enter clicks are event filters that work on widgets from outside. A
 * filter sees an event before its target and withholds it by returning true, which the key watch
 * never does. Stacking combines a property on each window with a shared window list and a shared
 * lift count.
 */
#include "platform/widgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace platform {

void FormDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A window restored from the task bar is shown again by the window system
  // (spontaneous); that is no new showing of the form.
  if (!e->spontaneous()) FormActivate();
}

void FormDialog::done(int r) {
  // FormClose may itself close the form; the flag sends that nested call straight to
  // QDialog::done, so FormClose does not run again. The outer call then finishes with its own r.
  if (!closing_) {
    closing_ = true;
    FormClose();
    closing_ = false;
  }
  QDialog::done(r);
}

QPoint PointerPos() { return QCursor::pos(); }

void MovePointer(int x, int y) { QCursor::setPos(x, y); }

QColor ToQColor(std::uint32_t rgb) {
  // The top byte is ignored: 0x00336699 gives red 51, green 102, blue 153.
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void SetBackground(QWidget* w, std::uint32_t rgb) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, ToQColor(rgb));
  p.setColor(QPalette::Base, ToQColor(rgb));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

BusyCursor::BusyCursor() {
  // The cast fails without an application or with a console-only one. active_ then stays false, so
  // the destructor does not restore a cursor that was never set.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    active_ = true;
  }
}

BusyCursor::~BusyCursor() {
  if (active_) QApplication::restoreOverrideCursor();
}

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {}

void ImageBox::SetPicture(const QImage& image) {
  picture = image;
  // paintEvent checks only the size of view, so a view kept from the old picture would be drawn in
  // place of the new one.
  view = QImage();
  if (autoSize && !image.isNull()) resize(image.size());
  update();
}

void ImageBox::paintEvent(QPaintEvent*) {
  if (picture.isNull()) return;
  QPainter p(this);
  if (stretch && !view.isNull() && view.size() == size()) p.drawImage(0, 0, view);
  else if (stretch) p.drawImage(rect(), picture);
  else p.drawImage(0, 0, picture);
}

void ImageBox::mousePressEvent(QMouseEvent* e) {
  if (onMouseDown) onMouseDown(e);
  else QWidget::mousePressEvent(e);
}

void ImageBox::mouseReleaseEvent(QMouseEvent* e) {
  if (onMouseUp) onMouseUp(e);
  // A click is a release of any button inside the box, reported after onMouseUp; releasing outside
  // gives none.
  if (onClick && rect().contains(e->position().toPoint())) onClick();
  if (!onMouseUp && !onClick) QWidget::mouseReleaseEvent(e);
}

void ImageBox::mouseMoveEvent(QMouseEvent* e) {
  if (onMouseMove) onMouseMove(e);
  else QWidget::mouseMoveEvent(e);
}

Panel::Panel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  // Panels float over the page in the light grey of buttons and are opaque:
  // what lies under them must not show through.
  SetColor(0xF0F0F0);
  // The palette is read after SetColor, so the new background stays in it.
  QPalette p = palette();
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
}

void Panel::SetColor(std::uint32_t rgb) { SetBackground(this, rgb); }

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
  QLabel::mouseReleaseEvent(e);
}

namespace {
// The handle owns the filter; the panel is only pointed to and has to live as long as the handle
// is used.
class DragFilter : public QObject {
 public:
  DragFilter(QWidget* handle, QWidget* panel) : QObject(handle), panel_(panel) {}
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton) return false;
        dragging_ = true;
        // Global coordinates stay valid while the handle moves along with the panel. With the
        // pointer at (500, 300) and the panel at (120, 80), grab_ is (380, 220); moving the
        // pointer to (510, 305) puts the panel at (130, 85).
        grab_ = me->globalPosition().toPoint() - panel_->pos();
        return false;
      }
      case QEvent::MouseMove: {
        if (!dragging_) return false;
        auto* me = static_cast<QMouseEvent*>(event);
        panel_->move(me->globalPosition().toPoint() - grab_);
        return true;
      }
      case QEvent::MouseButtonRelease:
        dragging_ = false;
        return false;
      default:
        return false;
    }
  }

 private:
  QWidget* panel_;
  bool dragging_ = false;
  QPoint grab_;
};
}  // namespace

void MakeDraggable(QWidget* handle, QWidget* panel) {
  handle->installEventFilter(new DragFilter(handle, panel));
}

namespace {

constexpr const char* kOnTopProperty = "korvanaStaysOnTop";
// A QPointer turns null when its window is deleted, so LiftStaysOnTop can skip it.
std::vector<QPointer<QWidget>> g_onTopWindows;
int g_lifts = 0;

void ApplyStaysOnTop(QWidget* window) {
  const bool on = window->property(kOnTopProperty).toBool() && g_lifts == 0;
  const Qt::WindowFlags flags = window->windowFlags();
  if (static_cast<bool>(flags & Qt::WindowStaysOnTopHint) == on) return;
  // The hint is known to differ from the wanted state here, so flipping that one bit sets it right
  // and keeps the other flags.
  const Qt::WindowFlags changed = flags ^ Qt::WindowStaysOnTopHint;
  if (window->isVisible() && window->windowHandle()) {
    // The platform window changes its state in place; QWidget::setWindowFlags
    // would hide it and show it anew.
    window->overrideWindowFlags(changed);
    window->windowHandle()->setFlags(changed);
  } else {
    window->setWindowFlags(changed);
  }
}

}  // namespace

void SetStaysOnTop(QWidget* window, bool on) {
  if (!window) return;
  window->setProperty(kOnTopProperty, on);
  bool known = false;
  for (const auto& w : g_onTopWindows) known = known || w == window;
  if (!known) g_onTopWindows.emplace_back(window);
  ApplyStaysOnTop(window);
}

void LiftStaysOnTop(bool lift) {
  // Only the last matching call ends the lift: true, true, false leaves 1, and the windows stay
  // lowered. An extra false stops at 0.
  g_lifts = std::max(0, g_lifts + (lift ? 1 : -1));
  for (const auto& w : g_onTopWindows)
    if (w) ApplyStaysOnTop(w);
}

int LogicalKey(const QKeyEvent& e) {
  if (e.key() == Qt::Key_Apostrophe && e.nativeScanCode() == GermanHashScanCode) return Qt::Key_NumberSign;
  return e.key();
}

KeyPressWatch::KeyPressWatch(QWidget* window, Release onRelease)
    : QObject(window), window_(window), onRelease_(std::move(onRelease)) {
  // Filtering at the application shows keys bound for child controls too, before those controls
  // get them.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

// Taking the press removes it, so a second call for the same press returns false.
bool KeyPressWatch::TakePress(int key) { return pressed_.erase(key) > 0; }

bool KeyPressWatch::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType() ||
      static_cast<QWidget*>(watched)->window() != window_)
    return false;
  const auto* e = static_cast<QKeyEvent*>(event);
  int key = LogicalKey(*e);
  const quint32 scanCode = e->nativeScanCode();
  if (type == QEvent::KeyPress) {
    // The first press counts; repeats keep its modifiers.
    pressed_.emplace(key, e->modifiers());
    if (scanCode != 0) pressedByScanCode_[scanCode] = key;
    return false;
  }
  // Without a handler a release leaves the press stored for TakePress. Repeats are skipped because
  // a held key can send releases of its own.
  if (!onRelease_ || e->isAutoRepeat()) return false;
  // On a German layout Shift+7 is pressed as "/". If Shift is let go first, the release arrives as
  // "7"; the scan code leads back to "/". A scan code of 0 identifies no key and is not looked up.
  if (const auto byScan = pressedByScanCode_.find(scanCode); scanCode != 0 && byScan != pressedByScanCode_.end()) {
    key = byScan->second;
    pressedByScanCode_.erase(byScan);
  }
  const auto it = pressed_.find(key);
  // A release passed on from a control to its parent is seen again; its
  // press is taken by then.
  if (it == pressed_.end()) return false;
  const Qt::KeyboardModifiers modifiers = it->second;
  // The press is removed before the handler runs, so a handler that processes events cannot be
  // called again for it.
  pressed_.erase(it);
  onRelease_(key, modifiers);
  return false;
}

namespace {
class ButtonEnter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // The keypad Enter carries KeypadModifier, so that one is masked out; Enter with Ctrl, Shift
    // or Alt passes through.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled()) return false;
    // One click per press, however long the key is held.
    if (!key->isAutoRepeat()) button->click();
    return true;
  }
};
}  // namespace

void InstallButtonEnter(QObject* application) {
  static ButtonEnter* filter = nullptr;
  if (!filter) {
    filter = new ButtonEnter(application);
    application->installEventFilter(filter);
  }
}

}  // namespace platform
