// JPEG decoded for a slide by libjpeg itself: scaled by the largest DCT factor that keeps
// the slide's 220 pixels an inch, only the part the slide shows decoded, turned upright by
// its EXIF orientation; and the EXIF data it is turned by, read safely.

#include "picture/Exif.h"
#include "picture/JpegPicture.h"
#include "picture/PictureFit.h"
#include "tests/picture/PictureSamples.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

using namespace vellomark;
using namespace vellomark::picture;
using namespace vellomark::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr QSize kWide(2933, 1650);
constexpr QSize kStandard(2200, 1650);

// The JPEG as Qt decodes it whole, turned upright, at `eighths` of its size.
QImage decodedByQt(const QByteArray& jpeg, int eighths)
{
    QByteArray bytes = jpeg;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(true);
    if (eighths != 8)
        reader.setScaledSize(reader.size() * eighths / 8);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The largest difference of a channel between the two pictures, and the mean.
struct Difference
{
    int most = 0;
    double mean = 0;
};
Difference difference(const QImage& a, const QImage& b)
{
    Difference d;
    qint64 total = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (const int channel : {qRed(p[x]) - qRed(q[x]), qGreen(p[x]) - qGreen(q[x]),
                                      qBlue(p[x]) - qBlue(q[x])}) {
                d.most = std::max(d.most, std::abs(channel));
                total += std::abs(channel);
            }
        }
    }
    d.mean = double(total) / (3.0 * a.width() * a.height());
    return d;
}

} // namespace

class JpegPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void scaleKeeps220PixelsAnInch_data();
    void scaleKeeps220PixelsAnInch();
    void decodesTheWholePictureScaled_data();
    void decodesTheWholePictureScaled();
    void damagedJpegIsRefused();
    void exifIsReadSafely_data();
    void exifIsReadSafely();
};

void JpegPictureTest::scaleKeeps220PixelsAnInch_data()
{
    QTest::addColumn<QSize>("upright");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("eighths");
    // The slide's part of the picture at M/8 must keep the target's pixels both ways.
    QTest::newRow("24 MP camera, 16:9") << QSize(6000, 4000) << kWide << 4;           // 3000 x 1687
    QTest::newRow("24 MP camera, 4:3") << QSize(6000, 4000) << kStandard << 4;        // 2666 x 2000
    QTest::newRow("24 MP taken upright, 16:9") << QSize(4000, 6000) << kWide << 6;    // 3000 x 1687
    QTest::newRow("24 MP taken upright, 4:3") << QSize(4000, 6000) << kStandard << 5; // 2500
    QTest::newRow("48 MP phone, 16:9") << QSize(8064, 6048) << kWide << 3;            // 3024 x 1701
    QTest::newRow("96 MP, 16:9") << QSize(12000, 8000) << kWide << 2;                 // 3000 x 1687
    QTest::newRow("384 MP, 16:9") << QSize(24000, 16000) << kWide << 1;               // 3000 x 1687
    QTest::newRow("18 MP 16:9 camera") << QSize(5640, 3172) << kWide << 5;            // 3523 x 1982
    QTest::newRow("4K, 16:9") << QSize(3840, 2160) << kWide << 7;                     // 3360 x 1890
    QTest::newRow("exactly the slide") << kWide << kWide << 8;
    QTest::newRow("one pixel short of halving") << QSize(5865, 3300) << kWide << 5;
    QTest::newRow("exactly twice the slide") << QSize(5866, 3300) << kWide << 4;
    QTest::newRow("full HD, smaller than the slide") << QSize(1920, 1080) << kWide << 8;
    QTest::newRow("panorama, its height short") << QSize(9000, 1200) << kWide << 8;
    QTest::newRow("very wide panorama") << QSize(40000, 3400) << kWide << 4; // 3022 x 1700
    QTest::newRow("one pixel") << QSize(1, 1) << kWide << 8;
}

