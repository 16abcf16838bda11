// Fitting a picture that is already in memory (a paste) to a slide: its size limits, the
// size it is fitted to, what of it is kept, transparency and colour; and cropping a
// built-in picture to the slide's proportions.

#include "picture/PictureFit.h"
#include "tests/picture/PictureSamples.h"

#include <QColorSpace>
#include <QTest>

using namespace vellomark;
using namespace vellomark::picture;
using namespace Qt::StringLiterals;
using vellomark::testing::describe;
using vellomark::testing::near;

namespace {

// A grey picture that costs a byte a pixel, so even a 60-megapixel one is cheap to make.
QImage greyPicture(QSize size, int level = 128)
{
    QImage picture(size, QImage::Format_Grayscale8);
    picture.fill(qRgb(level, level, level));
    return picture;
}

// Grey rising from black at the left to white at the right (or top to bottom): where a
// pixel came from can be read from its level.
QImage ramp(QSize size, Qt::Orientation orientation)
{
    QImage picture(size, QImage::Format_Grayscale8);
    const int length = orientation == Qt::Horizontal ? size.width() : size.height();
    for (int y = 0; y < size.height(); ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            line[x] = uchar((orientation == Qt::Horizontal ? x : y) * 255 / (length - 1));
    }
    return picture;
}

} // namespace

class PictureFitTest : public QObject
{
    Q_OBJECT

private slots:
    void fittedSize_data();
    void fittedSize();
    void keepsTheCentre_data();
    void keepsTheCentre();
    void transparencyOnWhite_data();
    void transparencyOnWhite();
    void convertedToSRgb_data();
    void convertedToSRgb();
    void refused_data();
    void refused();
    void cropToProportions_data();
    void cropToProportions();
};

void PictureFitTest::fittedSize_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("fitted");

    const struct
    {
        const char* name;
        QSize source;
        QSize on16x9;
        QSize on4x3;
    } rows[] = {
        // Larger in both directions: exactly the target.
        {"24-megapixel photo", {6000, 4000}, kTarget16x9, kTarget4x3},
        {"portrait photo", {4000, 6000}, kTarget16x9, kTarget4x3},
        {"slide-sized", {2933, 1650}, kTarget16x9, kTarget4x3},
        {"a pixel more each way", {2934, 1651}, kTarget16x9, kTarget4x3},
        {"wide panorama", {30000, 2000}, kTarget16x9, kTarget4x3},
        // Smaller in a direction: never enlarged, only cropped.
        {"a pixel short in height", {2933, 1649}, {2931, 1649}, {2199, 1649}},
        {"full HD", {1920, 1080}, {1920, 1080}, {1440, 1080}},
        {"square", {1000, 1000}, {1000, 563}, {1000, 750}},
        {"low panorama", {20000, 1000}, {1778, 1000}, {1333, 1000}},
        {"tall strip", {1000, 20000}, {1000, 563}, {1000, 750}},
        {"thread", {30000, 10}, {18, 10}, {13, 10}},
        {"one pixel", {1, 1}, {1, 1}, {1, 1}},
    };
    for (const auto& row : rows) {
        QTest::addRow("%s, 16:9", row.name) << row.source << kTarget16x9 << row.on16x9;
        QTest::addRow("%s, 4:3", row.name) << row.source << kTarget4x3 << row.on4x3;
    }
}

void PictureFitTest::fittedSize()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QFETCH(QSize, fitted);

    QCOMPARE(picture::fittedSize(source, target), fitted);
    const FittedPicture picture = fitPicture(greyPicture(source), target, u"pasted"_s);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), fitted);
    QCOMPARE(picture.image.format(), QImage::Format_RGB32);
}

void PictureFitTest::keepsTheCentre_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("firstLevel");
    QTest::addColumn<int>("lastLevel");

    // Cropped at the picture's own scale: columns 1111 to 2888 of 4000.
    QTest::newRow("panorama, cropped left and right")
        << ramp({4000, 1000}, Qt::Horizontal) << kTarget16x9 << 1111 * 255 / 3999
        << 2888 * 255 / 3999;
    // Scaled to 2933 x 1955, then rows 152 to 1801 kept: rows 311 to 3687 of 4000.
    QTest::newRow("photo, scaled and cropped top and bottom")
        << ramp({6000, 4000}, Qt::Vertical) << kTarget16x9 << 311 * 255 / 3999 << 3687 * 255 / 3999;
}

