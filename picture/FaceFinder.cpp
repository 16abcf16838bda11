#include "picture/FaceFinder.h"

#include "core/ModuleFolders.h"
#include "picture/faces/FaceModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <algorithm>
#include <array>
#include <mutex>

using namespace Qt::StringLiterals;

namespace vellomark::picture {

namespace {

constexpr int kMostFaces = 16;
// A face in a picture in colour has at least this share of its middle in skin's colours.
constexpr double kLeastSkinShare = 0.3;

struct Finder
{
    FindFacesFunction find = nullptr;
    QByteArray cascade;
    // Faces turned to the side, which the frontal cascade misses: the profile cascade beside
    // it (it finds faces looking one way; the picture mirrored, the other); empty without.
    QByteArray profileCascade;
    QString problem;
};

QString moduleFileName()
{
#if defined(Q_OS_WIN)
    return u"vellomark_faces.dll"_s;
#else
    return u"vellomark_faces.so"_s;
#endif
}

Finder load()
{
    Finder finder;
    QString cascade = qEnvironmentVariable("VELLOMARK_FACE_CASCADE");
    if (cascade.isEmpty())
        cascade = QStringLiteral(VELLOMARK_FACE_CASCADE_FILE);
    if (cascade.isEmpty() || !QFileInfo(cascade).isFile()) {
        finder.problem =
            cascade.isEmpty()
                ? u"the program was built without a face cascade"_s
                : u"the face cascade %1 is missing"_s.arg(QDir::toNativeSeparators(cascade));
        return finder;
    }
    finder.cascade = QFile::encodeName(cascade);
    const QString profile = QFileInfo(cascade).dir().filePath(u"haarcascade_profileface.xml"_s);
    if (QFileInfo(profile).isFile())
        finder.profileCascade = QFile::encodeName(profile);
    const QStringList folders = moduleFolders();
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(moduleFileName());
        if (!QFileInfo(path).isFile())
            continue;
        QLibrary library(path);
        // The module keeps its cascades for the run.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        finder.find = reinterpret_cast<FindFacesFunction>(library.resolve("vellomark_find_faces"));
        if (finder.find)
            return finder;
        finder.problem = u"the face finder %1 cannot be loaded (%2)"_s.arg(
            QDir::toNativeSeparators(path), library.errorString());
        return finder;
    }
    finder.problem =
        u"the face finder %1 is not in %2"_s.arg(moduleFileName(), folders.join(u", "_s));
    return finder;
}

// Skin's chroma, as face finders take it: Cb 77 to 127, Cr 133 to 173.
bool skinColoured(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    const double cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b;
    const double cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b;
    return cb >= 77 && cb <= 127 && cr >= 133 && cr <= 173;
}

// Whether a twentieth of the picture's pixels has some colour: else it is taken as a black
// and white picture, whose faces have no colour to check.
bool inColour(const QImage& picture)
{
    qint64 coloured = 0, all = 0;
    for (int y = 0; y < picture.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); x += 2, ++all) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            coloured += std::max({r, g, b}) - std::min({r, g, b}) > 12;
        }
    }
    return coloured * 20 > all;
}

// The share of the face's middle (its inner three fifths both ways: cheeks, nose, forehead)
// that has the colour of skin.
double skinShare(const QImage& picture, const QRectF& face)
{
    const QRect middle = QRectF(face.x() + 0.2 * face.width(), face.y() + 0.2 * face.height(),
                                0.6 * face.width(), 0.6 * face.height())
                             .toRect()
                             .intersected(picture.rect());
    if (middle.isEmpty())
        return 0;
    qint64 skin = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = middle.left(); x <= middle.right(); ++x)
            skin += skinColoured(line[x]);
    }
    return double(skin) / (qint64(middle.width()) * middle.height());
}

const Finder& finder()
{
    static std::once_flag once;
    static Finder loaded;
    std::call_once(once, [] { loaded = load(); });
    return loaded;
}

} // namespace

QString faceFinderProblem()
{
    return finder().problem;
}

std::vector<QRectF> findFaces(const QImage& picture)
{
    const Finder& found = finder();
    if (!found.find || picture.isNull())
        return {};
    const QImage searched = (picture.width() > kFaceSearchWidth
                                 ? picture.scaledToWidth(kFaceSearchWidth, Qt::SmoothTransformation)
                                 : picture)
                                .convertToFormat(QImage::Format_RGB32);
    const QImage grey = searched.convertToFormat(QImage::Format_Grayscale8);
    const QImage mirrored = found.profileCascade.isEmpty() ? QImage() : grey.mirrored(true, false);

    std::vector<QRectF> faces;
    const auto search = [&](const QImage& image, const QByteArray& cascade, bool isMirrored) {
        std::array<int, 4 * kMostFaces> rects{};
        const int count =
            found.find(image.constBits(), image.width(), image.height(), int(image.bytesPerLine()),
                       cascade.constData(), rects.data(), kMostFaces);
        for (int i = 0; i < count; ++i) {
            const int* rect = rects.data() + 4 * i;
            const double x = isMirrored ? image.width() - rect[0] - rect[2] : rect[0];
            faces.emplace_back(x / image.width(), double(rect[1]) / image.height(),
                               double(rect[2]) / image.width(), double(rect[3]) / image.height());
        }
    };
    search(grey, found.cascade, false);
    if (!mirrored.isNull()) {
        search(grey, found.profileCascade, false);
        search(mirrored, found.profileCascade, true);
    }
    // In a picture in colour, a face has the colour of skin: the cascades also find "faces"
    // in foliage and brushes, which have not.
    if (inColour(searched)) {
        faces.erase(std::remove_if(faces.begin(), faces.end(),
                                   [&](const QRectF& face) {
                                       const QRectF pixels(face.x() * searched.width(),
                                                           face.y() * searched.height(),
                                                           face.width() * searched.width(),
                                                           face.height() * searched.height());
                                       return skinShare(searched, pixels) < kLeastSkinShare;
                                   }),
                    faces.end());
    }
    return mergedFaces(std::move(faces));
}

std::vector<QRectF> mergedFaces(std::vector<QRectF> faces)
{
    // One face found twice (frontal and in profile, or by both profiles) is one face: boxes
    // that share a third of the smaller one's area are joined, until none do.
    const auto area = [](const QRectF& r) {
        return r.width() * r.height();
    };
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < faces.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < faces.size() && !joined; ++j) {
                const QRectF common = faces[i].intersected(faces[j]);
                if (area(common) >= std::min(area(faces[i]), area(faces[j])) / 3) {
                    faces[i] = faces[i].united(faces[j]);
                    faces.erase(faces.begin() + std::ptrdiff_t(j));
                    joined = true;
                }
            }
        }
    }
    std::sort(faces.begin(), faces.end(),
              [&](const QRectF& a, const QRectF& b) { return area(a) > area(b); });
    if (faces.size() > std::size_t(kMostFaces))
        faces.resize(std::size_t(kMostFaces));
    return faces;
}

} // namespace vellomark::picture
