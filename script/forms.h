#pragma once
// The script host window (never shown) and the two script dialogs.
#include <QDialog>
#include <QWidget>

namespace script {

class TForm2 : public QWidget {
 public:
  explicit TForm2(QWidget* parent = nullptr) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form2"));
  }
};

class TForm27 : public QDialog {
 public:
  explicit TForm27(QWidget* parent = nullptr) : QDialog(parent) {
    setObjectName(QStringLiteral("Form27"));
  }
};

class TForm28 : public QDialog {
 public:
  explicit TForm28(QWidget* parent = nullptr) : QDialog(parent) {
    setObjectName(QStringLiteral("Form28"));
  }
};

inline TForm2* Form2 = nullptr;
inline TForm27* Form27 = nullptr;
inline TForm28* Form28 = nullptr;

}  // namespace script
