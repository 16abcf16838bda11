// Which pictures go into the package as JPEG and which as PNG, and what a JPEG keeps.

#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "template/builtin/JpegEncoder.h"
#include "template/builtin/PackageParts.h"
#include "template/builtin/PictureEncoder.h"
#include "template/builtin/PngEncoder.h"
#include "template/builtin/TemplateWriter.h"
#include "tests/template/builtin/BuiltinTestSupport.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>
#include <cmath>

using namespace vellomark;
using namespace vellomark::builtin;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(vellomark::builtin::PictureFormat)

class PictureEncoderTest : public QObject
{
    Q_OBJECT

private slots:
    void formatFollowsThePicture_data();
    void formatFollowsThePicture();
    void everyBackgroundStaysPng_data();
    void everyBackgroundStaysPng();
    void renderingTakesTheSmallerFile_data();
    void renderingTakesTheSmallerFile();
    void psnrAgreesWithAnotherDecoder_data();
    void psnrAgreesWithAnotherDecoder();
    void packageNamesEachKind_data();
    void packageNamesEachKind();
};

namespace {

// The ratio as any decoder sees it: the JPEG decoded by Qt, held against the picture.
double psnrByQt(const QByteArray& jpeg, const QImage& picture)
{
    const QImage decoded = QImage::fromData(jpeg, "JPEG").convertToFormat(QImage::Format_RGB32);
    const QImage original = picture.convertToFormat(QImage::Format_RGB32);
    if (decoded.size() != original.size())
        return -1;
    double sum = 0;
    for (int y = 0; y < original.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(original.constScanLine(y));
        for (int x = 0; x < original.width(); ++x) {
            const int r = qRed(a[x]) - qRed(b[x]), g = qGreen(a[x]) - qGreen(b[x]),
                      bl = qBlue(a[x]) - qBlue(b[x]);
            sum += r * r + g * g + bl * bl;
        }
    }
    const double mse = sum / (3.0 * original.width() * original.height());
    return mse == 0 ? std::numeric_limits<double>::infinity()
                    : 10 * std::log10(255.0 * 255.0 / mse);
}

// The mean difference of red, green and blue between the two pictures' blocks of `side`
// pixels a side, each block's colour its pixels' mean.
double blockDifference(const QImage& a, const QImage& b, int side)
{
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    qint64 counted = 0;
    for (int top = 0; top + side <= first.height(); top += side) {
        for (int left = 0; left + side <= first.width(); left += side) {
            qint64 sums[2][3] = {};
            for (int y = top; y < top + side; ++y) {
                for (int x = left; x < left + side; ++x) {
                    const QRgb p = first.pixel(x, y);
                    const QRgb q = second.pixel(x, y);
                    sums[0][0] += qRed(p), sums[0][1] += qGreen(p), sums[0][2] += qBlue(p);
                    sums[1][0] += qRed(q), sums[1][1] += qGreen(q), sums[1][2] += qBlue(q);
                }
            }
            for (int c = 0; c < 3; ++c)
                total += std::abs(double(sums[0][c] - sums[1][c])) / (side * side);
            counted += 3;
        }
    }
    return counted ? total / double(counted) : 0;
}

// A drawing: flat shapes and lines on a flat ground, as a diagram or a logo is drawn.
QImage drawing(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(250, 248, 240));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv(i * 30, 160, 220));
        painter.setPen(QPen(QColor(40, 40, 60), 6));
        painter.drawEllipse(
            QPointF(size.width() * (i % 4 + 0.5) / 4, size.height() * (i / 4 + 0.5) / 3),
            size.width() / 10.0, size.height() / 8.0);
    }
    return picture;
}

QImage smoothGradient(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb(60 + 120 * x / size.width(), 90 + 100 * y / size.height(), 200);
    }
    return picture;
}

QImage withTranslucentCorner(QImage picture)
{
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(10, 20, 30, 128));
    return picture;
}

// Stripes of flat colour a few pixels wide, across and down, as a pattern or a chart has.
QImage stripes(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(200, 30, 40), qRgb(250, 250, 245), qRgb(20, 60, 160)};
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = (y / 40) % 2 ? colours[(x / 3) % 3] : colours[(x / 7 + y / 5) % 3];
    }
    return picture;
}

