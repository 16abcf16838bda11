// A computer where libheif cannot be used: CTest runs this with a library path whose
// libheif is no library at all, and again with one that lacks libheif's functions. A HEIC
// file is then refused, naming the file and the cause, and the formats on offer leave
// HEIC out; everything else reads as before.

#include "picture/PictureFormats.h"
#include "picture/PictureLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace vellomark::picture;
using namespace Qt::StringLiterals;

class HeifMissingTest : public QObject
{
    Q_OBJECT

private slots:
    void heicRefused();
    void formatsWithoutHeic();
    void otherFormatsRead();

private:
    QString write(const QString& name, const QByteArray& bytes);

    QTemporaryDir m_folder;
};

QString HeifMissingTest::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void HeifMissingTest::heicRefused()
{
    // A phone's file type box; what follows is never looked at without libheif.
    QByteArray heic(4, '\0');
    qToBigEndian(quint32(24), heic.data());
    heic += QByteArray("ftypheic\0\0\0\0mif1heic", 20) + QByteArray(500, '\x11');
    const QString path = write(u"IMG_0001.HEIC"_s, heic);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const FittedPicture picture = loadPicture(path, kTarget16x9);
        QVERIFY(!picture.ok());
        const QString expected =
            u"Cannot use the picture \"%1\": HEIC pictures cannot be read on this computer: "
            u"the HEIF library "_s.arg(QDir::toNativeSeparators(path));
        QVERIFY2(picture.error.startsWith(expected), qPrintable(picture.error));
    }
}

void HeifMissingTest::formatsWithoutHeic()
{
    QVERIFY(!pictureNameFilter().contains(u"heic"_s));
    QVERIFY(!isPictureFileName(u"IMG_0001.HEIC"_s));
    QVERIFY(!isPictureMimeType(u"image/heic"_s));
    QVERIFY(isPictureFileName(u"IMG_0001.JPG"_s));
}

void HeifMissingTest::otherFormatsRead()
{
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = m_folder.filePath(u"a.png"_s);
    QVERIFY(picture.save(path, "png"));
    const FittedPicture fitted = loadPicture(path, kTarget4x3);
    QVERIFY2(fitted.ok(), qPrintable(fitted.error));
    QCOMPARE(fitted.image.size(), QSize(48, 36));
}

QTEST_GUILESS_MAIN(HeifMissingTest)
#include "tst_heifmissing.moc"