void JpegPictureTest::scaleKeeps220PixelsAnInch()
{
    QFETCH(QSize, upright);
    QFETCH(QSize, target);
    QFETCH(int, eighths);
    QCOMPARE(jpegScaleEighths(upright, target), eighths);
    // What is kept at that scale covers the target where the picture can, and one eighth
    // less would not.
    const QSize crop = centredCrop(upright, target).size();
    if (eighths < 8) {
        QVERIFY(crop.width() * eighths / 8 >= target.width());
        QVERIFY(crop.height() * eighths / 8 >= target.height());
    }
    if (eighths > 1)
        QVERIFY(crop.width() * (eighths - 1) / 8 < target.width() ||
                crop.height() * (eighths - 1) / 8 < target.height());
    // The part decoded keeps the target's proportions, and covers it where it can.
    const QSize fitted = jpegFittedSize(upright, target);
    if (eighths < 8)
        QVERIFY(fitted.width() >= target.width() && fitted.height() >= target.height());
    QVERIFY2(std::abs(qint64(fitted.width()) * target.height() -
                      qint64(fitted.height()) * target.width()) <=
                 std::max(target.width(), target.height()),
             qPrintable(u"%1 x %2"_s.arg(fitted.width()).arg(fitted.height())));
}

void JpegPictureTest::decodesTheWholePictureScaled_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("eighths");

    // A picture with detail everywhere, 1000 x 640 as stored; the targets ask for a band of
    // it and a square, at full size and at half.
    const QImage picture = photoLike({1000, 640});
    const QByteArray baseline = encoded(picture, "jpeg", 92);
    const QByteArray progressive = encoded(picture, "jpeg", 92, true);
    const QByteArray grey = encoded(picture.convertToFormat(QImage::Format_Grayscale8), "jpeg", 92);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const bool turned = orientation >= 5;
        // Upright 1000 x 640 or 640 x 1000: a 3:1 band, and a square.
        const QSize band = turned ? QSize(640, 213) : QSize(1000, 333);
        const QSize square(300, 300);
        QTest::addRow("baseline, orientation %d, full size", orientation)
            << withExifOrientation(baseline, orientation) << band << 8;
        QTest::addRow("baseline, orientation %d, half", orientation)
            << withExifOrientation(baseline, orientation) << square << 4;
        QTest::addRow("progressive, orientation %d, half", orientation)
            << withExifOrientation(progressive, orientation) << square << 4;
    }
    // Sizes no block of rows or columns divides: the pixels left over at the edges.
    const QByteArray odd = encoded(photoLike({1001, 647}), "jpeg", 92);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QSize band = orientation >= 5 ? QSize(647, 216) : QSize(1001, 334);
        QTest::addRow("odd size, orientation %d, full size", orientation)
            << withExifOrientation(odd, orientation) << band << 8;
    }
    QTest::newRow("greyscale, band") << grey << QSize(1000, 333) << 8;
    QTest::newRow("greyscale, a quarter") << grey << QSize(150, 150) << 2;
}

// The picture is the one Qt shows of it decoded at the same scale and turned upright, all
// of it: the part a slide keeps is chosen later, where the subject is.
void JpegPictureTest::decodesTheWholePictureScaled()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(QSize, target);
    QFETCH(int, eighths);

    const JpegDecoding decoded = readJpegPicture(jpeg, target);
    QVERIFY2(decoded.problem.isEmpty(), qPrintable(decoded.problem));
    QCOMPARE(decoded.image.format(), QImage::Format_RGB32);

    const QImage whole = decodedByQt(jpeg, eighths);
    QCOMPARE(jpegScaleEighths(whole.size() * 8 / eighths, target), eighths);
    QCOMPARE(decoded.image.size(), whole.size());
    // What a slide keeps of it has the size its decoding was chosen for.
    QCOMPARE(centredCrop(decoded.image.size(), target).size(),
             jpegFittedSize(whole.size() * 8 / eighths, target));
    // Qt's and this decoder's upsampling of colour differ by a level or two at most.
    const Difference d = difference(decoded.image, whole);
    QVERIFY2(d.most <= 6 && d.mean < 0.5,
             qPrintable(u"largest difference %1, mean %2"_s.arg(d.most).arg(d.mean)));
    for (int x = 0; x < decoded.image.width(); x += 7)
        QCOMPARE(qAlpha(decoded.image.pixel(x, decoded.image.height() / 2)), 255);
}

