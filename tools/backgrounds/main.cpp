// vellomark-backgrounds: paints the 39 built-in backgrounds and writes them as
// the JPEG files the program ships: the 4:3 renditions
// (catalogue/backgrounds/NN-name.jpg) or, with --wide, the 16:9 ones
// (catalogue/backgrounds-wide/NN-name.jpg, the same names).
//
//   vellomark-backgrounds OUTDIR [--wide] [--contact-sheet FILE.png] [--only N]
//
// Every file is checked after writing: decoded again, its text zones measured
// against the readability rule and its size against the limit. With --wide the
// contact sheet shows each widescreen picture beside its 4:3 rendition.

#include "tests/support/ContrastRule.h"
#include "tools/backgrounds/Pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QStringList>
#include <cstdio>
#include <vector>

namespace {

// Progressive turns on the JPEG writer's progressive scan. Greyscale converts the rendered image
// to 8-bit grey before encoding, and Baseline does neither.
enum class Coding
{
    Baseline,
    Progressive,
    Greyscale
};

// number gives the two-digit file prefix and is what --only matches. width and height are the 4:3
// rendition's size and also fix the design width of the widescreen one.
struct Picture
{
    int number;
    const char* name;
    int width;
    int height;
    Coding coding;
    void (*paint)(bg::Canvas&);
};

using enum Coding;

const std::vector<Picture>& catalogue()
{
    // Built on first call and kept for the program's life. This order is the order in which files
    // are written and in which cells appear on the sheets.
    static const std::vector<Picture> pictures = {
        {1, "Azure Burst", 720, 540, Baseline, bg::paintAzureBurst},
        {2, "Blue Sky", 640, 480, Baseline, bg::paintBlueSky},
        {3, "Crimson Wave", 1024, 768, Baseline, bg::paintCrimsonWave},
        {4, "Blue Kite", 1024, 768, Progressive, bg::paintBlueKite},
        {5, "Meadow", 1024, 768, Baseline, bg::paintMeadow},
        {6, "Blue Tide", 1024, 768, Baseline, bg::paintBlueTide},
        {7, "Lilac Ice", 1024, 768, Baseline, bg::paintLilacIce},
        {8, "Astronomic", 1024, 768, Baseline, bg::paintAstronomic},
        {9, "Lime Wave", 1024, 768, Baseline, bg::paintLimeWave},
        {10, "Industry", 1024, 768, Baseline, bg::paintIndustry},
        {11, "Pink Love", 1024, 768, Baseline, bg::paintPinkLove},
        {12, "Seabreeze", 1024, 768, Baseline, bg::paintSeabreeze},
        {13, "Orange Still", 1024, 819, Baseline, bg::paintOrangeStill},
        {14, "How To Survive", 1024, 768, Baseline, bg::paintHowToSurvive},
        {15, "Shade Of Rainbow", 1280, 1024, Progressive, bg::paintShadeOfRainbow},
        {16, "Harmonic", 1024, 768, Baseline, bg::paintHarmonic},
        {17, "Skydive", 1024, 768, Baseline, bg::paintSkydive},
        {18, "Pink Butterflies", 800, 600, Baseline, bg::paintPinkButterflies},
        {19, "Blue Stars", 800, 600, Baseline, bg::paintBlueStars},
        {20, "Coffee Memo", 799, 598, Baseline, bg::paintCoffeeMemo},
        {21, "A Lucky Chance", 800, 600, Baseline, bg::paintALuckyChance},
        {22, "Love Note", 800, 600, Baseline, bg::paintLoveNote},
        {23, "Cherished Love", 800, 600, Baseline, bg::paintCherishedLove},
        {24, "Sleepy Love Note", 800, 600, Baseline, bg::paintSleepyLoveNote},
        {25, "Lime Flower Burst", 800, 600, Baseline, bg::paintLimeFlowerBurst},
        {26, "Life Peace", 800, 600, Baseline, bg::paintLifePeace},
        {27, "Pink Hearts", 800, 600, Baseline, bg::paintPinkHearts},
        {28, "Spring Gems", 800, 600, Baseline, bg::paintSpringGems},
        {29, "Heart Notes", 800, 600, Baseline, bg::paintHeartNotes},
        {30, "Blue Butterflies", 800, 600, Baseline, bg::paintBlueButterflies},
        {31, "Autumnal", 800, 600, Baseline, bg::paintAutumnal},
        {32, "Spring Down", 800, 600, Baseline, bg::paintSpringDown},
        {33, "All Aboard", 800, 600, Baseline, bg::paintAllAboard},
        {34, "Sea Sky", 800, 600, Baseline, bg::paintSeaSky},
        {35, "Flower Memo", 800, 600, Baseline, bg::paintFlowerMemo},
        {36, "Ink Blot", 800, 600, Greyscale, bg::paintInkBlot},
        {37, "Manuscript", 800, 600, Baseline, bg::paintManuscript},
        {38, "Lucky Note", 800, 600, Baseline, bg::paintLuckyNote},
        {39, "Green Seal", 800, 600, Baseline, bg::paintGreenSeal},
    };
    return pictures;
}

// Every widescreen rendition has this size, whatever the size of its 4:3 one.
constexpr int wideWidth = 1280;
constexpr int wideHeight = 720;

// One picture as written: its size and coding, and the width its 4:3 design
// has at this height (equal to the width on the 4:3 rendition).
struct Rendition
{
    int width;
    int height;
    double designWidth;
    Coding coding;
};

Rendition standard(const Picture& picture)
{
    // On the 4:3 rendition the design width is simply the picture's own width.
    return {picture.width, picture.height, double(picture.width), picture.coding};
}

// The widescreen set is baseline throughout; Ink Blot stays greyscale.
Rendition widescreen(const Picture& picture)
{
    // The design width is the 4:3 width scaled to 720 rows: 1024×768 and 800×600 both give 960,
    // 1280×1024 gives 900 and 1024×819 about 900.1. Progressive coding becomes baseline, while
    // greyscale is kept.
    return {wideWidth, wideHeight, wideHeight * double(picture.width) / picture.height,
            picture.coding == Greyscale ? Greyscale : Baseline};
}

// This limit is compared with the encoded byte count. A file at or above 250 KiB fails the check
// but is still written.
constexpr qint64 sizeLimit = 250 * 1024;
// Highest quality first; a picture steps down only if its file would come
// too close to the size limit.
constexpr int preferredQuality = 95;
constexpr int lowestQuality = 80;
// The quality loop aims below this target, which is 10 KiB under the limit.
constexpr qint64 sizeTarget = 240 * 1024;

QString fileName(const Picture& picture)
{
    // The name is lower-cased and its spaces become hyphens, so picture 4, "Blue Kite", becomes
    // "04-blue-kite.jpg". Both renditions share the name, and only the output directory separates
    // them.
    QString kebab = QString::fromLatin1(picture.name).toLower();
    kebab.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QString::asprintf("%02d-", picture.number) + kebab + QStringLiteral(".jpg");
}

QImage render(const Picture& picture, const Rendition& rendition)
{
    // The white fill gives every pixel the painter leaves untouched a defined colour.
    QImage image(rendition.width, rendition.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it finishes before the image is converted or
        // returned.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The unit is the shorter side divided by 600: 1.0 for 800×600, 1.28 for 1024×768 and 1.2
        // for the 1280×720 widescreen.
        bg::Canvas canvas{painter, double(rendition.width), double(rendition.height),
                          std::min(rendition.width, rendition.height) / 600.0,
                          rendition.designWidth};
        picture.paint(canvas);
    }
    if (rendition.coding == Greyscale)
        return image.convertToFormat(QImage::Format_Grayscale8);
    return image;
}

QByteArray encode(const QImage& image, bool progressive, int quality)
{
    // Encoding into memory lets main measure the size and retry at lower quality before anything
    // is written to disk.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    writer.setProgressiveScanWrite(progressive);
    // A failed write returns an empty array, which main treats as a write failure.
    if (!writer.write(image))
        return {};
    return bytes;
}

QImage decode(const QByteArray& bytes)
{
    // Decoding the encoded bytes means the contrast check sees the picture as compressed rather
    // than as painted.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return reader.read();
}

void printUsage()
{
    std::fprintf(
        stderr,
        "usage: vellomark-backgrounds OUTDIR [--wide] [--contact-sheet FILE.png] [--only N]\n");
}

// One cell a background, `columns` cells a row; each picture drawn at `height`, at its
// width (4:3 pictures stretched to 4:3, as they will lie behind a slide), side by side.
QImage sheetOf(const std::vector<std::vector<QImage>>& cells, const std::vector<int>& widths,
               int height, int columns)
{
    const int inner = 6, gap = 18;
    // cellWidth is the sum of the widths with inner pixels between neighbours, and starting at
    // -inner cancels the one after the last. For example, {288, 384} gives -6 + 294 + 390 = 678.
    int cellWidth = -inner;
    for (int width : widths)
        cellWidth += width + inner;
    // Rows round up: 39 cells at 6 a row give 7 rows, the last holding 3.
    const int rows = int((cells.size() + columns - 1) / columns);
    // A gap surrounds every cell and the border. The full 4:3 sheet is 6 × (320 + 18) + 18 = 2046
    // by 7 × (240 + 18) + 18 = 1824 pixels.
    QImage sheet(columns * (cellWidth + gap) + gap, rows * (height + gap) + gap,
                 QImage::Format_RGB32);
    sheet.fill(QColor(0x7a, 0x7f, 0x86));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        int x = gap + int(i % columns) * (cellWidth + gap);
        const int y = gap + int(i / columns) * (height + gap);
        // Each image is stretched into its fixed box whatever its own proportions. Images or
        // widths beyond the shorter of the two lists are ignored.
        for (std::size_t j = 0; j < cells[i].size() && j < widths.size(); ++j) {
            painter.drawImage(QRect(x, y, widths[j], height),
                              cells[i][j].convertToFormat(QImage::Format_RGB32));
            x += widths[j] + inner;
        }
    }
    return sheet;
}

