#pragma once

#include "template/builtin/PackageParts.h"

#include <QByteArray>
#include <QIODevice>
#include <vector>

namespace vellomark::builtin {

// Writes the parts zipped into one package onto the device, from its current position,
// in their order: XML deflated, pictures stored as they are, every entry dated
// 1980-01-01 00:00, so the same parts always give the same bytes. The device must be
// open for writing and able to seek. Throws std::runtime_error: when the device fails,
// its what() is the device's own cause.
void zipPackage(const std::vector<PackagePart>& parts, QIODevice& device);

// The zipped package in memory.
QByteArray zipPackage(const std::vector<PackagePart>& parts);

} // namespace vellomark::builtin
