// What the fuzzers (fuzz/) found, each as the smallest file that shows it, built byte by
// byte: every one must now be refused with a description, quickly and without taking
// the memory a huge picture would need.

#include "app/CursorFile.h"
#include "core/Failure.h"
#include "template/ObjectModel.h"
#include "template/builtin/HandedOverPicture.h"
#include "tests/support/PictureFiles.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace vellomark;
using testing::bitmapBytes;

class FuzzFindingsTest : public QObject
{
    Q_OBJECT

private slots:
    void pictureFile_data();
    void pictureFile();
    void pictureCutShort();

private:
    QString writeFile(const QByteArray& bytes);

    QTemporaryDir m_folder;
};

QString FuzzFindingsTest::writeFile(const QByteArray& bytes)
{
    return testing::writtenFile(m_folder.filePath(QStringLiteral("vellomark-finding.bmp")), bytes);
}

void FuzzFindingsTest::pictureFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("cause");

    // Qt reads it within its limit (a one-bit picture of 66 MB, nearly all of it never in
    // the file); the engine then turned it into a gigabyte of 32-bit pixels to encode it.
    QTest::newRow("78 bytes claiming 16 x 16534850 one-bit pixels")
        << bitmapBytes(16, 16534850, 1, QByteArray(16, '\xff'))
        << QStringLiteral("16 x 16534850 pixels, more than");
    // The size check multiplied the pixels by four in 64 bits, which overflows for the
    // largest size a bitmap's header can claim.
    QTest::newRow("a 24-bit bitmap claiming 2147483647 x 2147483647 pixels")
        << bitmapBytes(2147483647, 2147483647, 24, QByteArray(8, '\x60'))
        << QStringLiteral("2147483647 x 2147483647 pixels, more than");
    // Qt's MNG reader (where the image format plugins are installed) says it read this,
    // and gives no picture: the engine went on with none, and the template then could not
    // be written at all. Without the plugin the format is not known at all.
    const bool mngReader = QImageReader::supportedImageFormats().contains("mng");
    QTest::newRow("20 bytes of MNG without a picture")
        << QByteArray("\x8aMNG\r\n\x1a\n\0\0\0\0\0\0\xff\0\0AA\x82", 20)
        << (mngReader ? QStringLiteral("the file holds no picture")
                      : QStringLiteral("Unsupported image format"));
}

void FuzzFindingsTest::pictureFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, cause);

    const QString path = writeFile(file);
    QVERIFY(!path.isEmpty());

    QString refusal;
    QVERIFY2(testing::refusedNaming(path, cause, refusal), qPrintable(refusal));
}

// A bitmap cut short is read as a whole picture. Qt's reader left the rows it never read
// as they were, and the picture went into the template with whatever the memory held
// before (here: a freed block of the same size, filled with a pattern).
void FuzzFindingsTest::pictureCutShort()
{
    constexpr int side = 64;
    const QString path = writeFile(bitmapBytes(side, side, 24, QByteArray(side * 3, '\x11')));
    QVERIFY(!path.isEmpty());
    for (int round = 0; round < 3; ++round) {
        {
            const QByteArray leftover(side * side * 4, '\xAB');
        }
        const QImage picture = builtin::readHandedOverPicture(path);
        QCOMPARE(picture.size(), QSize(side, side));
        QCOMPARE(picture.pixel(0, side - 1), qRgb(0x11, 0x11, 0x11)); // the one row, at the bottom
        for (int y = 0; y < side - 1; ++y) {
            for (int x = 0; x < side; ++x) {
                if (picture.pixel(x, y) != qRgb(0, 0, 0))
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2 that the file never gave is %3")
                                         .arg(x)
                                         .arg(y)
                                         .arg(picture.pixel(x, y), 8, 16)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(FuzzFindingsTest)
#include "tst_fuzzfindings.moc"
