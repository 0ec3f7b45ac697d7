#pragma once
// The hidden test-protocol window, created at start and filled in by its
// own module.
#include <QWidget>

namespace show {

class TForm3 : public QWidget {
 public:
  explicit TForm3(QWidget* parent = nullptr) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form3"));
  }
};

inline TForm3* Form3 = nullptr;

}  // namespace show
