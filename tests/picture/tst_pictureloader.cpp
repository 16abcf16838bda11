// Reading a person's picture file: every format as it comes out right, turned upright by
// its orientation, in sRGB whatever its profile, and decoded at the size that covers the
// slide without distortion.

#include "picture/PictureFit.h"
#include "picture/PictureLoader.h"
#include "tests/picture/HeifSamples.h"
#include "tests/picture/JpegSamples.h"
#include "tests/picture/PictureSamples.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace vellomark;
using namespace vellomark::picture;
using namespace vellomark::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr QRgb kWhite = 0xffffffff;

// The colours at the middles of the picture's four quarters, top left to bottom right.
QList<QRgb> quarterColours(const QImage& picture)
{
    const int w = picture.width();
    const int h = picture.height();
    return {picture.pixel(w / 4, h / 4), picture.pixel(3 * w / 4, h / 4),
            picture.pixel(w / 4, 3 * h / 4), picture.pixel(3 * w / 4, 3 * h / 4)};
}

QString compareColours(const QList<QRgb>& actual, const QList<QRgb>& expected, int tolerance)
{
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (!near(actual[i], expected[i], tolerance))
            return u"colour %1 is %2, expected %3"_s.arg(i).arg(describe(actual[i]),
                                                                describe(expected[i]));
    }
    return {};
}

using Colours = QList<QRgb>;

} // namespace

class PictureLoaderTest : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void orientation_data();
    void orientation();
    void colourProfile_data();
    void colourProfile();
    void cmykJpeg();
    void heicAsLibheifConverts_data();
    void heicAsLibheifConverts();
    void decodedToCover_data();
    void decodedToCover();

private:
    QString write(const QString& name, const QByteArray& bytes);

    QTemporaryDir m_folder;
};

QString PictureLoaderTest::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void PictureLoaderTest::formats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Colours>("expected"); // the quarters' middles
    QTest::addColumn<int>("tolerance");

    // 16:9 and smaller than the slide: read as it is, neither scaled nor cropped.
    const QSize size(320, 180);
    const QImage picture = quarters(size);
    const Colours colours{kRed, kGreen, kBlue, kYellow};

    QTest::newRow("JPEG, baseline") << u"a.jpg"_s << encoded(picture, "jpeg", 95) << colours << 12;
    QTest::newRow("JPEG, progressive")
        << u"a.jpg"_s << encoded(picture, "jpeg", 95, true) << colours << 12;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QTest::newRow("JPEG, greyscale")
        << u"a.jpg"_s << encoded(grey, "jpeg", 95)
        << quarterColours(grey.convertToFormat(QImage::Format_RGB32)) << 6;
    QTest::newRow("PNG") << u"a.png"_s << encoded(picture, "png") << colours << 0;
    QTest::newRow("PNG, 16 bits a channel")
        << u"a.png"_s << encoded(picture.convertToFormat(QImage::Format_RGBX64), "png") << colours
        << 0;
    QTest::newRow("PNG, palette") << u"a.png"_s
                                  << encoded(picture.convertToFormat(QImage::Format_Indexed8),
                                             "png")
                                  << colours << 0;

    // Opaque red, transparent, half-transparent blue and yellow, composed on white.
    QImage transparent(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool top = y < size.height() / 2;
            const bool left = x < size.width() / 2;
            transparent.setPixel(x, y,
                                 top ? (left ? kRed : qRgba(0, 0, 0, 0))
                                     : (left ? qRgba(0, 0, 255, 128) : kYellow));
        }
    }
    QTest::newRow("PNG with transparency")
        << u"a.png"_s << encoded(transparent, "png")
        << Colours{kRed, kWhite, qRgb(127, 127, 255), kYellow} << 1;
    QTest::newRow("BMP") << u"a.bmp"_s << encoded(picture, "bmp") << colours << 0;
    QTest::newRow("GIF") << u"a.gif"_s << gifBytes(picture) << colours << 0;
    if (QImageReader::supportedImageFormats().contains("webp")) {
        QTest::newRow("WebP") << u"a.webp"_s << encoded(picture, "webp", 95) << colours << 12;
        QTest::newRow("WebP with transparency")
            << u"a.webp"_s << encoded(transparent, "webp", 100)
            << Colours{kRed, kWhite, qRgb(127, 127, 255), kYellow} << 2;
    }
    if (QImageReader::supportedImageFormats().contains("tiff"))
        QTest::newRow("TIFF") << u"a.tif"_s << encoded(picture, "tiff") << colours << 0;
    if (heicEncoderAvailable()) {
        QTest::newRow("HEIC") << u"a.heic"_s << heicBytes(picture) << colours << 12;
        QTest::newRow("HEIC in tiles, as phones write it")
            << u"a.heic"_s << heicGrid(picture, {128, 128}) << colours << 12;
        QTest::newRow("HEIC with transparency")
            << u"a.heic"_s << heicBytes(transparent, HeicOptions().losslessly())
            << Colours{kRed, kWhite, qRgb(127, 127, 255), kYellow} << 4;
    }
    // The file's content decides, not its name.
    QTest::newRow("PNG named .jpg")
        << u"really-a-png.jpg"_s << encoded(picture, "png") << colours << 0;
    QTest::newRow("JPEG named .txt") << u"a.txt"_s << encoded(picture, "jpeg", 95) << colours << 12;
}

