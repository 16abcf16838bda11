#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

namespace vellomark::picture {

// The faces in the picture, frontal and turned to either side, as shares (0 to 1) of it,
// largest first; none where the face finder cannot be had on this computer (its module,
// OpenCV or OpenCV's cascades are missing). The module is loaded the first time faces are
// looked for; any thread may ask. Faces are looked for in a copy at most
// kFaceSearchWidth pixels wide: a picture no wider is searched as it is.
std::vector<QRectF> findFaces(const QImage& picture);

// A face worth keeping in a slide's crop is far larger than the cascade's least window in
// a copy this wide.
inline constexpr int kFaceSearchWidth = 800;

// Faces found more than once joined into one: boxes that overlap by a third of the smaller
// one's area become the box around both. Largest first, at most sixteen.
std::vector<QRectF> mergedFaces(std::vector<QRectF> faces);

// Empty when faces can be found here; else why not.
QString faceFinderProblem();

} // namespace vellomark::picture
