#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

namespace vellomark::picture {

// The frontal faces in the picture, as shares (0 to 1) of it, largest first; none where the
// face finder cannot be had on this computer (its module, OpenCV or OpenCV's cascade is
// missing). The module is loaded the first time faces are looked for; any thread may ask.
std::vector<QRectF> findFaces(const QImage& picture);

// Empty when faces can be found here; else why not.
QString faceFinderProblem();

} // namespace vellomark::picture