void PictureLoaderTest::formats()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(Colours, expected);
    QFETCH(int, tolerance);

    QVERIFY(!bytes.isEmpty());
    const FittedPicture picture = loadPicture(write(name, bytes), kTarget16x9);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), QSize(320, 180));
    QCOMPARE(picture.image.format(), QImage::Format_RGB32);
    const QString wrong = compareColours(quarterColours(picture.image), expected, tolerance);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void PictureLoaderTest::orientation_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<Colours>(
        "expected"); // upright: top left, top right, bottom left, bottom right

    // Stored 480 x 320 as red, green / blue, yellow; upright, what each orientation's
    // camera saw. The target is the upright picture at half size: decoded scaled, and
    // distorted unless the scaled size is asked for turned.
    const QImage stored = quarters({480, 320});
    const QSize wide(240, 160);
    const QSize tall(160, 240);
    const struct
    {
        int orientation;
        QSize target;
        Colours upright;
    } rows[] = {
        {1, wide, {kRed, kGreen, kBlue, kYellow}}, // as stored
        {2, wide, {kGreen, kRed, kYellow, kBlue}}, // mirrored left to right
        {3, wide, {kYellow, kBlue, kGreen, kRed}}, // turned half round
        {4, wide, {kBlue, kYellow, kRed, kGreen}}, // mirrored top to bottom
        {5, tall, {kRed, kBlue, kGreen, kYellow}}, // mirrored along the diagonal
        {6, tall, {kBlue, kRed, kYellow, kGreen}}, // turned a quarter clockwise to view
        {7, tall, {kYellow, kGreen, kBlue, kRed}}, // mirrored along the other diagonal
        {8, tall, {kGreen, kYellow, kRed, kBlue}}, // turned a quarter anticlockwise
    };
    const QByteArray jpeg = encoded(stored, "jpeg", 95);
    for (const auto& row : rows) {
        QTest::addRow("JPEG, EXIF orientation %d", row.orientation)
            << withExifOrientation(jpeg, row.orientation) << row.target << row.upright;
    }
    // Qt's readers for these formats do not look at their EXIF data.
    const QByteArray png = encoded(stored, "png");
    for (const auto& row : rows) {
        QTest::addRow("PNG, eXIf orientation %d", row.orientation)
            << withPngExif(png, row.orientation) << row.target << row.upright;
    }
    if (QImageReader::supportedImageFormats().contains("webp")) {
        const QByteArray webp = encoded(stored, "webp", 95);
        for (const auto& row : rows) {
            QTest::addRow("WebP, EXIF orientation %d", row.orientation)
                << withWebpExif(webp, stored.size(), row.orientation) << row.target << row.upright;
        }
    }
    if (heicEncoderAvailable()) {
        for (const auto& row : rows) {
            QTest::addRow("HEIC, orientation %d", row.orientation)
                << heicBytes(stored, HeicOptions().turned(row.orientation)) << row.target
                << row.upright;
        }
    }
}

