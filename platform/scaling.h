#pragma once
// Windows are designed at 1024 x 768 and scaled to the screen by a factor
// of their own.
#include "platform/system.h"

class QWidget;

namespace platform {

// By the width when the screen is at least as tall as 4:3 (H/W >= 0.75),
// else by the height; then by referencePpi / ppi when the density differs.
double WindowScaleFactor(const ScreenInfo& screen, int referencePpi);

// Scales the geometry and font sizes of every child of w (recursively), as
// a designed form is scaled; w's own size is scaled too.
void ScaleWidgetTree(QWidget* w, double factor);

}  // namespace platform
