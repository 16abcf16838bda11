// Reading the hand pointer from a cursor file: the picture and the file's own hotspot,
// and a clear failure for every kind of broken file.

#include "app/CursorFile.h"
#include "core/Failure.h"
#include "tests/support/CursorFixtures.h"

#include <QBuffer>
#include <QTest>

using namespace vellomark;
using namespace vellomark::testing;

class CursorFileTest : public QObject
{
    Q_OBJECT

private slots:
    void readsImageAndHotspot_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("hotspot");

        for (int bits : {1, 4, 8, 24, 32}) {
            QTest::addRow("%d bits a pixel", bits)
                << cursorFile(dibImage(handPicture(), bits), 32, 32, QPoint(9, 2)) << QSize(32, 32)
                << QPoint(9, 2);
        }
        QTest::newRow("48 x 48, hotspot in the far corner")
            << cursorFile(dibImage(handPicture(48), 8), 48, 48, QPoint(47, 47)) << QSize(48, 48)
            << QPoint(47, 47);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        handPicture(64).save(&buffer, "PNG");
        QTest::newRow("embedded PNG")
            << cursorFile(png, 64, 64, QPoint(20, 1)) << QSize(64, 64) << QPoint(20, 1);
    }

    void readsImageAndHotspot()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        QFETCH(QPoint, hotspot);

        const CursorImage cursor = readCursorFile(file);
        QCOMPARE(cursor.image.size(), size);
        QCOMPARE(cursor.hotspot, hotspot);
        // The mask makes the field transparent and keeps the shape.
        QCOMPARE(qAlpha(cursor.image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(cursor.image.pixel(size.width() / 2, size.height() / 2)), 255);
    }

    void colourSurvives()
    {
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(qRgb(200, 40, 10));
        const CursorImage cursor = readCursorFile(cursorFile(dibImage(picture, 24), 8, 8, {}));
        QCOMPARE(cursor.image.pixel(3, 5), qRgb(200, 40, 10));
    }

    void rejectsBrokenFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("cause");

        const QByteArray good = standardCursorFile();
        QTest::newRow("empty") << QByteArray() << QStringLiteral("empty");
        QTest::newRow("header only") << good.left(10) << QStringLiteral("truncated");
        QTest::newRow("image cut short")
            << good.left(good.size() - 100) << QStringLiteral("outside the file");
        QTest::newRow("an icon, not a cursor")
            << cursorHeader(32, 32, {}, 10, 1) + QByteArray(10, '\0')
            << QStringLiteral("not a cursor");
        QTest::newRow("text") << QByteArray(200, 'a') << QStringLiteral("not a cursor");
        QTest::newRow("no images") << cursorHeader(32, 32, {}, 10, 2, 0) + QByteArray(10, '\0')
                                   << QStringLiteral("no image");

        auto patched = [&](int at, QByteArray value) {
            QByteArray copy = good;
            copy.replace(at, value.size(), value);
            return copy;
        };
        auto u32 = [](quint32 v) {
            QByteArray b;
            appendU32(b, v);
            return b;
        };
        constexpr int dib = 22;
        QTest::newRow("absurd width") << patched(dib + 4, u32(70000)) << QStringLiteral("pixels");
        QTest::newRow("negative height")
            << patched(dib + 8, u32(quint32(-64))) << QStringLiteral("pixels");
        QTest::newRow("zero width") << patched(dib + 4, u32(0)) << QStringLiteral("pixels");
        QTest::newRow("7 bits a pixel")
            << patched(dib + 14, QByteArray("\x07\x00", 2)) << QStringLiteral("bits a pixel");
        QTest::newRow("run-length compressed")
            << patched(dib + 16, u32(1)) << QStringLiteral("compressed");
        QTest::newRow("palette larger than the bits allow")
            << patched(dib + 32, u32(3)) << QStringLiteral("palette");
        QTest::newRow("header size beyond the image")
            << patched(dib, u32(0x7FFFFFFF)) << QStringLiteral("header size");
        QTest::newRow("image offset beyond the file")
            << patched(18, u32(0xFFFFFFF0)) << QStringLiteral("outside the file");
        QTest::newRow("image length beyond the file")
            << patched(14, u32(0xFFFFFFFF)) << QStringLiteral("outside the file");
        QTest::newRow("hotspot outside the image")
            << patched(10, QByteArray("\x40\x00", 2)) << QStringLiteral("hotspot");

        QByteArray hugePng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        appendU32(hugePng, 0x10270000); // 10000 wide, big-endian
        appendU32(hugePng, 0x10270000);
        hugePng.append(QByteArray(20, '\0'));
        QTest::newRow("PNG claiming 10000 x 10000")
            << cursorFile(hugePng, 0, 0, {}) << QStringLiteral("pixels");
        QByteArray brokenPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x20\0\0\0\x20", 24);
        brokenPng.append(QByteArray(40, '\x55'));
        QTest::newRow("PNG with garbage")
            << cursorFile(brokenPng, 32, 32, {}) << QStringLiteral("cannot be decoded");
    }

    void rejectsBrokenFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, cause);
        try {
            readCursorFile(file);
            QFAIL("a broken cursor file was accepted");
        } catch (const Failure& failure) {
            QVERIFY2(failure.description().contains(cause), qPrintable(failure.description()));
        }
    }
};

QTEST_MAIN(CursorFileTest)
#include "tst_cursorfile.moc"
