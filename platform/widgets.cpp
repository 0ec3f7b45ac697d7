#include "platform/widgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

void FormDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

void FormDialog::done(int r) {
  if (!closing_) {
    closing_ = true;
    FormClose();
    closing_ = false;
  }
  QDialog::done(r);
}

QColor ToQColor(std::uint32_t rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void SetBackground(QWidget* w, std::uint32_t rgb) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, ToQColor(rgb));
  p.setColor(QPalette::Base, ToQColor(rgb));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {}

void ImageBox::SetPicture(const QImage& image) {
  picture = image;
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
  // Panels float over the page in the button-face colour of the original
  // controls; what lies under them must not show through.
  SetColor(0xF0F0F0);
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
class DragFilter : public QObject {
 public:
  DragFilter(QWidget* handle, QWidget* panel) : QObject(handle), panel_(panel) {}
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton) return false;
        dragging_ = true;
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

}  // namespace platform
