// Which files a person may choose or drop: the file dialog's filter and the test for a
// dropped file's name or data type, on a computer that reads every format Vellomark
// takes (Qt's image format plugins and libheif installed).

#include "picture/PictureFormats.h"

#include <QImageReader>
#include <QTest>

using namespace vellomark::picture;
using namespace Qt::StringLiterals;

class PictureFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nameFilter();
    void fileName_data();
    void fileName();
    void mimeType_data();
    void mimeType();
};

void PictureFormatsTest::initTestCase()
{
    // Debian's qt6-image-formats-plugins reads WebP and TIFF.
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    if (!formats.contains("webp") || !formats.contains("tiff"))
        QSKIP("Qt's WebP and TIFF readers are not installed (qt6-image-formats-plugins)");
}

void PictureFormatsTest::nameFilter()
{
    const QString filter = pictureNameFilter();
    QVERIFY2(filter.startsWith(u"Pictures (*.jpg *.jpeg "_s), qPrintable(filter));
    QVERIFY2(filter.endsWith(u')'), qPrintable(filter));
    for (const QString& pattern : {u"*.png"_s, u"*.bmp"_s, u"*.gif"_s, u"*.webp"_s, u"*.tif"_s,
                                   u"*.tiff"_s, u"*.heic"_s, u"*.heif"_s})
        QVERIFY2(filter.contains(u' ' + pattern + u' ') || filter.contains(u' ' + pattern + u')'),
                 qPrintable(pattern + u" is missing from "_s + filter));
    // Formats Qt reads that Vellomark does not take.
    for (const QString& pattern : {u"*.tga"_s, u"*.xpm"_s, u"*.ico"_s, u"*.svg"_s, u"*.ppm"_s})
        QVERIFY2(!filter.contains(pattern), qPrintable(filter));
    QCOMPARE(pictureSuffixes().size(), filter.count(u"*."_s));
}

void PictureFormatsTest::fileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("picture");

    QTest::newRow("camera JPEG, upper case") << u"/media/card/DCIM/IMG_0001.JPG"_s << true;
    QTest::newRow("jpeg") << u"holiday.jpeg"_s << true;
    QTest::newRow("PNG") << u"drawing.png"_s << true;
    QTest::newRow("phone HEIC") << u"IMG_4711.HEIC"_s << true;
    QTest::newRow("heif") << u"picture.heif"_s << true;
    QTest::newRow("WebP") << u"from the web.webp"_s << true;
    QTest::newRow("TIFF") << u"scan.tif"_s << true;
    QTest::newRow("GIF") << u"a.gif"_s << true;
    QTest::newRow("BMP, Windows path") << u"C:\\Pictures\\old.bmp"_s << true;
    QTest::newRow("text") << u"notes.txt"_s << false;
    QTest::newRow("no suffix") << u"README"_s << false;
    QTest::newRow("picture name before another suffix") << u"photo.jpg.zip"_s << false;
    QTest::newRow("Qt reads it, Vellomark does not") << u"icon.xpm"_s << false;
    QTest::newRow("SVG") << u"logo.svg"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void PictureFormatsTest::fileName()
{
    QFETCH(QString, name);
    QFETCH(bool, picture);
    QCOMPARE(isPictureFileName(name), picture);
}

void PictureFormatsTest::mimeType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("picture");

    QTest::newRow("JPEG") << u"image/jpeg"_s << true;
    QTest::newRow("PNG, upper case") << u"IMAGE/PNG"_s << true;
    QTest::newRow("with a parameter") << u"image/png; charset=binary"_s << true;
    QTest::newRow("HEIC") << u"image/heic"_s << true;
    QTest::newRow("HEIF") << u"image/heif"_s << true;
    QTest::newRow("WebP") << u"image/webp"_s << true;
    QTest::newRow("TIFF") << u"image/tiff"_s << true;
    QTest::newRow("BMP, old name") << u"image/x-ms-bmp"_s << true;
    QTest::newRow("SVG") << u"image/svg+xml"_s << false;
    QTest::newRow("text") << u"text/plain"_s << false;
    QTest::newRow("file list") << u"text/uri-list"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void PictureFormatsTest::mimeType()
{
    QFETCH(QString, type);
    QFETCH(bool, picture);
    QCOMPARE(isPictureMimeType(type), picture);
}

QTEST_GUILESS_MAIN(PictureFormatsTest)
#include "tst_pictureformats.moc"