// A screenshot: lines of text (words of letter-sized strokes) and a title bar on a flat page.
QImage screenshot(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(255, 255, 255));
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, size.width(), 30), QColor(40, 90, 200));
    QRandomGenerator random(5);
    for (int y = 44; y + 16 < size.height(); y += 30) {
        for (int x = 20; x + 60 < size.width();) {
            const int letters = 2 + int(random.bounded(8));
            for (int i = 0; i < letters; ++i, x += 9)
                painter.fillRect(QRect(x, y + int(random.bounded(4)), 2 + int(random.bounded(5)),
                                       12 + int(random.bounded(4))),
                                 QColor(30, 30, 30));
            x += 12;
        }
    }
    return picture;
}

const QDateTime fixedTime(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone::utc());

} // namespace

void PictureEncoderTest::formatFollowsThePicture_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<PictureFormat>("format");

    const QSize wide = slidePixels(SlideShape::Widescreen);
    const QSize standard = slidePixels(SlideShape::Standard);
    const QImage photo = test::photoLikePicture(wide.width(), wide.height());
    QTest::newRow("photo on 16:9") << photo << PictureFormat::Jpeg;
    QTest::newRow("dark photo on 4:3")
        << test::photoLikePicture(standard.width(), standard.height(), 0.25, 3)
        << PictureFormat::Jpeg;
    QTest::newRow("grey photo") << test::photoLikePicture(standard.width(), standard.height(), 1.0,
                                                          4)
                                       .convertToFormat(QImage::Format_Grayscale8)
                                << PictureFormat::Jpeg;
    QTest::newRow("photo in 24-bit pixels")
        << test::photoLikePicture(1600, 1200, 0.8, 9).convertToFormat(QImage::Format_RGB888)
        << PictureFormat::Jpeg;
    QTest::newRow("high-ISO photo on 16:9")
        << test::withColourNoise(photo, 6) << PictureFormat::Jpeg;
    QTest::newRow("very noisy photo on 16:9")
        << test::withColourNoise(photo, 14) << PictureFormat::Jpeg;
    QTest::newRow("noise over gradients")
        << test::busyPicture(wide.width(), wide.height()) << PictureFormat::Jpeg;
    QTest::newRow("drawing") << drawing(standard) << PictureFormat::Png;
    QTest::newRow("smooth gradient") << smoothGradient(wide) << PictureFormat::Png;
    QTest::newRow("flat colour quadrants")
        << test::quadrantPicture(wide.width(), wide.height()) << PictureFormat::Png;
    QTest::newRow("stripes") << stripes(wide) << PictureFormat::Png;
    QTest::newRow("screenshot") << screenshot(wide) << PictureFormat::Png;
    // Its PNG takes less than the megabyte a JPEG would have to save.
    QTest::newRow("small photo") << test::photoLikePicture(640, 400) << PictureFormat::Png;
    QTest::newRow("photo with a translucent pixel")
        << withTranslucentCorner(test::photoLikePicture(1600, 1200)) << PictureFormat::Png;
}

// A photograph goes in as a JPEG of PowerPoint's quality where that fits a 16:9 template of
// 1.5 MB, of a lower quality where it does not, never larger; the rest as the PNG the
// encoder makes of it.
void PictureEncoderTest::formatFollowsThePicture()
{
    QFETCH(QImage, picture);
    QFETCH(PictureFormat, format);

    const EncodedPicture encoded = encodePicture(picture);
    QCOMPARE(encoded.format, format);
    if (format == PictureFormat::Png) {
        QCOMPARE(encoded.data, encodePng(picture));
        return;
    }
    const QImage decoded = QImage::fromData(encoded.data, "JPEG");
    QCOMPARE(decoded.size(), picture.size());
    QVERIFY2(
        encoded.data.size() <= mostPictureBytes,
        qPrintable(
            u"JPEG %1 bytes at quality %2"_s.arg(encoded.data.size()).arg(encoded.jpegQuality)));
    QVERIFY(encoded.jpegQuality >= lowestPhotoJpegQuality &&
            encoded.jpegQuality <= photoJpegQuality);
    // Lower than PowerPoint's quality only where that would not have fitted.
    if (encoded.jpegQuality < photoJpegQuality)
        QVERIFY(encodeJpeg(picture, encoded.jpegQuality + 5).size() > mostPictureBytes);
    else
        QCOMPARE(encoded.data, encodeJpeg(picture, photoJpegQuality));
    // What a person sees of it on the slide stays: the colour of every 8 x 8 block, where
    // the noise of single pixels averages out, within levels no eye tells apart.
    const double blocks = blockDifference(decoded, picture, 8);
    QVERIFY2(blocks < 3, qPrintable(QString::number(blocks)));
    const double psnr = psnrByQt(encoded.data, picture);
    const qsizetype png = encodePng(picture).size();
    QVERIFY2(encoded.data.size() < png,
             qPrintable(u"JPEG %1 bytes, PNG %2"_s.arg(encoded.data.size()).arg(png)));
    qInfo("quality %d, %.2f dB, JPEG %lld bytes, PNG %lld", encoded.jpegQuality, psnr,
          qint64(encoded.data.size()), qint64(png));
}

