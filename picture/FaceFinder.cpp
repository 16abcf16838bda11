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

// Faces are looked for in the picture scaled to this width at most: a face worth keeping
// in a slide's crop is far larger than the cascade's least window there.
constexpr int kSearchedWidth = 800;
constexpr int kMostFaces = 16;

struct Finder
{
    FindFacesFunction find = nullptr;
    QByteArray cascade;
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
    QImage grey = picture.width() > kSearchedWidth
                      ? picture.scaledToWidth(kSearchedWidth, Qt::SmoothTransformation)
                      : picture;
    grey = grey.convertToFormat(QImage::Format_Grayscale8);
    std::array<int, 4 * kMostFaces> rects{};
    const int count =
        found.find(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()),
                   found.cascade.constData(), rects.data(), kMostFaces);
    std::vector<QRectF> faces;
    for (int i = 0; i < count; ++i) {
        const int* rect = rects.data() + 4 * i;
        faces.emplace_back(double(rect[0]) / grey.width(), double(rect[1]) / grey.height(),
                           double(rect[2]) / grey.width(), double(rect[3]) / grey.height());
    }
    std::sort(faces.begin(), faces.end(), [](const QRectF& a, const QRectF& b) {
        return a.width() * a.height() > b.width() * b.height();
    });
    return faces;
}

} // namespace vellomark::picture
