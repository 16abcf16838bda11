// The thumbnail a photograph's file carries, shown while the picture itself decodes: upright
// as the picture, of the slide's proportions, at the size the picture will be shown; none
// where the file has none, or one that cannot be read at once.

#include "picture/FittedPicture.h"
#include "picture/HeifPicture.h"
#include "picture/PictureThumbnail.h"
#include "tests/picture/HeifSamples.h"
#include "tests/picture/PictureSamples.h"

#include <QBuffer>
#include <QPainter>
#include <QTest>

using namespace vellomark;
using namespace vellomark::picture;
using namespace vellomark::testing;
using namespace Qt::StringLiterals;

namespace {

QImage thumbnailOf(QByteArray bytes, QSize target)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return pictureThumbnail(buffer, target);
}

using Colours = QList<QRgb>;

} // namespace

class PictureThumbnailTest : public QObject
{
    Q_OBJECT

private slots:
    void thumbnailAsThePictureWillShow_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<Colours>("quarters"); // empty: no thumbnail

        // The picture and its thumbnail both red, green / blue, yellow as stored.
        const QByteArray photo = encoded(quarters({1600, 1200}), "jpeg", 85);
        const QByteArray small = encoded(quarters({160, 120}), "jpeg", 85);
        QTest::newRow("JPEG, as stored, 4:3")
            << withExifOrientation(photo, 1, small) << kTarget4x3 << QSize(1600, 1200)
            << Colours{kRed, kGreen, kBlue, kYellow};
        // Upright 1200 x 1600; the 16:9 slide shows a band across its middle.
        QTest::newRow("JPEG turned a quarter, 16:9")
            << withExifOrientation(photo, 6, small) << kTarget16x9 << QSize(1200, 675)
            << Colours{kBlue, kRed, kYellow, kGreen};
        QTest::newRow("JPEG turned half round, 4:3")
            << withExifOrientation(photo, 3, small) << kTarget4x3 << QSize(1600, 1200)
            << Colours{kYellow, kBlue, kGreen, kRed};
        // A 3:2 picture whose camera letterboxed its 4:3 thumbnail with black bars; the
        // picture itself is decoded at seven eighths for the slide.
        QImage letterboxed(150, 120, QImage::Format_RGB32);
        letterboxed.fill(Qt::black);
        {
            QPainter painter(&letterboxed);
            painter.drawImage(QPoint(0, 10), quarters({150, 100}));
        }
        QTest::newRow("JPEG whose thumbnail is letterboxed")
            << withExifOrientation(encoded(quarters({3000, 2000}), "jpeg", 85), 1,
                                   encoded(letterboxed, "jpeg", 90))
            << kTarget4x3 << QSize(2333, 1750) << Colours{kRed, kGreen, kBlue, kYellow};

        QTest::newRow("JPEG without a thumbnail")
            << withExifOrientation(photo, 6) << kTarget4x3 << QSize() << Colours{};
        QTest::newRow("JPEG without EXIF") << photo << kTarget4x3 << QSize() << Colours{};
        // A thumbnail claiming 20000 x 20000 pixels in a few bytes is not decoded.
        QTest::newRow("JPEG whose thumbnail claims too much")
            << withExifOrientation(photo, 1, withJpegSize(small, 20000, 20000)) << kTarget4x3
            << QSize() << Colours{};
        QTest::newRow("JPEG whose thumbnail is noise")
            << withExifOrientation(photo, 1, QByteArray(600, '\x5a')) << kTarget4x3 << QSize()
            << Colours{};
        QTest::newRow("PNG") << encoded(quarters({1600, 1200}), "png") << kTarget4x3 << QSize()
                             << Colours{};
        if (heicEncoderAvailable()) {
            const QImage picture = quarters({1280, 960});
            QTest::newRow("HEIC with a thumbnail")
                << heicBytes(picture, HeicOptions().withThumbnail(320)) << kTarget4x3
                << QSize(1280, 960) << Colours{kRed, kGreen, kBlue, kYellow};
            QTest::newRow("HEIC without")
                << heicBytes(picture) << kTarget4x3 << QSize() << Colours{};
        }
    }

    void thumbnailAsThePictureWillShow()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, target);
        QFETCH(QSize, shown);
        QFETCH(Colours, quarters);
        QVERIFY(!file.isEmpty());

        const QImage thumbnail = thumbnailOf(file, target);
        if (quarters.isEmpty()) {
            QVERIFY(thumbnail.isNull());
            return;
        }
        QCOMPARE(thumbnail.size(), shown);
        QCOMPARE(thumbnail.format(), QImage::Format_RGB32);
        const int w = thumbnail.width();
        const int h = thumbnail.height();
        const Colours found{thumbnail.pixel(w / 4, h / 4), thumbnail.pixel(3 * w / 4, h / 4),
                            thumbnail.pixel(w / 4, 3 * h / 4),
                            thumbnail.pixel(3 * w / 4, 3 * h / 4)};
        for (qsizetype i = 0; i < quarters.size(); ++i)
            QVERIFY2(near(found[i], quarters[i], 40),
                     qPrintable(u"quarter %1 is %2, expected %3"_s.arg(i).arg(
                         describe(found[i]), describe(quarters[i]))));
        // No bar of a letterboxed thumbnail shows.
        QVERIFY(qGray(thumbnail.pixel(w / 4, 2)) > 40);
        QVERIFY(qGray(thumbnail.pixel(w / 4, h - 3)) > 40);
    }
};

QTEST_GUILESS_MAIN(PictureThumbnailTest)
#include "tst_picturethumbnail.moc"
