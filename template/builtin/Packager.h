#pragma once

#include "PackageParts.h"

#include <QByteArray>
#include <vector>

namespace vellomark::builtin {

// The parts zipped into one package, in their order: XML deflated, pictures stored as
// they are, every entry dated 1980-01-01 00:00, so the same parts always give the same
// bytes. Throws std::runtime_error naming the part when the zip library fails.
QByteArray zipPackage(const std::vector<PackagePart>& parts);

} // namespace vellomark::builtin
