#pragma once
// The show window's keys (TForm1::FormKeyUp): one table for picture shows,
// a short one for question shows, and the boxes that belong to keys only
// (go to page, zoom time, transition acceleration).
#include <Qt>
#include <string>

namespace show {

class TForm1;

// The keys that change the page or its picture in a picture show ("#",
// Ctrl+F1, Ctrl+F2, F3, F9): a busy page ignores them.
bool KeyChangesPage(int key, Qt::KeyboardModifiers modifiers);
// F9: the page number asked in a box, then the jump.
void GoToPage(TForm1& f);
// Shift+F11: milliseconds per zoom step, 0..1000.
void AskZoomTime();
// Ctrl+F11: acceleration of the wipes, 1..3.
void AskTransitionAccel();

}  // namespace show
