#pragma once

#include <QString>
#include <QStringList>

// The picture files a person may choose or drop: the formats Vellomark reads whose reader
// this computer has (Qt's image format plugins, libheif). The first question about HEIC
// loads libheif.

namespace vellomark::picture {

// A file dialog's name filter for them: "Pictures (*.jpg *.jpeg ... *.heic *.heif)".
QString pictureNameFilter();

// Their file name suffixes, lower case, without the dot.
QStringList pictureSuffixes();

// Whether a file of this name is one of them, by its suffix in any case.
bool isPictureFileName(const QString& fileName);

// Whether data of this MIME type ("image/png") is one of them.
bool isPictureMimeType(const QString& mimeType);

} // namespace vellomark::picture
