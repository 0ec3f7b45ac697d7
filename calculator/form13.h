#pragma once
// The pocket calculator window.
#include <QDialog>

namespace calculator {

class TForm13 : public QDialog {
 public:
  explicit TForm13(QWidget* parent = nullptr) : QDialog(parent) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Rechner"));
  }
};

inline TForm13* Form13 = nullptr;

}  // namespace calculator
