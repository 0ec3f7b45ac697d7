#pragma once
// Small controls the windows are made of: picture boxes, panels, click labels.
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <map>

class QKeyEvent;

namespace platform {

// A picture control: shows its picture at its natural size from the top-left
// (or stretched to the control with stretch on).
class ImageBox : public QWidget {
 public:
  explicit ImageBox(QWidget* parent = nullptr);
  QImage picture;
  bool stretch = false;
  bool autoSize = false;
  // The picture already scaled to the control's size for stretched display:
  // scaled once when the size is set, so repaints never rescale. Used while
  // stretch is on and its size equals the control's.
  QImage view;
  // Sets the picture (resizing the control when autoSize is on) and repaints.
  // The scaled view is dropped.
  void SetPicture(const QImage& image);
  std::function<void(QMouseEvent*)> onMouseDown;
  std::function<void(QMouseEvent*)> onMouseUp;
  std::function<void(QMouseEvent*)> onMouseMove;
  std::function<void()> onClick;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
};

// A modal form: FormActivate runs each time the program shows it (not when
// it is restored after being minimised), FormClose once whenever it closes
// (by a button, by Escape or from outside).
class FormDialog : public QDialog {
 public:
  using QDialog::QDialog;
  virtual void FormActivate() = 0;
  virtual void FormClose() = 0;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  bool closing_ = false;
};

// The hourglass for as long as it lives, only where there is a GUI; the
// cursor before it comes back however the work ends.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool active_ = false;
};

// A flat panel with an optional background colour.
class Panel : public QFrame {
 public:
  explicit Panel(QWidget* parent = nullptr);
  void SetColor(std::uint32_t rgb);
};

// A label that reports clicks.
class ClickLabel : public QLabel {
 public:
  explicit ClickLabel(const QString& text, QWidget* parent = nullptr);
  std::function<void()> onClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// Pressing the mouse on handle moves panel with the mouse until the button is released.
void MakeDraggable(QWidget* handle, QWidget* panel);

// Keeps a window above all windows that are not (or lets it go), without
// unmapping it when it is shown: a shown window keeps its place on the screen.
void SetStaysOnTop(QWidget* window, bool on);
// While a modal window is open (nested calls count), the windows kept on top
// are not, so that no window manager leaves them over the modal window.
void LiftStaysOnTop(bool lift);

// The key a key event stands for: the "#" key of the German layout is
// Qt::Key_NumberSign also with Shift, where it types "'" (its X key code
// tells it from the apostrophe key); on other layouts the "#" character.
int LogicalKey(const QKeyEvent& e);
constexpr unsigned GermanHashScanCode = 51;

// The keys a window saw pressed (as LogicalKey), so that a release acts only after its press:
// a box closed by a key's press must not hand its release to the window below.
// With onRelease it previews the window's keys: a release in the window or
// any of its controls, whose press it saw, calls onRelease once (a held key's
// repeats not), before the control gets it, with the key (LogicalKey) and
// the modifiers held at its press: a modifier let go first still counts, and
// the key is the one it was pressed as.
class KeyPressWatch : public QObject {
 public:
  using Release = std::function<void(int key, Qt::KeyboardModifiers modifiers)>;
  explicit KeyPressWatch(QWidget* window, Release onRelease = {});
  // True when the window saw the press of key since its last release.
  bool TakePress(int key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  Release onRelease_;
  std::map<int, Qt::KeyboardModifiers> pressed_;
  // The key each held physical key was pressed as: let go after its
  // modifier, a shifted key comes back as another character.
  std::map<quint32, int> pressedByScanCode_;
};

// Enter and the keypad Enter click the focused push button, in every window,
// as on the original platform; other controls keep their Enter.
void InstallButtonEnter(QObject* application);

// The mouse pointer, in screen coordinates.
QPoint PointerPos();
void MovePointer(int x, int y);

// Background colour of a widget, 0x00RRGGBB.
void SetBackground(QWidget* w, std::uint32_t rgb);
QColor ToQColor(std::uint32_t rgb);

}  // namespace platform