void PictureFitTest::keepsTheCentre()
{
    QFETCH(QImage, source);
    QFETCH(QSize, target);
    QFETCH(int, firstLevel);
    QFETCH(int, lastLevel);

    const FittedPicture picture = fitPicture(source, target, u"pasted"_s);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    const QImage& image = picture.image;
    const bool across = source.width() > source.height() * 2;
    const QRgb first =
        across ? image.pixel(0, image.height() / 2) : image.pixel(image.width() / 2, 0);
    const QRgb last = across ? image.pixel(image.width() - 1, image.height() / 2)
                             : image.pixel(image.width() / 2, image.height() - 1);
    QVERIFY2(std::abs(qGray(first) - firstLevel) <= 2,
             qPrintable(u"first %1, expected %2"_s.arg(qGray(first)).arg(firstLevel)));
    QVERIFY2(std::abs(qGray(last) - lastLevel) <= 2,
             qPrintable(u"last %1, expected %2"_s.arg(qGray(last)).arg(lastLevel)));

    // What is kept is the whole picture's pixels inside the crop, shared rather than copied,
    // and they stay when the whole picture is let go.
    const QImage& whole = picture.whole;
    const QImage expected = whole.copy(picture.crop);
    QCOMPARE(image, expected);
    QCOMPARE(image.colorSpace(), whole.colorSpace());
    QCOMPARE(image.constBits(),
             whole.constBits() + picture.crop.y() * whole.bytesPerLine() + picture.crop.x() * 4);
    const QImage alone = fitPicture(source, target, u"pasted"_s).image;
    QCOMPARE(alone, expected);
}

void PictureFitTest::transparencyOnWhite_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QRgb>("expected");

    const auto filled = [](QImage::Format format, QColor colour) {
        QImage picture(64, 36, format);
        picture.fill(colour);
        return picture;
    };
    QTest::newRow("transparent") << filled(QImage::Format_ARGB32, QColor(0, 0, 0, 0))
                                 << qRgb(255, 255, 255);
    QTest::newRow("half-transparent red")
        << filled(QImage::Format_ARGB32, QColor(255, 0, 0, 128)) << qRgb(255, 127, 127);
    QTest::newRow("half-transparent red, premultiplied")
        << filled(QImage::Format_ARGB32_Premultiplied, QColor(255, 0, 0, 128))
        << qRgb(255, 127, 127);
    QTest::newRow("half-transparent blue, 16 bits a channel")
        << filled(QImage::Format_RGBA64, QColor(0, 0, 255, 128)) << qRgb(127, 127, 255);
    QTest::newRow("opaque green with an alpha channel")
        << filled(QImage::Format_RGBA8888, QColor(0, 160, 0, 255)) << qRgb(0, 160, 0);

    QImage indexed(64, 36, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(0, 0, 0, 0), qRgb(10, 20, 30)});
    indexed.fill(0);
    QTest::newRow("transparent palette entry") << indexed << qRgb(255, 255, 255);
}

void PictureFitTest::transparencyOnWhite()
{
    QFETCH(QImage, source);
    QFETCH(QRgb, expected);

    const FittedPicture picture = fitPicture(source, kTarget16x9, u"pasted"_s);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    QCOMPARE(picture.image.format(), QImage::Format_RGB32);
    QVERIFY(!picture.image.hasAlphaChannel());
    const QRgb actual = picture.image.pixel(picture.image.width() / 2, picture.image.height() / 2);
    QVERIFY2(near(actual, expected, 1),
             qPrintable(describe(actual) + u" for "_s + describe(expected)));
}

void PictureFitTest::convertedToSRgb_data()
{
    QTest::addColumn<QColorSpace>("space");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRgb>("expected");

    // The sRGB values worked out from each space's primaries and curve (D65 white).
    QTest::newRow("Display P3 red")
        << QColorSpace(QColorSpace::DisplayP3) << qRgb(200, 60, 60) << qRgb(218, 42, 52);
    QTest::newRow("Display P3 blue")
        << QColorSpace(QColorSpace::DisplayP3) << qRgb(90, 90, 200) << qRgb(90, 90, 207);
    QTest::newRow("Adobe RGB red")
        << QColorSpace(QColorSpace::AdobeRgb) << qRgb(200, 60, 60) << qRgb(232, 57, 57);
    QTest::newRow("Adobe RGB orange")
        << QColorSpace(QColorSpace::AdobeRgb) << qRgb(180, 100, 80) << qRgb(203, 100, 78);
    QTest::newRow("sRGB") << QColorSpace(QColorSpace::SRgb) << qRgb(200, 60, 60)
                          << qRgb(200, 60, 60);
    QTest::newRow("no profile, taken as sRGB")
        << QColorSpace() << qRgb(200, 60, 60) << qRgb(200, 60, 60);
}

