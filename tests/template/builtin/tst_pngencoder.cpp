#include "template/builtin/PngEncoder.h"
#include "tests/template/builtin/BuiltinTestSupport.h"

#include <QtTest>

using namespace vellomark::builtin;

class PngEncoderTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void nullPictureIsRefused();
};

namespace {

// Every pixel differs from its neighbours and every grey level occurs.
QImage greyRamp(int width, int height)
{
    QImage picture(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = uchar((x * 7 + y * 13) & 255);
    }
    return picture;
}

// A colour picture whose pixels are all grey, as a BMP of a grey picture reads.
QImage greyInColour(int width, int height)
{
    return greyRamp(width, height).convertToFormat(QImage::Format_RGB32);
}

QImage translucent(int width, int height)
{
    QImage picture = test::busyPicture(width, height, 7).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), (x * 3 + y) & 255);
    }
    return picture;
}

// The PNG colour type from the header: 0 grey, 2 RGB, 6 RGB with alpha.
int colourType(const QByteArray& png)
{
    return png.size() > 25 ? int(quint8(png[25])) : -1;
}

} // namespace

void PngEncoderTest::roundTrip_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("expectedColourType");

    QTest::newRow("busy colour 799x598") << test::busyPicture(799, 598) << 1 << 2;
    QTest::newRow("busy colour, strongest level") << test::busyPicture(131, 67) << 12 << 2;
    QTest::newRow("one pixel") << test::busyPicture(1, 1) << 1 << 2;
    QTest::newRow("one column") << test::busyPicture(1, 97) << 1 << 2;
    QTest::newRow("quadrants, 24-bit")
        << test::quadrantPicture(401, 199).convertToFormat(QImage::Format_RGB888) << 1 << 2;
    QTest::newRow("greyscale 799x598") << greyRamp(799, 598) << 1 << 0;
    QTest::newRow("grey pixels in a colour picture") << greyInColour(333, 77) << 1 << 0;
    QTest::newRow("translucent") << translucent(97, 61) << 1 << 6;
    QTest::newRow("alpha channel, all opaque")
        << test::busyPicture(50, 40).convertToFormat(QImage::Format_ARGB32) << 1 << 2;
}

void PngEncoderTest::roundTrip()
{
    QFETCH(QImage, picture);
    QFETCH(int, level);
    QFETCH(int, expectedColourType);

    const QByteArray png = encodePng(picture, level);
    QCOMPARE(colourType(png), expectedColourType);

    QImage decoded;
    QVERIFY(decoded.loadFromData(png, "PNG"));
    QCOMPARE(decoded.size(), picture.size());
    QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32),
             picture.convertToFormat(QImage::Format_ARGB32));
}

void PngEncoderTest::nullPictureIsRefused()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, encodePng(QImage()));
}

QTEST_APPLESS_MAIN(PngEncoderTest)
#include "tst_pngencoder.moc"
