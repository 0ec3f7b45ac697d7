#pragma once
// Counts how often a window is hidden: a window that must stay on the screen
// (the show window under a box) is never hidden.
#include <QEvent>
#include <QObject>

namespace testsupport {

class HideCounter : public QObject {
 public:
  int hides = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide) ++hides;
    return false;
  }
};

}  // namespace testsupport
