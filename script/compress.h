#pragma once
// Removing old results from a script text, so it can run again cleanly.
#include "script/linestore.h"

namespace script {

// From startLine to the end: unprotected lines with "=" emptied, protected
// lines (".") lose an old value, double empty lines removed.
void CompressText(LineEditor& editor, int startLine, bool collapseBlanks);
// The same, but the first pass stops at the line "end.".
void CompressScript(LineEditor& editor, int startLine, bool collapseBlanks);
// Tidies the old result lines below the command line lineIndex, up to the
// next command line.
void CompressResultLines(LineEditor& editor, int lineIndex);

}  // namespace script