void PictureLoaderTest::orientation()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, target);
    QFETCH(Colours, expected);

    QVERIFY(!bytes.isEmpty());
    const FittedPicture picture = loadPicture(write(u"turned"_s, bytes), target);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), target);
    const QString wrong = compareColours(quarterColours(picture.image), expected, 16);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void PictureLoaderTest::colourProfile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Colours>("expected"); // in sRGB: the left half, the right half
    QTest::addColumn<int>("tolerance");

    // Left (200, 60, 60), right (90, 90, 200) in the file's colour space; the sRGB values
    // worked out from each space's primaries and curve (D65 white).
    QImage picture(320, 180, QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y)
            picture.setPixel(x, y, x < 160 ? qRgb(200, 60, 60) : qRgb(90, 90, 200));
    }
    QImage p3 = picture;
    p3.setColorSpace(QColorSpace::DisplayP3);
    QImage adobe = picture;
    adobe.setColorSpace(QColorSpace::AdobeRgb);
    const Colours fromP3{qRgb(218, 42, 52), qRgb(90, 90, 207)};
    const Colours fromAdobe{qRgb(232, 57, 57), qRgb(90, 90, 205)};

    QTest::newRow("PNG, Display P3") << encoded(p3, "png") << fromP3 << 2;
    QTest::newRow("JPEG, Display P3") << encoded(p3, "jpeg", 100) << fromP3 << 4;
    QTest::newRow("PNG, Adobe RGB") << encoded(adobe, "png") << fromAdobe << 2;
    QTest::newRow("JPEG, Adobe RGB") << encoded(adobe, "jpeg", 100) << fromAdobe << 4;
    if (QImageReader::supportedImageFormats().contains("tiff"))
        QTest::newRow("TIFF, Display P3") << encoded(p3, "tiff") << fromP3 << 2;
    if (QImageReader::supportedImageFormats().contains("webp"))
        QTest::newRow("WebP, Display P3") << encoded(p3, "webp", 100) << fromP3 << 2;
    QImage srgb = picture;
    srgb.setColorSpace(QColorSpace::SRgb);
    QTest::newRow("PNG, sRGB") << encoded(srgb, "png")
                               << Colours{qRgb(200, 60, 60), qRgb(90, 90, 200)} << 0;
    if (heicEncoderAvailable()) {
        QTest::newRow("HEIC, Display P3 as ICC profile")
            << heicBytes(picture, HeicOptions().losslessly().withIcc(
                                      QColorSpace(QColorSpace::DisplayP3).iccProfile()))
            << fromP3 << 4;
        // As phones write it: nclx primaries 12 (Display P3), sRGB's curve.
        QTest::newRow("HEIC, Display P3 as nclx")
            << heicBytes(picture, HeicOptions().losslessly().withNclx(12)) << fromP3 << 4;
        QTest::newRow("HEIC, sRGB as nclx")
            << heicBytes(picture, HeicOptions().losslessly().withNclx(1))
            << Colours{qRgb(200, 60, 60), qRgb(90, 90, 200)} << 4;
    }
}

void PictureLoaderTest::colourProfile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Colours, expected);
    QFETCH(int, tolerance);

    QVERIFY(!bytes.isEmpty());
    const FittedPicture picture = loadPicture(write(u"profiled"_s, bytes), kTarget16x9);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    QCOMPARE(picture.image.colorSpace(), QColorSpace(QColorSpace::SRgb));
    const Colours actual{picture.image.pixel(80, 90), picture.image.pixel(240, 90)};
    const QString wrong = compareColours(actual, expected, tolerance);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void PictureLoaderTest::cmykJpeg()
{
    // Print software's CMYK (Adobe's inverted inks): Qt 6.4 reads no CMYK profiles, so
    // the inks are turned into sRGB by their plain complements.
    const QList<Ink> inks{{0, 0, 0, 0}, {0, 255, 255, 0}, {255, 0, 0, 0}, {0, 0, 0, 128}};
    const Colours expected{kWhite, qRgb(255, 0, 0), qRgb(0, 255, 255), qRgb(127, 127, 127)};
    const FittedPicture picture =
        loadPicture(write(u"cmyk.jpg"_s, testing::cmykJpeg({320, 180}, inks)), kTarget16x9);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), QSize(320, 180));
    const Colours actual{picture.image.pixel(40, 90), picture.image.pixel(120, 90),
                         picture.image.pixel(200, 90), picture.image.pixel(280, 90)};
    const QString wrong = compareColours(actual, expected, 4);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void PictureLoaderTest::heicAsLibheifConverts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("meanDifference"); // at most, over all three channels
    QTest::addColumn<int>("largestDifference");

    if (!heicEncoderAvailable())
        QSKIP("libheif cannot write HEIC here");
    // Opaque 8-bit HEIC is converted from YCbCr here rather than by libheif: the same
    // colours (libheif 1.15 takes BT.601 at full range, whatever the nclx profile names).
    // 4:4:4 comes as 4:2:0, colours at edges a little softer.
    const QImage photo = photoLike({640, 360});
    QTest::newRow("4:2:0, no nclx profile") << heicBytes(photo) << 0.5 << 3;
    QTest::newRow("4:2:0, BT.709 video range named")
        << heicBytes(photo, HeicOptions().withNclx(1, 1, false)) << 0.5 << 3;
    QTest::newRow("greyscale") << heicGreyscale(photo) << 0.5 << 3;
    QTest::newRow("4:4:4, turned")
        << heicBytes(photo, HeicOptions().losslessly().turned(6)) << 1.5 << 48;
}

