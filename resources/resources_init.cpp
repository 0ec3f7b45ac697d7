/*
 * Reads bundled files as raw bytes, registering the bundle once, on first use, before any lookup.
 */
#include "resources/resources.h"

#include <QFile>
#include <QString>

// Stands outside the namespace because Q_INIT_RESOURCE does not work within one.
static void InitBundle() { Q_INIT_RESOURCE(korvana_bundled); }

namespace resources {

void InitResources() {
  static const bool done = (InitBundle(), true);
  (void)done;
}

std::optional<std::string> ReadResource(const std::string& name) {
  InitResources();
  QFile f(QStringLiteral(":/") + QString::fromStdString(name));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = f.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace resources