void PictureEncoderTest::everyBackgroundStaysPng_data()
{
    QTest::addColumn<SlideShape>("shape");
    QTest::newRow("4:3") << SlideShape::Standard;
    QTest::newRow("16:9") << SlideShape::Widescreen;
}

// The backgrounds' templates stay as they were: each goes in as the same PNG as before.
void PictureEncoderTest::everyBackgroundStaysPng()
{
    QFETCH(SlideShape, shape);
    PictureLibrary library(0);
    for (int number = 1; number <= kBackgroundCount; ++number) {
        // As the engine reads them from the builder's bitmap: 32-bit pixels, or greyscale.
        QImage picture = library.picture(number, shape);
        if (picture.format() != QImage::Format_Grayscale8)
            picture = picture.convertToFormat(QImage::Format_RGB32);
        const EncodedPicture encoded = encodePicture(picture);
        QVERIFY2(encoded.format == PictureFormat::Png,
                 qPrintable(u"background %1 went in as a JPEG"_s.arg(number)));
        QVERIFY2(encoded.data == encodePng(picture), qPrintable(QString::number(number)));
    }
}

void PictureEncoderTest::renderingTakesTheSmallerFile_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<PictureFormat>("format");
    // A small photograph's calm rendering: kept as the person's own picture it would stay
    // PNG, far under the megabyte a JPEG must save.
    QTest::newRow("small calm rendering")
        << test::photoLikePicture(451, 254, 0.4) << PictureFormat::Jpeg;
    QTest::newRow("rendering the width of the slide")
        << test::photoLikePicture(1280, 720, 0.35, 3) << PictureFormat::Jpeg;
    // A split of a flat drawing: the strip and the solid colour beside it are what PNG
    // stores in a few bytes.
    QTest::newRow("split of a flat drawing") << drawing(QSize(1280, 720)) << PictureFormat::Png;
    QTest::newRow("rendering with a translucent pixel")
        << withTranslucentCorner(test::photoLikePicture(451, 254)) << PictureFormat::Png;
}

// A rendering the program made goes in as whichever of its JPEG and its PNG is smaller, the
// JPEG at PowerPoint's quality; the same pixels as the person's own picture keep their PNG.
void PictureEncoderTest::renderingTakesTheSmallerFile()
{
    QFETCH(QImage, picture);
    QFETCH(PictureFormat, format);

    const EncodedPicture encoded = encodePicture(picture, PictureSource::Rendering);
    QCOMPARE(encoded.format, format);
    const QByteArray png = encodePng(picture.convertToFormat(QImage::Format_RGB32));
    if (format == PictureFormat::Png) {
        QCOMPARE(encoded.data, hasTranslucentPixel(picture) ? encodePng(picture) : png);
        return;
    }
    QCOMPARE(encoded.jpegQuality, photoJpegQuality);
    QCOMPARE(encoded.data, encodeJpeg(picture, photoJpegQuality));
    QVERIFY2(encoded.data.size() < png.size(),
             qPrintable(u"JPEG %1 bytes, PNG %2"_s.arg(encoded.data.size()).arg(png.size())));
    QCOMPARE(QImage::fromData(encoded.data, "JPEG").size(), picture.size());
    QVERIFY(blockDifference(QImage::fromData(encoded.data, "JPEG"), picture, 8) < 3);
    if (picture.width() * picture.height() * 3 < 1024 * 1024)
        QCOMPARE(encodePicture(picture).format, PictureFormat::Png);
}

