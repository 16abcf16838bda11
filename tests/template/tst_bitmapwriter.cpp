// The temporary picture's bitmap: a standard 24-bit BMP that shows the picture exactly,
// whatever the picture's format and width.

#include "template/BitmapWriter.h"

#include <QBuffer>
#include <QTest>

using namespace vellomark;

class BitmapWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("rows without padding") << QSize(64, 48) << QImage::Format_RGB32;
        QTest::newRow("odd width pads rows") << QSize(799, 598) << QImage::Format_RGB32;
        QTest::newRow("one pixel") << QSize(1, 1) << QImage::Format_RGB32;
        QTest::newRow("greyscale picture") << QSize(33, 17) << QImage::Format_Grayscale8;
        QTest::newRow("alpha is dropped") << QSize(10, 7) << QImage::Format_ARGB32;
    }

    void roundTrip()
    {
        QFETCH(QSize, size);
        QFETCH(QImage::Format, format);
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, (x + y) & 255));
        picture = picture.convertToFormat(format);

        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(writeBitmap(buffer, picture));
        const int stride = (size.width() * 3 + 3) & ~3;
        QCOMPARE(bytes.size(), 54 + stride * size.height());
        QVERIFY(bytes.startsWith("BM"));

        QImage read;
        QVERIFY(read.loadFromData(bytes, "BMP"));
        QCOMPARE(read.size(), size);
        QCOMPARE(read.convertToFormat(QImage::Format_RGB32),
                 picture.convertToFormat(QImage::Format_RGB32));
    }

    void refusedWriteFails()
    {
        QByteArray bytes;
        QBuffer readOnly(&bytes);
        readOnly.open(QIODevice::ReadOnly);
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(!writeBitmap(readOnly, picture));
        QVERIFY(!writeBitmap(readOnly, QImage()));
    }
};

QTEST_APPLESS_MAIN(BitmapWriterTest)
#include "tst_bitmapwriter.moc"
