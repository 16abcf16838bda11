// Checks the 39 background pictures the program ships, as committed, in both
// renditions (4:3 and 16:9): pixel size, JPEG coding (baseline or progressive,
// colour or greyscale), file size, and that black text stays readable wherever
// slide text sits. The 16:9 slides place their text in the same fractions of
// the slide as the 4:3 ones, so one set of text zones serves both.

#include "tests/support/ContrastRule.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

struct JpegFrame
{
    bool found = false;
    int marker = 0; // 0xC0 baseline, 0xC2 progressive, ...
    int width = 0;
    int height = 0;
    int components = 0;
    bool jfif = false;
};

quint16 be16(const QByteArray& bytes, qsizetype at)
{
    return quint16((uchar(bytes[at]) << 8) | uchar(bytes[at + 1]));
}

// Walks the marker segments from SOI up to the first start-of-frame.
JpegFrame readFrame(const QByteArray& bytes)
{
    JpegFrame frame;
    if (bytes.size() < 4 || uchar(bytes[0]) != 0xFF || uchar(bytes[1]) != 0xD8)
        return frame;
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (uchar(bytes[at]) != 0xFF)
            return frame;
        const int marker = uchar(bytes[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        const quint16 length = be16(bytes, at + 2);
        if (length < 2 || at + 2 + length > bytes.size())
            return frame;
        const qsizetype body = at + 4;
        if (marker == 0xE0 && length >= 7 && bytes.mid(body, 5) == QByteArray("JFIF\0", 5))
            frame.jfif = true;
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (length < 8)
                return frame;
            frame.found = true;
            frame.marker = marker;
            frame.height = be16(bytes, body + 1);
            frame.width = be16(bytes, body + 3);
            frame.components = uchar(bytes[body + 5]);
            return frame;
        }
        at += 2 + length;
    }
    return frame;
}

QImage uniform(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A white picture with a black rectangle.
QImage whiteWithBlack(int width, int height, const QRect& black)
{
    QImage image = uniform(width, height, Qt::white);
    QPainter(&image).fillRect(black, Qt::black);
    return image;
}

// One background as its 4:3 rendition is committed. Its 16:9 rendition has the
// same file name, is 1280 x 720 and baseline, colour or greyscale as the 4:3 one.
struct Background
{
    const char* file;
    int width, height;
    bool progressive;
    int components;
};

constexpr Background backgrounds[] = {
    {"01-azure-burst.jpg", 720, 540, false, 3},
    {"02-blue-sky.jpg", 640, 480, false, 3},
    {"03-crimson-wave.jpg", 1024, 768, false, 3},
    {"04-blue-kite.jpg", 1024, 768, true, 3},
    {"05-meadow.jpg", 1024, 768, false, 3},
    {"06-blue-tide.jpg", 1024, 768, false, 3},
    {"07-lilac-ice.jpg", 1024, 768, false, 3},
    {"08-astronomic.jpg", 1024, 768, false, 3},
    {"09-lime-wave.jpg", 1024, 768, false, 3},
    {"10-industry.jpg", 1024, 768, false, 3},
    {"11-pink-love.jpg", 1024, 768, false, 3},
    {"12-seabreeze.jpg", 1024, 768, false, 3},
    {"13-orange-still.jpg", 1024, 819, false, 3},
    {"14-how-to-survive.jpg", 1024, 768, false, 3},
    {"15-shade-of-rainbow.jpg", 1280, 1024, true, 3},
    {"16-harmonic.jpg", 1024, 768, false, 3},
    {"17-skydive.jpg", 1024, 768, false, 3},
    {"18-pink-butterflies.jpg", 800, 600, false, 3},
    {"19-blue-stars.jpg", 800, 600, false, 3},
    {"20-coffee-memo.jpg", 799, 598, false, 3},
    {"21-a-lucky-chance.jpg", 800, 600, false, 3},
    {"22-love-note.jpg", 800, 600, false, 3},
    {"23-cherished-love.jpg", 800, 600, false, 3},
    {"24-sleepy-love-note.jpg", 800, 600, false, 3},
    {"25-lime-flower-burst.jpg", 800, 600, false, 3},
    {"26-life-peace.jpg", 800, 600, false, 3},
    {"27-pink-hearts.jpg", 800, 600, false, 3},
    {"28-spring-gems.jpg", 800, 600, false, 3},
    {"29-heart-notes.jpg", 800, 600, false, 3},
    {"30-blue-butterflies.jpg", 800, 600, false, 3},
    {"31-autumnal.jpg", 800, 600, false, 3},
    {"32-spring-down.jpg", 800, 600, false, 3},
    {"33-all-aboard.jpg", 800, 600, false, 3},
    {"34-sea-sky.jpg", 800, 600, false, 3},
    {"35-flower-memo.jpg", 800, 600, false, 3},
    {"36-ink-blot.jpg", 800, 600, false, 1},
    {"37-manuscript.jpg", 800, 600, false, 3},
    {"38-lucky-note.jpg", 800, 600, false, 3},
    {"39-green-seal.jpg", 800, 600, false, 3},
};

constexpr QSize wideSize(1280, 720);

struct Rendition
{
    const char* name;
    const char* directory;
    bool wide;
};

constexpr Rendition renditions[] = {{"4:3", VELLOMARK_BACKGROUNDS_DIR, false},
                                    {"16:9", VELLOMARK_WIDE_BACKGROUNDS_DIR, true}};

} // namespace

class BackgroundFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void contrastMeasure_data();
    void contrastMeasure();
    void folders_data();
    void folders();
    void pictures_data();
    void pictures();
};

// The measure itself, on pictures whose answer is known.
void BackgroundFilesTest::contrastMeasure_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QPoint>("worstBlock");

    // Grey 118 has L = 0.181, grey 115 has L = 0.171: either side of 0.175.
    QTest::newRow("light grey passes")
        << uniform(800, 600, QColor(118, 118, 118)) << true << QPoint(64, 32);
    QTest::newRow("darker grey fails")
        << uniform(800, 600, QColor(115, 115, 115)) << false << QPoint(64, 32);

    QImage darkBody = whiteWithBlack(800, 600, QRect(384, 320, 32, 32));
    darkBody.setPixelColor(0, 0, Qt::black); // outside every zone: no effect
    QTest::newRow("dark block in the body") << darkBody << false << QPoint(384, 320);

    // Black in the free margins is never measured.
    QImage darkMargins = uniform(800, 600, Qt::white);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (x < 64 || x >= 736 || y < 32 || y >= 512)
                darkMargins.setPixelColor(x, y, Qt::black);
        }
    }
    QTest::newRow("dark margins only") << darkMargins << true << QPoint(64, 32);

    // A block that crosses a zone's edge (x = 40 at 800 wide) is not wholly inside it.
    QTest::newRow("block across the zone edge")
        << whiteWithBlack(800, 600, QRect(32, 0, 32, 600)) << true << QPoint(64, 32);

    // The mean colour counts, not single pixels: half black, half white
    // averages to grey 128 (L = 0.216), which passes.
    QImage checker = uniform(800, 600, Qt::white);
    for (int y = 0; y < 600; ++y)
        for (int x = (y % 2); x < 800; x += 2)
            checker.setPixelColor(x, y, QColor(0, 0, 0));
    QTest::newRow("fine pattern averages") << checker << true << QPoint(64, 32);

    // Luminance weighs the channels: this blue's channel mean (138) would
    // pass as a grey, but its luminance is 0.147.
    QTest::newRow("saturated blue fails")
        << uniform(800, 600, QColor(80, 80, 255)) << false << QPoint(64, 32);

    // The zones are fractions of the picture: on a 1280 x 720 picture the side
    // band is 64 pixels wide, so its first two block columns are never measured
    // and the first measured one starts at x = 64.
    QTest::newRow("wide: dark side band")
        << whiteWithBlack(1280, 720, QRect(0, 0, 64, 720)) << true << QPoint(64, 32);
    QTest::newRow("wide: dark block at the title's corner")
        << whiteWithBlack(1280, 720, QRect(64, 32, 32, 32)) << false << QPoint(64, 32);
}

void BackgroundFilesTest::contrastMeasure()
{
    QFETCH(QImage, image);
    QFETCH(bool, passes);
    QFETCH(QPoint, worstBlock);

    const auto result = vellomark::contrast::measure(image);
    QVERIFY(result.blocksMeasured > 0);
    QCOMPARE(result.passes(), passes);
    QCOMPARE(result.worstBlock, worstBlock);
}

// Each rendition's folder holds exactly the 39 pictures, under the same names.
void BackgroundFilesTest::folders_data()
{
    QTest::addColumn<QString>("directory");
    for (const Rendition& rendition : renditions)
        QTest::newRow(rendition.name) << QString::fromLatin1(rendition.directory);
}

void BackgroundFilesTest::folders()
{
    QFETCH(QString, directory);

    QStringList expected;
    for (const Background& background : backgrounds)
        expected << QString::fromLatin1(background.file);
    const QStringList found = QDir(directory).entryList(QDir::Files, QDir::Name);
    QCOMPARE(found, expected);
}

void BackgroundFilesTest::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("progressive");
    QTest::addColumn<int>("components");

    for (const Rendition& r : renditions) {
        for (const Background& b : backgrounds) {
            QTest::addRow("%s %s", r.name, b.file)
                << QString::fromLatin1(r.directory) + QLatin1Char('/') + QString::fromLatin1(b.file)
                << (r.wide ? wideSize : QSize(b.width, b.height)) << (!r.wide && b.progressive)
                << b.components;
        }
    }
}

void BackgroundFilesTest::pictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, progressive);
    QFETCH(int, components);

    QFile in(path);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(in.fileName()));
    const QByteArray bytes = in.readAll();
    QVERIFY2(bytes.size() < 250 * 1024, qPrintable(QString::number(bytes.size())));

    const JpegFrame frame = readFrame(bytes);
    QVERIFY(frame.jfif);
    QVERIFY(frame.found);
    QCOMPARE(frame.marker, progressive ? 0xC2 : 0xC0);
    QCOMPARE(frame.components, components);
    QCOMPARE(QSize(frame.width, frame.height), size);

    QImage image;
    QVERIFY(image.loadFromData(bytes, "JPEG"));
    QCOMPARE(image.size(), size);

    const auto contrast = vellomark::contrast::measure(image);
    QVERIFY(contrast.blocksMeasured > 0);
    QVERIFY2(contrast.passes(),
             qPrintable(QStringLiteral("darkest text block at (%1, %2): L = %3, ratio %4:1")
                            .arg(contrast.worstBlock.x())
                            .arg(contrast.worstBlock.y())
                            .arg(contrast.worstLuminance, 0, 'f', 3)
                            .arg(contrast.worstRatio(), 0, 'f', 2)));
}

QTEST_APPLESS_MAIN(BackgroundFilesTest)
#include "tst_backgroundfiles.moc"