void PictureEncoderTest::psnrAgreesWithAnotherDecoder_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("quality");
    QTest::newRow("photo, 90") << test::photoLikePicture(640, 480) << 90;
    QTest::newRow("photo, 50") << test::photoLikePicture(640, 480) << 50;
    QTest::newRow("noise, 75") << test::busyPicture(333, 171) << 75;
    QTest::newRow("grey, 85") << test::photoLikePicture(300, 200).convertToFormat(
                                     QImage::Format_Grayscale8)
                              << 85;
}

// The ratio that decides is the one any reader of the file would measure.
void PictureEncoderTest::psnrAgreesWithAnotherDecoder()
{
    QFETCH(QImage, picture);
    QFETCH(int, quality);
    const QByteArray jpeg = encodeJpeg(picture, quality);
    const double ours = jpegPsnr(jpeg, picture);
    const double qt = psnrByQt(jpeg, picture);
    QVERIFY2(std::abs(ours - qt) < 0.05, qPrintable(u"%1 dB, Qt %2 dB"_s.arg(ours).arg(qt)));
    // A lower quality keeps less.
    QVERIFY(jpegPsnr(encodeJpeg(picture, quality / 2), picture) < ours);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, jpegPsnr(jpeg, picture.copy(0, 0, 100, 100)));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, jpegPsnr(jpeg.left(jpeg.size() / 3), picture));
}

void PictureEncoderTest::packageNamesEachKind_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QString>("media");
    QTest::addColumn<QByteArray>("contentType");
    const QSize wide = slidePixels(SlideShape::Widescreen);
    QTest::newRow("photo") << test::photoLikePicture(wide.width(), wide.height())
                           << u"ppt/media/image1.jpeg"_s
                           << QByteArray(R"(<Default Extension="jpeg" ContentType="image/jpeg"/>)");
    QTest::newRow("drawing") << drawing(wide) << u"ppt/media/image1.png"_s
                             << QByteArray(R"(<Default Extension="png" ContentType="image/png"/>)");
}

// Each kind of picture is named, typed and pointed at as what it is, and the package holds.
void PictureEncoderTest::packageNamesEachKind()
{
    QFETCH(QImage, picture);
    QFETCH(QString, media);
    QFETCH(QByteArray, contentType);

    Document document;
    document.slides = {Slide{SlideLayout::Title, true, true, {}, 1},
                       Slide{SlideLayout::TitleAndContent, true, true, {}, 2}};
    document.slideSize = widescreenSlideSize;
    document.masterBackground.own = true;
    document.masterBackground.picture = std::make_shared<const QImage>(picture);
    const QByteArray package =
        packageBytes(document, {u"T"_s, u"V"_s, fixedTime, fixedTime}, PackageKind::Template);

    const std::vector<test::ZipEntry> entries = test::readZip(package);
    const QByteArray types = test::entryData(entries, u"[Content_Types].xml"_s);
    QVERIFY2(types.contains(contentType), types.constData());
    QCOMPARE(types.count("<Default Extension=\"j") + types.count("<Default Extension=\"p"), 1);
    QVERIFY(!test::entryData(entries, media).isEmpty());
    QVERIFY(
        test::entryData(entries, u"ppt/slideMasters/_rels/slideMaster1.xml.rels"_s)
            .contains(QString(u"Target=\"../media/"_s + media.section(u'/', -1) + u'"').toUtf8()));
    QVERIFY(!test::masterPicture(entries).isNull());
    for (const test::ZipEntry& entry : entries) {
        if (entry.name.startsWith(u"ppt/media/"_s))
            QVERIFY2(entry.stored, "a compressed picture is stored as it is");
    }

    bool skipped = false;
    const QString problems = test::validatorProblems(package, u"kind.potx"_s, skipped);
    if (skipped)
        QSKIP("xmllint is not installed (Debian: libxml2-utils); the schemas cannot be checked");
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QTEST_GUILESS_MAIN(PictureEncoderTest)
#include "tst_pictureencoder.moc"
