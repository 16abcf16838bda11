// Where a picture is cropped for a slide: around its faces (the head kept), else where what
// stands out is, when that is clearly more than the centre keeps, else around the centre.

#include "picture/FaceFinder.h"
#include "picture/PictureSubject.h"
#include "tests/picture/PictureSamples.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTest>

using namespace vellomark::picture;
using vellomark::testing::quarters;

namespace {

// A plain grey ground with a detailed patch (a checkerboard) centred at `centre` (shares).
QImage patchAt(QSize size, QPointF centre)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(120, 130, 140));
    const int side = size.height() / 4;
    const QPoint at(int(centre.x() * size.width()) - side / 2,
                    int(centre.y() * size.height()) - side / 2);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (QRect(QPoint(0, 0), size).contains(at + QPoint(x, y)))
                picture.setPixel(at + QPoint(x, y),
                                 ((x / 8 + y / 8) % 2) ? qRgb(250, 250, 250) : qRgb(10, 10, 10));
        }
    }
    return picture;
}

} // namespace

class PictureSubjectTest : public QObject
{
    Q_OBJECT

private slots:
    // A face keeps its head in the crop, and stays in it at the picture's edge.
    void cropKeepsTheFaces_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<QRectF>("face");
        QTest::newRow("portrait to 16:9, face high up")
            << QSize(3000, 4500) << QSize(2933, 1650) << QRectF(0.35, 0.10, 0.3, 0.2);
        QTest::newRow("landscape to 4:3, face at the left edge")
            << QSize(4500, 2000) << QSize(2200, 1650) << QRectF(0.01, 0.3, 0.12, 0.27);
        QTest::newRow("landscape to 4:3, face at the right edge")
            << QSize(4500, 2000) << QSize(2200, 1650) << QRectF(0.86, 0.3, 0.12, 0.27);
    }

    void cropKeepsTheFaces()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, target);
        QFETCH(QRectF, face);
        PictureSubject subject;
        subject.faces = {face};
        const QRect crop = subjectCrop(size, target, subject);
        QVERIFY(QRect(QPoint(0, 0), size).contains(crop));
        QVERIFY(qAbs(double(crop.width()) / crop.height() -
                     double(target.width()) / target.height()) < 0.01);
        const QRect facePixels(int(face.x() * size.width()), int(face.y() * size.height()),
                               int(face.width() * size.width()),
                               int(face.height() * size.height()));
        QVERIFY(crop.contains(facePixels));
        // Room above the face for the rest of the head, where the picture has it.
        QVERIFY(facePixels.top() - crop.top() >=
                std::min(facePixels.top(), int(0.4 * facePixels.height())));
    }

    // Without faces, a subject that the centre would cut is followed; detail spread evenly
    // (or nothing at all) leaves the crop in the middle.
    void cropFollowsWhatStandsOut_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<int>("left"); // where the crop starts: 2000 of 3000 pixels across
        QTest::newRow("detail at the left")
            << patchAt({3000, 1500}, {0.08, 0.5}) << QSize(2200, 1650) << 0;
        QTest::newRow("detail at the right")
            << patchAt({3000, 1500}, {0.92, 0.5}) << QSize(2200, 1650) << 1000;
        QTest::newRow("detail in the middle")
            << patchAt({3000, 1500}, {0.5, 0.5}) << QSize(2200, 1650) << 500;
        QImage plain(3000, 1500, QImage::Format_RGB32);
        plain.fill(qRgb(90, 160, 220));
        QTest::newRow("nothing stands out") << plain << QSize(2200, 1650) << 500;
    }

    void cropFollowsWhatStandsOut()
    {
        QFETCH(QImage, picture);
        QFETCH(QSize, target);
        QFETCH(int, left);
        const QRect crop = subjectCrop(picture.size(), target, salientPart(picture));
        QCOMPARE(crop.size(), QSize(2000, 1500));
        QVERIFY2(qAbs(crop.left() - left) <= 60,
                 qPrintable(QStringLiteral("the crop starts at %1").arg(crop.left())));
    }

    // A real portrait (NASA's of Eileen Collins, from Debian's python3-imageio): its face
    // is found, and a 16:9 crop of the portrait keeps it whole with room for the head.
    void realPortrait()
    {
        const QString file =
            QStringLiteral("/usr/lib/python3/dist-packages/imageio/resources/images/astronaut.png");
        if (!faceFinderProblem().isEmpty())
            QSKIP(qPrintable(faceFinderProblem()));
        if (!QFileInfo(file).isFile())
            QSKIP("the portrait (python3-imageio) is not installed");
        const QImage portrait(file);
        const std::vector<QRectF> faces = findFaces(portrait);
        QCOMPARE(faces.size(), size_t(1));
        // Her face: about a fifth of the picture across, in its upper middle.
        QVERIFY(faces[0].center().x() > 0.35 && faces[0].center().x() < 0.65);
        QVERIFY(faces[0].center().y() > 0.15 && faces[0].center().y() < 0.45);
        // Taller than 16:9 once cropped to 4:5: the crop must choose which rows to keep.
        const QImage tall = portrait.copy(0, 0, 400, 500).scaled(1600, 2000);
        PictureSubject subject = findSubject(tall);
        QVERIFY(!subject.faces.empty());
        const QRect crop = subjectCrop(tall.size(), QSize(2933, 1650), subject);
        const QRectF face = subject.faces.front();
        QVERIFY(crop.contains(QRect(int(face.x() * tall.width()), int(face.y() * tall.height()),
                                    int(face.width() * tall.width()),
                                    int(face.height() * tall.height()))));
    }

    // A face found by more than one cascade is one face; faces apart stay apart.
    void facesFoundTwiceAreOne_data()
    {
        QTest::addColumn<std::vector<QRectF>>("found");
        QTest::addColumn<std::vector<QRectF>>("faces");
        const QRectF face(0.40, 0.20, 0.20, 0.30);
        QTest::newRow("none") << std::vector<QRectF>{} << std::vector<QRectF>{};
        QTest::newRow("frontal and profile, nearly the same")
            << std::vector<QRectF>{face, face.translated(0.02, 0.01)}
            << std::vector<QRectF>{face.united(face.translated(0.02, 0.01))};
        QTest::newRow("a small box inside a large one")
            << std::vector<QRectF>{QRectF(0.45, 0.25, 0.05, 0.05), face}
            << std::vector<QRectF>{face};
        QTest::newRow("two people side by side, largest first")
            << std::vector<QRectF>{QRectF(0.1, 0.2, 0.1, 0.15), face}
            << std::vector<QRectF>{face, QRectF(0.1, 0.2, 0.1, 0.15)};
        QTest::newRow("touching at a corner")
            << std::vector<QRectF>{face, face.translated(0.19, 0.29)}
            << std::vector<QRectF>{face, face.translated(0.19, 0.29)};
        QTest::newRow("joined in a chain")
            << std::vector<QRectF>{QRectF(0.0, 0.0, 0.2, 0.2), QRectF(0.1, 0.0, 0.2, 0.2),
                                   QRectF(0.2, 0.0, 0.2, 0.2)}
            << std::vector<QRectF>{QRectF(0.0, 0.0, 0.4, 0.2)};
    }

    void facesFoundTwiceAreOne()
    {
        QFETCH(std::vector<QRectF>, found);
        QFETCH(std::vector<QRectF>, faces);
        const std::vector<QRectF> merged = mergedFaces(found);
        QCOMPARE(merged.size(), faces.size());
        for (std::size_t i = 0; i < faces.size(); ++i) {
            QVERIFY2(qAbs(merged[i].left() - faces[i].left()) < 1e-9 &&
                         qAbs(merged[i].right() - faces[i].right()) < 1e-9 &&
                         qAbs(merged[i].top() - faces[i].top()) < 1e-9 &&
                         qAbs(merged[i].bottom() - faces[i].bottom()) < 1e-9,
                     qPrintable(QStringLiteral("face %1").arg(i)));
        }
    }

    // The face finder over a picture with no face finds none; where the module cannot be
    // had it says why and finds none either.
    void faceFinderOnAPictureWithoutFaces()
    {
        QVERIFY(findFaces(quarters(QSize(800, 600))).empty());
        if (!faceFinderProblem().isEmpty())
            qInfo("no face finder here: %s", qPrintable(faceFinderProblem()));
    }
};

QTEST_GUILESS_MAIN(PictureSubjectTest)
#include "tst_picturesubject.moc"
