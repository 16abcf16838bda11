// Measuring the picture under a text area and the least panel that makes it readable,
// checked against the readability rule worked out apart from the library (ThemeChecks.h).

#include "tests/theme/ThemeChecks.h"
#include "tests/theme/ThemePictures.h"
#include "theme/Readability.h"

#include <QTest>

using namespace vellomark::theme;
using namespace vellomark::theme::test;

namespace {

QImage flat(QRgb colour, int width = 320, int height = 240)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

} // namespace

class ReadabilityTest : public QObject
{
    Q_OBJECT

private slots:
    void blocksUnderAFrame_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("expectedBlocks");
        // 0.1 x 320 = 32 and 0.5 x 320 = 160: blocks from x = 32 to 128; 0.1 x 240 = 24
        // and 0.5 x 240 = 120: blocks from y = 32 to 64.
        QTest::newRow("edges on and off block edges")
            << busyPhoto(320, 240) << QRectF(QPointF(0.1, 0.1), QPointF(0.5, 0.5)) << 32 << 8;
        QTest::newRow("whole picture, ragged right and bottom")
            << busyPhoto(330, 250) << QRectF(0, 0, 1, 1) << 32 << 10 * 7;
        QTest::newRow("content body on the largest picture")
            << busyPhoto(2933, 1650) << QRectF(QPointF(0.05, 0.233), QPointF(0.95, 0.893)) << 32
            << 0;
        // 7-pixel blocks: x from 35 (0.1 x 330 = 33) to 154 (0.5 x 330 = 165 holds the block
        // 154..161), y from 28 (0.1 x 250 = 25) to 112 (125 holds the block 112..119).
        QTest::newRow("small blocks, ragged")
            << busyPhoto(330, 250) << QRectF(QPointF(0.1, 0.1), QPointF(0.5, 0.5)) << 7 << 18 * 13;
        QTest::newRow("the greatest side")
            << busyPhoto(600, 520) << QRectF(0, 0, 1, 1) << 256 << 2 * 2;
    }

    // The blocks are those the rule names, in rows, each the exact mean of its pixels.
    void blocksUnderAFrame()
    {
        QFETCH(QImage, picture);
        QFETCH(QRectF, frame);
        QFETCH(int, side);
        QFETCH(int, expectedBlocks);
        const std::vector<BlockMean> expected = blocksUnder(picture, frame, side);
        if (expectedBlocks > 0)
            QCOMPARE(int(expected.size()), expectedBlocks);
        const std::vector<Blocks> measured = measureBlocks(picture, {frame}, side);
        QCOMPARE(measured.size(), std::size_t(1));
        QCOMPARE(measured[0].colours.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Rgb& got = measured[0].colours[i];
            QCOMPARE(got, (Rgb{expected[i].red, expected[i].green, expected[i].blue}));
            QCOMPARE(measured[0].luminances[i],
                     vellomark::contrast::relativeLuminance(got.red, got.green, got.blue));
        }
    }

    // Overlapping frames measured together get the same blocks as each alone.
    void overlappingFrames()
    {
        const QImage picture = busyPhoto(1024, 768);
        const QRectF title(QPointF(0.075, 0.31), QPointF(0.925, 0.52));
        const QRectF body(QPointF(0.05, 0.233), QPointF(0.95, 0.893));
        const std::vector<Blocks> together = measureBlocks(picture, {title, body}, 15);
        QCOMPARE(together[0].colours, measureBlocks(picture, {title}, 15)[0].colours);
        QCOMPARE(together[1].colours, measureBlocks(picture, {body}, 15)[0].colours);
    }

    // A block is 32 pixels, or on a picture less than 720 pixels high as if it were enlarged
    // to 720.
    void blockSideFollowsThePicture_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("side");
        QTest::newRow("a fitted photograph") << 1650 << 32;
        QTest::newRow("a 4:3 background") << 768 << 32;
        QTest::newRow("a 16:9 background") << 720 << 32;
        QTest::newRow("a little lower") << 719 << 32;
        QTest::newRow("a small photograph") << 360 << 16;
        QTest::newRow("a thumbnail") << 20 << 1;
        QTest::newRow("a line") << 1 << 1;
    }

    void blockSideFollowsThePicture()
    {
        QFETCH(int, height);
        QFETCH(int, side);
        QCOMPARE(blockSideFor(height), side);
    }

    // A frame too small for a whole block is still measured: as the mean of its pixels.
    void frameSmallerThanABlock()
    {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(qRgb(200, 200, 200));
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 32; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 0));
        }
        // Pixel centres 16.5 .. 47.5 across: 16 black and 16 light pixels in each row.
        const std::vector<Blocks> measured =
            measureBlocks(picture, {QRectF(QPointF(0.25, 0.0), QPointF(0.75, 0.5))}, 32);
        QCOMPARE(measured[0].colours.size(), std::size_t(1));
        QCOMPARE(measured[0].colours[0], (Rgb{100, 100, 100}));
        QVERIFY(measureBlocks(QImage(), {QRectF(0, 0, 1, 1)}, 32)[0].colours.empty());
    }

    void leastPanelOpacity_data()
    {
        QTest::addColumn<QRgb>("text");
        QTest::addColumn<QRgb>("panel");
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<bool>("needsPanel");
        QTest::newRow("black on #777: readable bare")
            << qRgb(0, 0, 0) << qRgb(255, 255, 255) << flat(qRgb(0x77, 0x77, 0x77)) << false;
        QTest::newRow("black on #555: a white panel")
            << qRgb(0, 0, 0) << qRgb(255, 255, 255) << flat(qRgb(0x55, 0x55, 0x55)) << true;
        QTest::newRow("white on sky blue: a navy panel")
            << qRgb(255, 255, 255) << qRgb(10, 30, 60) << flat(qRgb(120, 170, 226)) << true;
        QTest::newRow("dark text on a busy photo")
            << qRgb(30, 25, 20) << qRgb(250, 247, 244) << busyPhoto(640, 480) << true;
        QTest::newRow("light text on a busy photo")
            << qRgb(250, 247, 244) << qRgb(30, 25, 20) << busyPhoto(640, 480) << true;
    }

    // The opacity found lets the text reach 4.5:1 over every block, one 255th less does
    // not, and it is a whole number of 255ths.
    void leastPanelOpacity()
    {
        QFETCH(QRgb, text);
        QFETCH(QRgb, panel);
        QFETCH(QImage, picture);
        QFETCH(bool, needsPanel);
        const QRectF frame(0, 0, 1, 1);
        const std::optional<double> opacity = vellomark::theme::leastPanelOpacity(
            text, panel, measureBlocks(picture, {frame}, blockSideFor(picture.height()))[0]);
        QVERIFY(opacity.has_value());
        const std::vector<BlockMean> blocks = blocksUnder(picture, frame);
        QCOMPARE(*opacity > 0, needsPanel);
        const double steps = *opacity * 255;
        QCOMPARE(steps, std::round(steps));
        const Worst at = worstRatio(text, blocks, SeenPanel{panel, *opacity});
        QVERIFY2(at.ratio >= 4.5, qPrintable(at.where()));
        if (needsPanel) {
            const Worst below = worstRatio(text, blocks, SeenPanel{panel, *opacity - 1.0 / 255});
            QVERIFY2(below.ratio < 4.5, qPrintable(below.where()));
        }
    }

    // The search takes shortcuts (a table for the sRGB curve, one look at most blocks); it
    // finds the same opacity as trying every 255th in turn with the exact curve.
    void leastPanelOpacityAsEveryStepTried_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QRgb>("text");
        QTest::addColumn<QRgb>("panel");
        for (quint32 seed = 1; seed <= 4; ++seed) {
            const QImage picture = busyPhoto(480, 360, seed);
            QTest::addRow("busy photo %u, dark text", seed)
                << picture << qRgb(30, 35, 60) << qRgb(246, 247, 252);
            QTest::addRow("busy photo %u, light text", seed)
                << picture << qRgb(246, 247, 252) << qRgb(30, 35, 60);
        }
    }

    void leastPanelOpacityAsEveryStepTried()
    {
        QFETCH(QImage, picture);
        QFETCH(QRgb, text);
        QFETCH(QRgb, panel);
        const Blocks blocks = measureBlocks(picture, {QRectF(0, 0, 1, 1)}, 32)[0];
        int steps = 0;
        while (steps <= 255 && !readableOver(text, throughPanel(panel, steps / 255.0, blocks)))
            ++steps;
        QCOMPARE(vellomark::theme::leastPanelOpacity(text, panel, blocks), steps / 255.0);
    }

    void opaquePanelNotEnough()
    {
        const Blocks blocks = measureBlocks(flat(qRgb(0, 0, 0)), {QRectF(0, 0, 1, 1)}, 32)[0];
        QVERIFY(!vellomark::theme::leastPanelOpacity(qRgb(0x77, 0x77, 0x77), qRgb(0x88, 0x88, 0x88),
                                                     blocks));
    }

    void worstContrastOfBlocks()
    {
        const Blocks blocks = Blocks::of({{255, 255, 255}, {0x77, 0x77, 0x77}, {200, 200, 200}});
        QVERIFY(qAbs(worstContrast(qRgb(0, 0, 0), blocks) - 4.689) < 0.002);
        QVERIFY(readableOver(qRgb(0, 0, 0), blocks));
        QVERIFY(!readableOver(qRgb(255, 255, 255), blocks));
        QCOMPARE(worstContrast(qRgb(0, 0, 0), Blocks{}), 21.0);
    }
};

QTEST_APPLESS_MAIN(ReadabilityTest)
#include "tst_readability.moc"
