#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <vector>

namespace vellomark::picture {

// What a picture is of, as far as the crop goes: the faces in it (shares of the picture,
// largest first), else where it stands out (its detail and its skin), weighed on a small
// grid over it.
struct PictureSubject
{
    std::vector<QRectF> faces;
    QSize grid;                  // the saliency grid's columns and rows; empty: none
    std::vector<float> saliency; // row by row
};

// The picture's subject: its faces where it has any, else its saliency.
PictureSubject findSubject(const QImage& picture);

// Where the picture stands out: its edges (where it changes from one pixel to the next:
// detail, a subject against a plain ground) and its skin, on a small copy; flat areas of
// any colour weigh nothing.
PictureSubject salientPart(const QImage& picture);

// The rectangle of `target`'s proportions, as large as the picture of `size` holds, that
// keeps the subject: the faces with room above them for the head (its top a little below
// the crop's), else, where moving off the centre keeps clearly more of what stands out
// (a sixth more), the place that keeps the most; else the centre.
QRect subjectCrop(QSize size, QSize target, const PictureSubject& subject);

// The faces (shares of a picture of `size`) that the crop keeps, cut to it, as shares of it.
std::vector<QRectF> facesInCrop(const std::vector<QRectF>& faces, QSize size, QRect crop);

} // namespace vellomark::picture