void JpegPictureTest::damagedJpegIsRefused()
{
    const QByteArray jpeg = encoded(photoLike({320, 200}), "jpeg", 90);
    // Its frame header broken: libjpeg refuses it, and says why.
    QByteArray broken = jpeg;
    broken[broken.indexOf("\xff\xc0") + 9] = char(0); // no components
    const JpegDecoding refused = readJpegPicture(broken, {320, 200});
    QVERIFY(refused.image.isNull());
    QVERIFY2(refused.problem.startsWith(u"it is damaged or cut short (libjpeg: "),
             qPrintable(refused.problem));

    // Cancelled before its first row: no picture, and no refusal either.
    const JpegDecoding cancelled = readJpegPicture(jpeg, {320, 200}, 0, [] { return true; });
    QVERIFY(cancelled.cancelled);
    QVERIFY(cancelled.image.isNull());
    QVERIFY(cancelled.problem.isEmpty());
}

void JpegPictureTest::exifIsReadSafely_data()
{
    QTest::addColumn<QByteArray>("exif");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QByteArray>("thumbnail");

    const QByteArray thumbnail = encoded(quarters({16, 12}), "jpeg", 80);
    const QByteArray camera = exifData(6, thumbnail);
    QTest::newRow("big-endian, with thumbnail") << camera << 6 << thumbnail;
    QTest::newRow("as in a JPEG's APP1") << QByteArray("Exif\0\0", 6) + camera << 6 << thumbnail;
    QTest::newRow("without thumbnail") << exifData(8) << 8 << QByteArray();
    // The same in little-endian order, as most cameras write it.
    QByteArray little("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x03\0\0\0\0\0\0\0", 26);
    QTest::newRow("little-endian") << little << 3 << QByteArray();
    QByteArray invalid = exifData(9);
    QTest::newRow("orientation 9") << invalid << 1 << QByteArray();
    QTest::newRow("orientation 0") << exifData(0) << 1 << QByteArray();
    QTest::newRow("empty") << QByteArray() << 1 << QByteArray();
    QTest::newRow("not TIFF") << QByteArray("JFIF\0 something else", 20) << 1 << QByteArray();
    QTest::newRow("cut in its directory") << exifData(6).left(14) << 1 << QByteArray();
    QByteArray farDirectory = exifData(6);
    qToBigEndian(quint32(0x7fffffff), farDirectory.data() + 4);
    QTest::newRow("directory beyond the end") << farDirectory << 1 << QByteArray();
    QByteArray manyEntries = exifData(6);
    qToBigEndian(quint16(0xffff), manyEntries.data() + 8);
    QTest::newRow("more entries than it holds") << manyEntries << 6 << QByteArray();
    QByteArray longThumbnail = camera;
    qToBigEndian(quint32(1'000'000), longThumbnail.data() + 26 + 2 + 12 + 8);
    QTest::newRow("thumbnail longer than the data") << longThumbnail << 6 << QByteArray();
    QByteArray selfPointing = camera;
    qToBigEndian(quint32(8), selfPointing.data() + 22); // the second directory is the first
    QTest::newRow("second directory pointing back") << selfPointing << 6 << QByteArray();
}

void JpegPictureTest::exifIsReadSafely()
{
    QFETCH(QByteArray, exif);
    QFETCH(int, orientation);
    QFETCH(QByteArray, thumbnail);
    const ExifFacts facts = readExif(exif);
    QCOMPARE(facts.orientation, orientation);
    QCOMPARE(facts.thumbnail.toByteArray(), thumbnail);
}

QTEST_GUILESS_MAIN(JpegPictureTest)
#include "tst_jpegpicture.moc"
