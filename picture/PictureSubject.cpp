#include "picture/PictureSubject.h"

#include "picture/FaceFinder.h"
#include "picture/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace vellomark::picture {

namespace {

// The salient part is looked for in a copy this wide.
constexpr int kSaliencyWidth = 96;
// Moving the crop off the centre must keep this much more of what stands out.
constexpr double kClearlyMore = 7.0 / 6.0;
// Above the top of a head, this share of the crop's height is kept.
constexpr double kHeadroom = 0.08;
// Places tried for the crop along the axis it can move on.
constexpr int kPlaces = 25;

// A face with room for the head above it, the neck below and a little on either side.
QRectF withHead(const QRectF& face)
{
    return face.adjusted(-0.25 * face.width(), -0.6 * face.height(), 0.25 * face.width(),
                         0.35 * face.height());
}

// Where along an axis of `length` a crop of `extent` starts so that `wanted` (its start
// and end, in the same units) lies where `place` (0 to 1) of the crop says, or as near as
// the picture allows; the centre when nothing is wanted.
int placed(int length, int extent, double wantedCentre, double place)
{
    const double start = wantedCentre - place * extent;
    return int(std::lround(std::clamp(start, 0.0, double(length - extent))));
}

} // namespace

PictureSubject salientPart(const QImage& picture)
{
    PictureSubject subject;
    if (picture.isNull())
        return subject;
    const QImage small =
        picture.scaledToWidth(std::min(kSaliencyWidth, picture.width()), Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    const int width = small.width(), height = small.height();
    if (width < 3 || height < 3)
        return subject;
    // Lightness of each pixel, and whether it has the colour of skin.
    std::vector<double> light(std::size_t(width) * std::size_t(height));
    std::vector<char> skin(light.size(), 0);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            light[at] = 0.299 * r + 0.587 * g + 0.114 * b;
            // Skin's chroma, as face finders take it: Cb 77 to 127, Cr 133 to 173.
            const double cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b;
            const double cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b;
            skin[at] = cb >= 77 && cb <= 127 && cr >= 133 && cr <= 173;
        }
    }
    // Saliency: edges and skin; flat areas of any colour weigh nothing.
    subject.grid = QSize(width, height);
    subject.saliency.assign(std::size_t(width) * std::size_t(height), 0.0f);
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const double edge =
                std::abs(light[at - 1] - light[at + 1]) +
                std::abs(light[at - std::size_t(width)] - light[at + std::size_t(width)]);
            subject.saliency[at] = float(edge + (skin[at] ? 24.0 : 0.0));
        }
    }
    return subject;
}

PictureSubject findSubject(const QImage& picture)
{
    // Both searches look at a smaller copy: a large picture is scaled down once, not once
    // for each.
    const QImage searched = picture.width() > kFaceSearchWidth
                                ? picture.scaledToWidth(kFaceSearchWidth, Qt::SmoothTransformation)
                                : picture;
    std::vector<QRectF> faces = findFaces(searched);
    if (faces.empty())
        return salientPart(searched);
    PictureSubject subject;
    subject.faces = std::move(faces);
    return subject;
}

QRect subjectCrop(QSize size, QSize target, const PictureSubject& subject)
{
    const QRect centred = centredCrop(size, target);
    if (centred.size() == size)
        return centred; // nothing to choose: the picture has the target's proportions
    const int width = centred.width(), height = centred.height();
    if (!subject.faces.empty()) {
        // Every face with its head, where they fit together; else the largest one's.
        QRectF wanted = withHead(subject.faces.front());
        for (const QRectF& face : subject.faces) {
            const QRectF together = wanted.united(withHead(face));
            if (together.width() * size.width() <= width &&
                together.height() * size.height() <= height)
                wanted = together;
        }
        const QRectF pixels(wanted.x() * size.width(), wanted.y() * size.height(),
                            wanted.width() * size.width(), wanted.height() * size.height());
        // Across: the faces in the middle. Down: the top of the head a little below the
        // crop's top where the heads fit in it, else the faces in the middle.
        const int top = pixels.height() <= height
                            ? int(std::lround(std::clamp(pixels.top() - kHeadroom * height, 0.0,
                                                         double(size.height() - height))))
                            : placed(size.height(), height, pixels.center().y(), 0.5);
        return {placed(size.width(), width, pixels.center().x(), 0.5), top, width, height};
    }
    if (!subject.grid.isEmpty()) {
        // What stands out inside a crop at each place it may take.
        const int columns = subject.grid.width(), rows = subject.grid.height();
        const auto massInside = [&](const QRect& crop) {
            const int left = crop.left() * columns / size.width();
            const int right = std::max(left + 1, (crop.right() + 1) * columns / size.width());
            const int top = crop.top() * rows / size.height();
            const int bottom = std::max(top + 1, (crop.bottom() + 1) * rows / size.height());
            double mass = 0;
            for (int y = top; y < std::min(bottom, rows); ++y) {
                for (int x = left; x < std::min(right, columns); ++x)
                    mass +=
                        subject.saliency[std::size_t(y) * std::size_t(columns) + std::size_t(x)];
            }
            return mass;
        };
        const double atCentre = massInside(centred);
        QRect best = centred;
        double bestMass = atCentre;
        const QPoint slack(size.width() - width, size.height() - height);
        for (int place = 0; place < kPlaces; ++place) {
            const QRect crop(slack.x() * place / (kPlaces - 1), slack.y() * place / (kPlaces - 1),
                             width, height);
            const double mass = massInside(crop);
            if (mass > bestMass) {
                bestMass = mass;
                best = crop;
            }
        }
        if (bestMass >= atCentre * kClearlyMore)
            return best;
    }
    return centred;
}

std::vector<QRectF> facesInCrop(const std::vector<QRectF>& faces, QSize size, QRect crop)
{
    std::vector<QRectF> kept;
    if (crop.isEmpty())
        return kept;
    const QRectF part = crop;
    for (const QRectF& share : faces) {
        const QRectF face(share.x() * size.width(), share.y() * size.height(),
                          share.width() * size.width(), share.height() * size.height());
        const QRectF common = face.intersected(part);
        if (common.isEmpty())
            continue;
        kept.emplace_back((common.x() - part.x()) / part.width(),
                          (common.y() - part.y()) / part.height(), common.width() / part.width(),
                          common.height() / part.height());
    }
    return kept;
}

} // namespace vellomark::picture
