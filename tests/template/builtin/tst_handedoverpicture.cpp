// How the engine reads the picture file it is given: the 24-bit bitmaps the builder
// writes by its own reader, every other picture by Qt's.

#include "tests/support/PictureFiles.h"
#include "tests/template/builtin/TestPictures.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace vellomark;
using testing::bitmapBytes;
using namespace Qt::StringLiterals;

class HandedOverPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void plainBitmapKeepsItsPixels_data();
    void plainBitmapKeepsItsPixels();
    void bitmapCutShort_data();
    void bitmapCutShort();
    void unreadableBitmapIsNamed_data();
    void unreadableBitmapIsNamed();
    void otherPicturesAreReadByQt_data();
    void otherPicturesAreReadByQt();

private:
    QString writeFile(const QByteArray& bytes, const QString& name = u"picture.bmp"_s);

    QTemporaryDir m_folder;
};

namespace {

// Bytes that differ from pixel to pixel and from row to row.
QByteArray patternBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 37 + i / 7) & 255);
    return bytes;
}

int strideOf(int width)
{
    return (width * 3 + 3) & ~3;
}

// The picture the rows of a 24-bit bitmap show, worked out from the bytes: blue, green,
// red a pixel, the bottom row first unless the rows run top-down. Pixels that the bytes
// do not wholly hold are black.
QImage pictureOf(int width, int height, bool topDown, const QByteArray& pixels)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        for (int x = 0; x < width; ++x) {
            const qsizetype at = qsizetype(row) * strideOf(width) + 3 * x;
            if (at + 3 <= pixels.size())
                picture.setPixel(
                    x, y, qRgb(quint8(pixels[at + 2]), quint8(pixels[at + 1]), quint8(pixels[at])));
        }
    }
    return picture;
}

} // namespace

QString HandedOverPictureTest::writeFile(const QByteArray& bytes, const QString& name)
{
    return testing::writtenFile(m_folder.filePath(name), bytes);
}

void HandedOverPictureTest::plainBitmapKeepsItsPixels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("topDown");
    QTest::addColumn<QByteArray>("gap");

    // Widths 1 to 4 need 3, 2, 1 and no bytes of padding a row.
    for (int width = 1; width <= 4; ++width) {
        QTest::addRow("%d x 3, bottom-up", width) << width << 3 << false << QByteArray();
        QTest::addRow("%d x 3, top-down", width) << width << 3 << true << QByteArray();
    }
    QTest::newRow("one pixel") << 1 << 1 << false << QByteArray();
    QTest::newRow("pixels after a gap") << 5 << 4 << false << QByteArray(13, '\x7f');
    QTest::newRow("more rows than one block") << 97 << 1000 << false << QByteArray();
}

void HandedOverPictureTest::plainBitmapKeepsItsPixels()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, topDown);
    QFETCH(QByteArray, gap);

    const QByteArray pixels = patternBytes(strideOf(width) * height);
    const QString path = writeFile(bitmapBytes(width, topDown ? -height : height, 24, pixels, gap));
    QVERIFY(!path.isEmpty());

    const QImage picture = builtin::readHandedOverPicture(path);
    const QImage expected = pictureOf(width, height, topDown, pixels);
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), expected);
    // Qt's reader sees the same picture in the same file.
    QCOMPARE(QImage(path, "BMP").convertToFormat(QImage::Format_RGB32), expected);
}

void HandedOverPictureTest::bitmapCutShort_data()
{
    QTest::addColumn<bool>("topDown");
    QTest::addColumn<int>("bytesHeld");

    constexpr int stride = 12; // 3 pixels and 3 bytes of padding
    QTest::newRow("two whole rows") << false << 2 * stride;
    QTest::newRow("inside a pixel") << false << stride + 4;
    QTest::newRow("inside the padding") << false << stride + 10;
    QTest::newRow("one byte") << false << 1;
    QTest::newRow("top-down, inside a pixel") << true << stride + 7;
}

// Every pixel the file does not wholly hold is black, whatever memory held before.
void HandedOverPictureTest::bitmapCutShort()
{
    QFETCH(bool, topDown);
    QFETCH(int, bytesHeld);

    constexpr int width = 3;
    constexpr int height = 5;
    const QByteArray pixels = patternBytes(bytesHeld);
    const QString path = writeFile(bitmapBytes(width, topDown ? -height : height, 24, pixels));
    QVERIFY(!path.isEmpty());

    for (int round = 0; round < 2; ++round) {
        {
            const QByteArray leftover(width * height * 4, '\xAB');
        }
        const QImage picture = builtin::readHandedOverPicture(path);
        QCOMPARE(picture.convertToFormat(QImage::Format_RGB32),
                 pictureOf(width, height, topDown, pixels));
    }
}

void HandedOverPictureTest::unreadableBitmapIsNamed_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("cause");

    QTest::newRow("headers only") << bitmapBytes(4, 4, 24, {})
                                  << u"the file ends before its pixels"_s;
    QByteArray offsetPastTheEnd = bitmapBytes(2, 2, 24, patternBytes(16));
    offsetPastTheEnd[10] = char(200);
    QTest::newRow("pixels said to start past the end")
        << offsetPastTheEnd << u"the file ends before its pixels"_s;
    // Refused before anything is taken for the pixels.
    QTest::newRow("a few bytes claiming 65536 x 65536 pixels")
        << bitmapBytes(65536, 65536, 24, patternBytes(64)) << u"65536 x 65536 pixels, more than"_s;
    QTest::newRow("top-down, claiming 65536 x 65536 pixels")
        << bitmapBytes(65536, -65536, 24, patternBytes(64)) << u"65536 x 65536 pixels, more than"_s;
}

void HandedOverPictureTest::unreadableBitmapIsNamed()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, cause);

    const QString path = writeFile(file);
    QVERIFY(!path.isEmpty());
    QString refusal;
    QVERIFY2(testing::refusedNaming(path, cause, refusal), qPrintable(refusal));
}

void HandedOverPictureTest::otherPicturesAreReadByQt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QImage>("expected");

    const QImage colour = builtin::test::quadrantPicture(21, 13);
    const auto saved = [](const QImage& picture, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        return bytes;
    };
    QTest::newRow("32-bit bitmap")
        << saved(colour.convertToFormat(QImage::Format_ARGB32), "BMP") << colour;
    const QImage palette = colour.convertToFormat(QImage::Format_Indexed8);
    QTest::newRow("8-bit bitmap") << saved(palette, "BMP") << palette;
    QTest::newRow("PNG") << saved(colour, "PNG") << colour;
}

void HandedOverPictureTest::otherPicturesAreReadByQt()
{
    QFETCH(QByteArray, file);
    QFETCH(QImage, expected);

    const QString path = writeFile(file);
    QVERIFY(!path.isEmpty());
    QCOMPARE(builtin::readHandedOverPicture(path).convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
}

QTEST_GUILESS_MAIN(HandedOverPictureTest)
#include "tst_handedoverpicture.moc"
