#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

namespace vellomark::picture {

// The faces in the picture, frontal and turned to either side, as shares (0 to 1) of it,
// largest first; none where the face finder cannot be had on this computer (its module,
// OpenCV or OpenCV's cascades are missing). The module is loaded the first time faces are
// looked for; any thread may ask.
std::vector<QRectF> findFaces(const QImage& picture);

// Faces found more than once joined into one: boxes that overlap by a third of the smaller
// one's area become the box around both. Largest first, at most sixteen.
std::vector<QRectF> mergedFaces(std::vector<QRectF> faces);

// Empty when faces can be found here; else why not.
QString faceFinderProblem();

} // namespace vellomark::picture
