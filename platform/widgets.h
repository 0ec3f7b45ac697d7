#pragma once
// Small controls the windows are made of, in place of the original library's.
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <functional>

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

// A modal form: FormActivate runs each time it is shown, FormClose once
// whenever it closes (by a button, by Escape or from outside).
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

// Background colour of a widget, 0x00RRGGBB.
void SetBackground(QWidget* w, std::uint32_t rgb);
QColor ToQColor(std::uint32_t rgb);

}  // namespace platform
