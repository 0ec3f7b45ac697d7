#pragma once
// The script host window for the interpreter's fuzz targets: offscreen, with
// a square graphic of the given size, the given dialogs and a plain script
// buffer.
#include <QApplication>
#include <cstdlib>

#include "platform/dialogs.h"
#include "script/graphic.h"
#include "script/hostwindow.h"
#include "script/lines.h"
#include "script/linestore.h"
#include "script/store.h"

namespace fuzzhost {

inline script::PlainLineStore* StartScriptHost(int* argc, char*** argv, int graphSize, platform::Dialogs* dialogs) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* app = new QApplication(*argc, *argv);
  (void)app;
  script::Host();
  script::SetGraphicSize(graphSize);
  platform::SetDialogs(dialogs);
  auto* buffer = new script::PlainLineStore;
  script::SetScriptBuffer(buffer);
  return buffer;
}

// A fresh store on the same host window: making the window anew for every
// input would be slow, so its graphic keeps its size.
inline void FreshStore() {
  const int size = script::store.GraphSize;
  script::store = {};
  script::store.GraphSize = script::store.GraphW = script::store.GraphH = size;
}

}  // namespace fuzzhost
