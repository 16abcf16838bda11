// The colour arithmetic the theme is built on, against published values: WCAG 2 luminance
// and contrast, OKLab (Ottosson's reference values, as CSS Color 4 gives them), the gamut
// mapping, and compositing as renderers do it.

#include "theme/ColourMaths.h"

#include <QTest>

using namespace vellomark::theme;

class ColourMathsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each private slot runs as a test; a slot whose name ends in _data supplies the rows that the
    // slot of the same name without the suffix is run once for.
    void relativeLuminance_data()
    {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<double>("expected");
        QTest::newRow("white") << qRgb(255, 255, 255) << 1.0;
        QTest::newRow("black") << qRgb(0, 0, 0) << 0.0;
        // Each primary has one channel fully on (linear 1) and the others at zero, so its
        // luminance is that channel's WCAG weight.
        QTest::newRow("red") << qRgb(255, 0, 0) << 0.2126;
        QTest::newRow("green") << qRgb(0, 255, 0) << 0.7152;
        QTest::newRow("blue") << qRgb(0, 0, 255) << 0.0722;
        // 128/255 = 0.50196 lies above the WCAG threshold and goes through the power curve:
        // ((0.50196 + 0.055) / 1.055)^2.4 = 0.21586. 10/255 = 0.03922 lies below it and is divided
        // by 12.92, giving 0.0030353.
        QTest::newRow("#808080 (curve part)") << qRgb(128, 128, 128) << 0.21586;
        QTest::newRow("#0a0a0a (linear part)") << qRgb(10, 10, 10) << 0.0030353;
    }

    void relativeLuminance()
    {
        QFETCH(QRgb, colour);
        QFETCH(double, expected);
        // The expected values are rounded to about five significant figures, hence the 5e-5
        // allowance; on failure the message prints the luminance actually computed.
        QVERIFY2(qAbs(vellomark::theme::relativeLuminance(colour) - expected) < 5e-5,
                 qPrintable(QString::number(vellomark::theme::relativeLuminance(colour))));
    }

    void contrastRatio_data()
    {
        QTest::addColumn<QRgb>("a");
        QTest::addColumn<QRgb>("b");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        // (1 + 0.05) / (0 + 0.05) = 21 in either argument order, so the lighter colour always ends
        // up on top of the ratio.
        QTest::newRow("black on white") << qRgb(0, 0, 0) << qRgb(255, 255, 255) << 21.0 << 1e-12;
        QTest::newRow("white on black") << qRgb(255, 255, 255) << qRgb(0, 0, 0) << 21.0 << 1e-12;
        QTest::newRow("same colour") << qRgb(18, 52, 86) << qRgb(18, 52, 86) << 1.0 << 1e-12;
        // #777 has luminance 0.18447, so 1.05 / 0.23447 = 4.478, just under 4.5, while the next
        // step darker, #767676, passes; these two rows pin where that boundary falls.
        QTest::newRow("#777 on white, just short of 4.5")
            << qRgb(0x77, 0x77, 0x77) << qRgb(255, 255, 255) << 4.478 << 0.001;
        QTest::newRow("#767676 on white, just past 4.5")
            << qRgb(0x76, 0x76, 0x76) << qRgb(255, 255, 255) << 4.542 << 0.001;
        // Red gives 1.05 / (0.2126 + 0.05) = 3.998; blue gives 1.05 / (0.0722 + 0.05) = 8.592.
        QTest::newRow("red on white") << qRgb(255, 0, 0) << qRgb(255, 255, 255) << 3.998 << 0.001;
        QTest::newRow("blue on white") << qRgb(0, 0, 255) << qRgb(255, 255, 255) << 8.592 << 0.001;
    }

    void contrastRatio()
    {
        QFETCH(QRgb, a);
        QFETCH(QRgb, b);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        const double ratio = vellomark::theme::contrastRatio(a, b);
        QVERIFY2(qAbs(ratio - expected) <= tolerance, qPrintable(QString::number(ratio, 'f', 6)));
    }

    void oklabOfKnownColours_data()
    {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::newRow("white") << qRgb(255, 255, 255) << 1.0 << 0.0 << 0.0;
        QTest::newRow("black") << qRgb(0, 0, 0) << 0.0 << 0.0 << 0.0;
        QTest::newRow("red") << qRgb(255, 0, 0) << 0.62796 << 0.22486 << 0.12585;
        QTest::newRow("green") << qRgb(0, 255, 0) << 0.86644 << -0.23389 << 0.17950;
        QTest::newRow("blue") << qRgb(0, 0, 255) << 0.45201 << -0.03246 << -0.31153;
    }

    void oklabOfKnownColours()
    {
        QFETCH(QRgb, colour);
        QFETCH(double, L);
        QFETCH(double, a);
        QFETCH(double, b);
        const Oklab lab = toOklab(colour);
        const QString got = QStringLiteral("%1 %2 %3").arg(lab.L).arg(lab.a).arg(lab.b);
        // The reference values are given to five decimals, so each OKLab component may differ by
        // up to 2e-4; the message shows all three computed values.
        QVERIFY2(qAbs(lab.L - L) < 2e-4, qPrintable(got));
        QVERIFY2(qAbs(lab.a - a) < 2e-4, qPrintable(got));
        QVERIFY2(qAbs(lab.b - b) < 2e-4, qPrintable(got));
    }

    // Every colour comes back from OKLab as itself, so a palette colour is never nudged.
    void oklabRoundTrip()
    {
        // Stepping by 15 from 0 lands exactly on 255, so the 18 levels per channel include both
        // ends and 5,832 colours are checked; comparing #rrggbb names demands an exact 8-bit
        // match.
        for (int r = 0; r < 256; r += 15) {
            for (int g = 0; g < 256; g += 15) {
                for (int b = 0; b < 256; b += 15) {
                    const QRgb colour = qRgb(r, g, b);
                    QCOMPARE(QColor(toQRgbInGamut(toOklab(colour))).name(), QColor(colour).name());
                }
            }
        }
    }

    void lchRoundTrip_data()
    {
        QTest::addColumn<double>("lightness");
        QTest::addColumn<double>("chroma");
        QTest::addColumn<double>("hue");
        QTest::newRow("navy") << 0.3 << 0.08 << 262.0;
        // These rows sit either side of the 0/360 seam: hue 359 must come back as 359, not as its
        // equivalent -1.
        QTest::newRow("hue just past 0") << 0.6 << 0.1 << 1.0;
        QTest::newRow("hue just short of 360") << 0.6 << 0.1 << 359.0;
    }

    void lchRoundTrip()
    {
        QFETCH(double, lightness);
        QFETCH(double, chroma);
        QFETCH(double, hue);
        const Oklab lab = fromLch(lightness, chroma, hue);
        // Lightness and chroma must come back to within 1e-12; hue is allowed 1e-9.
        QVERIFY(qAbs(lab.L - lightness) < 1e-12);
        QVERIFY(qAbs(vellomark::theme::chroma(lab) - chroma) < 1e-12);
        QVERIFY(qAbs(hueDegrees(lab) - hue) < 1e-9);
    }

    // A colour outside sRGB loses chroma, not lightness or hue, and lands inside.
    void gamutMapping_data()
    {
        QTest::addColumn<double>("lightness");
        QTest::addColumn<double>("chroma");
        QTest::addColumn<double>("hue");
        QTest::newRow("vivid green") << 0.7 << 0.4 << 140.0;
        QTest::newRow("deep blue") << 0.3 << 0.35 << 265.0;
        QTest::newRow("bright yellow") << 0.95 << 0.3 << 110.0;
        QTest::newRow("dark red") << 0.25 << 0.3 << 25.0;
    }

    void gamutMapping()
    {
        QFETCH(double, lightness);
        QFETCH(double, chroma);
        QFETCH(double, hue);
        const Oklab wanted = fromLch(lightness, chroma, hue);
        // Each row must start outside sRGB; otherwise the mapping has nothing to do and the checks
        // below prove nothing.
        QVERIFY(!inSrgbGamut(wanted));
        const Oklab got = toOklab(toQRgbInGamut(wanted));
        // After mapping, lightness may move by 0.01 and hue by 3 degrees, while chroma must
        // strictly fall.
        QVERIFY2(qAbs(got.L - lightness) < 0.01, qPrintable(QString::number(got.L)));
        QVERIFY2(vellomark::theme::hueDistance(hueDegrees(got), hue) < 3,
                 qPrintable(QString::number(hueDegrees(got))));
        QVERIFY(vellomark::theme::chroma(got) < chroma);
        // Nearly as colourful as sRGB allows there: a little more chroma leaves the gamut.
        QVERIFY(!inSrgbGamut(fromLch(got.L, vellomark::theme::chroma(got) + 0.02, hue)));
    }

    void lightnessBeyondTheEnds()
    {
        // Lightness below 0 clamps to black and above 1 to white, even when a or b carries some
        // colour.
        QCOMPARE(toQRgbInGamut({-0.1, 0.05, 0.0}), qRgb(0, 0, 0));
        QCOMPARE(toQRgbInGamut({1.2, 0.0, 0.05}), qRgb(255, 255, 255));
    }

    void hueDistance_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("expected");
        // The distance goes the shorter way round the circle: 350 and 10 are 20 apart, not 340; 10
        // and 300 are 70 apart; 180 is the most it can be.
        QTest::newRow("across 0") << 350.0 << 10.0 << 20.0;
        QTest::newRow("opposite") << 90.0 << 270.0 << 180.0;
        QTest::newRow("same") << 42.0 << 42.0 << 0.0;
        QTest::newRow("either order") << 10.0 << 300.0 << 70.0;
    }

    void hueDistance()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, expected);
        QCOMPARE(vellomark::theme::hueDistance(a, b), expected);
    }

    void composite_data()
    {
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("expectedRed");
        QTest::addColumn<double>("expectedBlue");
        // A white panel over (20, 100, 200).
        QTest::newRow("no panel") << 0.0 << 20.0 << 200.0;
        // With opacity a, the panel is weighted a and the colour beneath 1 - a: red is 255 × 0.5 +
        // 20 × 0.5 = 137.5, and blue is 255 × 0.5 + 200 × 0.5 = 227.5.
        QTest::newRow("half") << 0.5 << 137.5 << 227.5;
        QTest::newRow("opaque") << 1.0 << 255.0 << 255.0;
    }

    void composite()
    {
        QFETCH(double, opacity);
        QFETCH(double, expectedRed);
        QFETCH(double, expectedBlue);
        // The arguments are the panel colour, its opacity, and then the colour beneath it.
        const Rgb seen = vellomark::theme::composite({255, 255, 255}, opacity, {20, 100, 200});
        QCOMPARE(seen.red, expectedRed);
        QCOMPARE(seen.blue, expectedBlue);
    }
};

// Generates a main() that runs every slot without creating an application object.
QTEST_APPLESS_MAIN(ColourMathsTest)
#include "tst_colourmaths.moc"
