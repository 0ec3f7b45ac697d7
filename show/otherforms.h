#pragma once
// Windows of the show player that are created at start and filled in by
// their own modules: the voice recorder and the hidden test-protocol window.
#include <QWidget>

namespace show {

class TForm30 : public QWidget {
 public:
  explicit TForm30(QWidget* parent = nullptr) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form30"));
    setWindowTitle(QStringLiteral("Recorder"));
  }
};

class TForm3 : public QWidget {
 public:
  explicit TForm3(QWidget* parent = nullptr) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form3"));
  }
};

inline TForm30* Form30 = nullptr;
inline TForm3* Form3 = nullptr;

}  // namespace show
