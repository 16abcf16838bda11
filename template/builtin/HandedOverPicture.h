#pragma once

#include <QImage>
#include <QString>

namespace vellomark::builtin {

// The picture in the file (BMP, or any format Qt reads), read at once so the file is not
// needed afterwards. Throws presentation::AutomationError naming the file and the cause.
QImage readHandedOverPicture(const QString& path);

} // namespace vellomark::builtin