void PictureLoaderTest::heicAsLibheifConverts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(double, meanDifference);
    QFETCH(int, largestDifference);

    QVERIFY(!bytes.isEmpty());
    const QImage reference = heicDecodedByLibheif(bytes);
    QVERIFY(!reference.isNull());
    const FittedPicture expected = fitPicture(reference, kTarget16x9, u"libheif"_s);
    const FittedPicture picture = loadPicture(write(u"photo.heic"_s, bytes), kTarget16x9);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), expected.image.size());
    qint64 total = 0;
    int most = 0;
    for (int y = 0; y < picture.image.height(); ++y) {
        for (int x = 0; x < picture.image.width(); ++x) {
            const QRgb a = picture.image.pixel(x, y);
            const QRgb b = expected.image.pixel(x, y);
            for (const int difference :
                 {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                total += std::abs(difference);
                most = std::max(most, std::abs(difference));
            }
        }
    }
    const double mean = double(total) / (3.0 * picture.image.width() * picture.image.height());
    QVERIFY2(mean <= meanDifference && most <= largestDifference,
             qPrintable(u"mean difference %1, largest %2"_s.arg(mean).arg(most)));
}

void PictureLoaderTest::decodedToCover_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("fitted");
    QTest::addColumn<Colours>("expected"); // the quarters' middles; empty: not looked at

    // A JPEG is decoded at the fewest eighths of its size that cover the slide, and only
    // the slide's part of it, not scaled again: 3000 x 2000 at half size, of which 3000 x
    // 1688 for 16:9.
    const QByteArray photo = encoded(quarters({6000, 4000}), "jpeg", 90);
    const Colours upright{kRed, kGreen, kBlue, kYellow};
    QTest::newRow("24-megapixel JPEG, 16:9")
        << photo << kTarget16x9 << QSize(3000, 1688) << upright;
    QTest::newRow("24-megapixel JPEG, 4:3") << photo << kTarget4x3 << QSize(2667, 2000) << upright;
    // Turned a quarter clockwise: 4000 x 6000 upright, decoded at six eighths.
    QTest::newRow("24-megapixel JPEG taken upright, 16:9")
        << withExifOrientation(photo, 6) << kTarget16x9 << QSize(3000, 1688)
        << Colours{kBlue, kRed, kYellow, kGreen};
    QTest::newRow("small PNG, 4:3, not enlarged")
        << encoded(quarters({800, 600}), "png") << kTarget4x3 << QSize(800, 600) << upright;
    QTest::newRow("small PNG, 16:9, only cropped")
        << encoded(quarters({800, 600}), "png") << kTarget16x9 << QSize(800, 450) << upright;
    // A quarter of its width: where the crop goes is the subject's to say, and the right
    // half's edge between its quarters stands out more (tst_picturesubject).
    QTest::newRow("panorama PNG, 16:9")
        << encoded(quarters({9000, 1200}), "png") << kTarget16x9 << QSize(2133, 1200) << Colours{};

    // One colour compresses nearly as far as the formats allow: such files are pictures,
    // not bombs. 30 megapixels of one bit in a few kilobytes of PNG, and 64 megapixels
    // of JPEG at two bits a block (optimised Huffman codes).
    QImage blank(6000, 5000, QImage::Format_Mono);
    blank.fill(1);
    QTest::newRow("one-colour one-bit PNG near deflate's limit")
        << encoded(blank, "png", 0) << kTarget16x9 << kTarget16x9 << Colours{};
    QImage flat(8000, 8000, QImage::Format_Grayscale8);
    flat.fill(200);
    QByteArray flatJpeg;
    {
        QBuffer buffer(&flatJpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setOptimizedWrite(true);
        writer.write(flat);
    }
    QTest::newRow("one-colour JPEG, optimised coding")
        << flatJpeg << kTarget4x3 << QSize(3000, 2250) << Colours{};
}

void PictureLoaderTest::decodedToCover()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, target);
    QFETCH(QSize, fitted);
    QFETCH(Colours, expected);

    QVERIFY(!bytes.isEmpty());
    const FittedPicture picture = loadPicture(write(u"large"_s, bytes), target);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), fitted);
    if (expected.isEmpty())
        return;
    const QString wrong = compareColours(quarterColours(picture.image), expected, 16);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // Undistorted: the quarters still meet in the middle, within a pixel or two.
    const QImage& image = picture.image;
    const int middleRow = image.height() / 4;
    int edge = 0;
    while (edge + 1 < image.width() &&
           near(image.pixel(edge + 1, middleRow), image.pixel(0, middleRow), 40))
        ++edge;
    QVERIFY2(
        std::abs(edge + 1 - image.width() / 2) <= 2,
        qPrintable(u"the quarters meet at column %1 of %2"_s.arg(edge + 1).arg(image.width())));
}

QTEST_GUILESS_MAIN(PictureLoaderTest)
#include "tst_pictureloader.moc"