void PictureFitTest::convertedToSRgb()
{
    QFETCH(QColorSpace, space);
    QFETCH(QRgb, colour);
    QFETCH(QRgb, expected);

    QImage source(320, 180, QImage::Format_RGB32);
    source.fill(colour);
    source.setColorSpace(space);
    const FittedPicture picture = fitPicture(source, kTarget16x9, u"pasted"_s);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    QCOMPARE(picture.image.colorSpace(), QColorSpace(QColorSpace::SRgb));
    const QRgb actual = picture.image.pixel(160, 90);
    QVERIFY2(near(actual, expected, 2),
             qPrintable(describe(actual) + u" for "_s + describe(expected)));
}

void PictureFitTest::refused_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QString>("cause");

    QTest::newRow("no picture") << QImage() << u"there is no picture in it"_s;
    QTest::newRow("wider than 30000 pixels")
        << greyPicture({30001, 2}) << u"30001 x 2 pixels; Vellomark takes pictures of up to"_s;
    QTest::newRow("taller than 30000 pixels")
        << greyPicture({2, 30001}) << u"2 x 30001 pixels; Vellomark takes"_s;
    // One bit a pixel: 25 MB for just over 200 megapixels.
    QImage mono(14143, 14143, QImage::Format_Mono);
    mono.fill(0);
    QTest::newRow("over 200 megapixels") << mono << u"14143 x 14143 pixels; Vellomark takes"_s;
}

void PictureFitTest::refused()
{
    QFETCH(QImage, source);
    QFETCH(QString, cause);

    const FittedPicture picture = fitPicture(source, kTarget16x9, u"the clipboard"_s);
    QVERIFY(!picture.ok());
    QVERIFY(picture.image.isNull());
    QVERIFY2(picture.error.startsWith(u"Cannot use the picture \"the clipboard\": "_s),
             qPrintable(picture.error));
    QVERIFY2(picture.error.contains(cause), qPrintable(picture.error));
}

void PictureFitTest::cropToProportions_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("proportions");
    QTest::addColumn<QRect>("kept"); // empty: the picture itself

    QTest::newRow("5:4 on 4:3") << QSize(1280, 1024) << QSize(4, 3) << QRect(0, 32, 1280, 960);
    QTest::newRow("4:3 on 4:3") << QSize(1024, 768) << QSize(4, 3) << QRect();
    QTest::newRow("0.2 % off, kept") << QSize(1000, 751) << QSize(4, 3) << QRect();
    QTest::newRow("1.4 % off, cropped") << QSize(1000, 740) << QSize(4, 3) << QRect(6, 0, 987, 740);
    QTest::newRow("portrait on 4:3") << QSize(768, 1024) << QSize(4, 3) << QRect(0, 224, 768, 576);
    QTest::newRow("16:9 on 16:9 slide size") << QSize(1920, 1080) << kTarget16x9 << QRect();
    QTest::newRow("4:3 on 16:9") << QSize(1024, 768) << QSize(16, 9) << QRect(0, 96, 1024, 576);
}

void PictureFitTest::cropToProportions()
{
    QFETCH(QSize, source);
    QFETCH(QSize, proportions);
    QFETCH(QRect, kept);

    // Every pixel says where it was: red counts columns, green rows (both modulo 256).
    QImage picture(source, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, x / 256 + 16 * (y / 256)));
    }
    const QImage cropped = picture::cropToProportions(picture, proportions);
    if (kept.isEmpty()) {
        QCOMPARE(cropped.cacheKey(), picture.cacheKey());
        return;
    }
    QCOMPARE(cropped.size(), kept.size());
    QCOMPARE(cropped.pixel(0, 0), picture.pixel(kept.topLeft()));
    QCOMPARE(cropped.pixel(kept.width() - 1, kept.height() - 1), picture.pixel(kept.bottomRight()));
}

QTEST_GUILESS_MAIN(PictureFitTest)
#include "tst_picturefit.moc"
