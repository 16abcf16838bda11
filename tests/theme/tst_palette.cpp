// The picture's palette: which pixels are sampled, and that Wu's quantiser with k-means in
// OKLab finds the colours a picture is made of, with their shares, the same way every time.

#include "tests/theme/ThemePictures.h"
#include "theme/Palette.h"

#include <QTest>

using namespace vellomark::theme;

namespace {

using Shares = std::vector<std::pair<QRgb, double>>;

// True when each channel of a and b differs by at most tolerance; a tolerance of 0 demands the
// very same colour.
bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Renders each palette entry as its #rrggbb name with its share to three decimals, for use in
// failure messages.
QString describe(const std::vector<PaletteColour>& palette)
{
    QStringList parts;
    for (const PaletteColour& colour : palette)
        parts << QStringLiteral("%1 %2")
                     .arg(QColor(colour.colour).name())
                     .arg(colour.share, 0, 'f', 3);
    return parts.join(QStringLiteral(", "));
}

} // namespace

class PaletteTest : public QObject
{
    Q_OBJECT

private slots:
    void samplesCoverThePictureEvenly_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // The rows cover a common 4:3 size, the largest background size, and a picture taller than
        // it is wide.
        QTest::newRow("4:3") << 1024 << 768;
        QTest::newRow("16:9, the largest picture") << 2933 << 1650;
        QTest::newRow("tall") << 300 << 900;
    }

    // A third of the picture is red: a third of the samples are, and so on for each band
    // across and down, so that no part of the picture is left out.
    void samplesCoverThePictureEvenly()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 255));
        // The left third is red, the top quarter of the remaining two thirds is green, and the
        // rest is blue, so green covers 2/3 × 1/4 = 1/6 of the picture.
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (x < width / 3)
                    row[x] = qRgb(255, 0, 0);
                else if (y < height / 4)
                    row[x] = qRgb(0, 255, 0);
            }
        }
        const std::vector<QRgb> samples = samplePixels(picture);
        // For every row, the number of samples must lie between 3,500 and 4,700, whatever the
        // picture's size.
        QVERIFY2(samples.size() >= 3500 && samples.size() <= 4700,
                 qPrintable(QString::number(samples.size())));
        const auto share = [&](QRgb colour) {
            return double(std::count(samples.begin(), samples.end(), colour)) / samples.size();
        };
        // Each band's share of the samples must match its share of the area within 0.02: a third
        // for red and a sixth for green.
        QVERIFY2(qAbs(share(qRgb(255, 0, 0)) - 1.0 / 3) < 0.02,
                 qPrintable(QString::number(share(qRgb(255, 0, 0)))));
        QVERIFY2(qAbs(share(qRgb(0, 255, 0)) - 2.0 / 3 / 4) < 0.02,
                 qPrintable(QString::number(share(qRgb(0, 255, 0)))));
    }

    // A picture smaller than the sample has each of its pixels sampled once.
    void smallPictureSampledWhole()
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x)
                picture.setPixel(x, y, qRgb(x, y, 7));
        }
        std::vector<QRgb> samples = samplePixels(picture);
        std::vector<QRgb> pixels;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x)
                pixels.push_back(picture.pixel(x, y));
        }
        std::sort(samples.begin(), samples.end());
        std::sort(pixels.begin(), pixels.end());
        QCOMPARE(samples, pixels);
    }

    void samplesAreTheSameEveryTime()
    {
        const QImage picture = test::busyPhoto(800, 600);
        const std::vector<QRgb> first = samplePixels(picture);
        QCOMPARE(samplePixels(picture), first);
        QCOMPARE(samplePixels(picture.copy()), first);
        // A deep copy and a 24-bit conversion hold the same pixel values, so the samples must not
        // depend on how the picture is stored.
        QCOMPARE(samplePixels(picture.convertToFormat(QImage::Format_RGB888)), first);
    }

    void flatColoursFound_data()
    {
        QTest::addColumn<Shares>("colours");
        QTest::newRow("three stripes") << Shares{
            {qRgb(30, 60, 150), 0.5}, {qRgb(220, 200, 40), 0.3}, {qRgb(200, 30, 60), 0.2}};
        QTest::newRow("four equal") << Shares{{qRgb(255, 255, 255), 0.25},
                                              {qRgb(0, 0, 0), 0.25},
                                              {qRgb(120, 120, 120), 0.25},
                                              {qRgb(0, 128, 64), 0.25}};
        // Two reds only 30 apart in green must stay two palette entries and not be merged.
        QTest::newRow("near colours kept apart")
            << Shares{{qRgb(200, 60, 60), 0.6}, {qRgb(200, 90, 60), 0.4}};
    }

    // A picture of a few flat colours gives back those colours, no more, with their shares,
    // most used first.
    void flatColoursFound()
    {
        QFETCH(Shares, colours);
        const std::vector<PaletteColour> palette = extractPalette(test::stripes(colours));
        // The size is checked first because the per-colour search below could still pass with an
        // extra colour in the palette.
        QVERIFY2(palette.size() == colours.size(), qPrintable(describe(palette)));
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const auto& [colour, share] = colours[i];
            // Each expected colour must be found within 1 per channel, and its share must match
            // within 0.02.
            const auto found =
                std::find_if(palette.begin(), palette.end(),
                             [&](const PaletteColour& p) { return near(p.colour, colour, 1); });
            QVERIFY2(found != palette.end(), qPrintable(describe(palette)));
            QVERIFY2(qAbs(found->share - share) < 0.02, qPrintable(describe(palette)));
        }
        // Shares must never rise going down the palette.
        for (std::size_t i = 1; i < palette.size(); ++i)
            QVERIFY(palette[i - 1].share >= palette[i].share);
    }

    void photoPalette()
    {
        const QImage picture = test::busyPhoto(1024, 768);
        const std::vector<PaletteColour> palette = extractPalette(picture);
        // A busy picture yields at least 8 entries and no more than defaultPaletteSize.
        QVERIFY2(palette.size() >= 8 && palette.size() <= std::size_t(defaultPaletteSize),
                 qPrintable(describe(palette)));
        double total = 0;
        for (const PaletteColour& colour : palette) {
            total += colour.share;
            // The colour is its OKLab centre, as near as 8 bits allow.
            QVERIFY(near(colour.colour, toQRgbInGamut(colour.lab), 0));
        }
        // The shares are fractions of the whole and must sum to 1 within 1e-9.
        QVERIFY(qAbs(total - 1) < 1e-9);

        const std::vector<PaletteColour> again = extractPalette(picture.copy());
        QCOMPARE(again.size(), palette.size());
        for (std::size_t i = 0; i < palette.size(); ++i) {
            // A second run on a deep copy must match exactly, doubles included, entry by entry in
            // the same order.
            QCOMPARE(again[i].colour, palette[i].colour);
            QCOMPARE(again[i].share, palette[i].share);
            QCOMPARE(again[i].lab, palette[i].lab);
        }
    }

    void nothingToSample()
    {
        // A null image gives an empty sample list and an empty palette.
        QVERIFY(samplePixels(QImage()).empty());
        QVERIFY(extractPalette(QImage()).empty());
    }
};

// Generates a main() that runs every slot without creating an application object.
QTEST_APPLESS_MAIN(PaletteTest)
#include "tst_palette.moc"
