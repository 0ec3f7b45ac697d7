#pragma once
// Code page 1252 is the byte encoding of every text the program handles;
// QString appears only at the widget edge.
#include <QString>
#include <string>

#include "platform/codepage.h"

namespace platform {

QString FromCp1252(const std::string& text);
std::string ToCp1252(const QString& text);
// UpperCp1252 of every character 1252 has; the others stay as they are.
QString UpperCp1252(const QString& text);

}  // namespace platform
