/*
 * Derives the factor that fits a 1024 x 768 design to a screen, and multiplies a widget tree by
 * one. Sizes change in place, so a second ScaleWidgetTree call scales on top of the first.
 */
#include "platform/scaling.h"

#include <QWidget>
#include <cmath>

namespace platform {

double WindowScaleFactor(const ScreenInfo& screen, int referencePpi) {
  double w = screen.width, h = screen.height;
  // 1920 x 1080 has a ratio of 0.5625 and gives 1080 / 768 = 1.40625; 1280 x 1024 has 0.8 and
  // gives 1280 / 1024 = 1.25.
  double f = (w > 0 && h / w >= 768.0 / 1024.0) ? w / 1024.0 : h / 768.0;
  if (screen.ppi > 0 && screen.ppi != referencePpi) f *= static_cast<double>(referencePpi) / screen.ppi;
  return f;
}

namespace {
int Scaled(int v, double f) { return static_cast<int>(std::nearbyint(v * f)); }

void ScaleChildren(QWidget* w, double f) {
  for (QObject* o : w->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || c->isWindow()) continue;
    QRect g = c->geometry();
    c->setGeometry(Scaled(g.x(), f), Scaled(g.y(), f), Scaled(g.width(), f), Scaled(g.height(), f));
    QFont font = c->font();
    // An inherited font already follows the parent's, which was scaled before; scaling it here
    // would count the factor twice.
    if (c->testAttribute(Qt::WA_SetFont) && font.pointSizeF() > 0) {
      font.setPointSizeF(font.pointSizeF() * f);
      c->setFont(font);
    }
    ScaleChildren(c, f);
  }
}
}  // namespace

void ScaleWidgetTree(QWidget* w, double factor) {
  if (!w || factor <= 0) return;
  w->resize(Scaled(w->width(), factor), Scaled(w->height(), factor));
  QFont font = w->font();
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * factor);
    w->setFont(font);
  }
  ScaleChildren(w, factor);
}

}  // namespace platform