// The backgrounds, six a row.
QImage contactSheet(const std::vector<QImage>& pictures)
{
    std::vector<std::vector<QImage>> cells;
    for (const QImage& picture : pictures)
        cells.push_back({picture});
    return sheetOf(cells, {320}, 240, 6);
}

// Each widescreen picture beside its 4:3 rendition, three pairs a row.
QImage pairSheet(const std::vector<QImage>& fourThree, const std::vector<QImage>& sixteenNine)
{
    std::vector<std::vector<QImage>> cells;
    // Pairs are matched by index, so both lists must come from the same pictures in the same
    // order; extra entries in the longer list are dropped.
    for (std::size_t i = 0; i < sixteenNine.size() && i < fourThree.size(); ++i)
        cells.push_back({fourThree[i], sixteenNine[i]});
    return sheetOf(cells, {288, 384}, 216, 3);
}

} // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform is used only when none is set, so the tool runs without a display but
    // respects an explicit choice.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = app.arguments().mid(1);
    QString outDir, sheetFile;
    int only = 0;
    bool wide = false;
    // Options may come in any order. An unknown option, a missing value after --contact-sheet or
    // --only, or a second directory prints usage and exits with status 2.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--wide")) {
            wide = true;
        } else if (args[i] == QLatin1String("--contact-sheet") && i + 1 < args.size()) {
            sheetFile = args[++i];
        } else if (args[i] == QLatin1String("--only") && i + 1 < args.size()) {
            // toInt yields 0 for non-numeric text, which means the same as no --only, so every
            // picture is processed.
            only = args[++i].toInt();
        } else if (!args[i].startsWith(QLatin1Char('-')) && outDir.isEmpty()) {
            outDir = args[i];
        } else {
            printUsage();
            return 2;
        }
    }
    if (outDir.isEmpty()) {
        printUsage();
        return 2;
    }
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(outDir));
        return 1;
    }

    bool allGood = true;
    qint64 total = 0;
    std::vector<QImage> written, besides;
    // Each picture is rendered, encoded, written, decoded and checked in turn. A write failure
    // stops the run at once with status 1, while a failed check only marks the run as failed and
    // continues.
    for (const Picture& picture : catalogue()) {
        if (only != 0 && picture.number != only)
            continue;
        const Rendition rendition = wide ? widescreen(picture) : standard(picture);
        const QImage image = render(picture, rendition);
        const bool progressive = rendition.coding == Progressive;
        int quality = preferredQuality;
        QByteArray bytes = encode(image, progressive, quality);
        // Quality steps down by 2 from 95 while the file is over sizeTarget and quality is still
        // above lowestQuality. The hard size limit is checked separately below.
        while (bytes.size() > sizeTarget && quality > lowestQuality) {
            quality -= 2;
            bytes = encode(image, progressive, quality);
        }
        const QString path = QDir(outDir).filePath(fileName(picture));
        QFile file(path);
        // An empty byte array, from a failed encode, is reported as a write failure.
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        file.close();
        total += bytes.size();

        const QImage decoded = decode(bytes);
        const auto contrast = vellomark::contrast::measure(decoded);
        // A picture is good only if it passes the contrast rule and is strictly under the size
        // limit.
        const bool good = contrast.passes() && bytes.size() < sizeLimit;
        allGood = allGood && good;
        // Each line prints the file name, its size in pixels, the final quality and its kilobytes.
        // It then gives the worst luminance with the block where it was found, and marks failures.
        std::printf("%-26s %4dx%-4d q%d %6.1f KB  worst L %.3f at (%d,%d)%s\n",
                    qPrintable(fileName(picture)), rendition.width, rendition.height, quality,
                    bytes.size() / 1024.0, contrast.worstLuminance, contrast.worstBlock.x(),
                    contrast.worstBlock.y(), good ? "" : "  <-- FAILS");
        written.push_back(decoded);
        // The 4:3 rendition to show beside the wide one is painted again, not written.
        if (wide && !sheetFile.isEmpty())
            besides.push_back(render(picture, standard(picture)));
    }
    std::printf("total %.1f KB\n", total / 1024.0);
    if (!sheetFile.isEmpty()) {
        // The pair sheet combines the freshly painted 4:3 images with the decoded widescreen ones,
        // while the plain sheet shows the decoded files.
        const QImage sheet = wide ? pairSheet(besides, written) : contactSheet(written);
        if (!sheet.save(sheetFile)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(sheetFile));
            return 1;
        }
    }
    // Exits 0 only if every processed picture passed. An --only number that matches no picture
    // also exits 0, with nothing written.
    return allGood ? 0 : 1;
}
