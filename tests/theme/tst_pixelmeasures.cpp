// Measuring a slide where its text sits, pixel by pixel, against the rules worked out apart
// from the library (DesignChecks.h): the share of pixels text can be read against, bare or
// through a panel, and how busy a backdrop is.

#include "tests/theme/DesignChecks.h"
#include "tests/theme/ThemePictures.h"
#include "theme/PixelMeasures.h"

#include <QTest>

using namespace vellomark::theme;
using namespace vellomark::theme::test;

namespace {

// A solid one-colour picture. The default of 1280 by 960 is the size measuredSlide gives a 4:3
// picture, so these slides need no scaling.
QImage flat(QRgb colour, int width = 1280, int height = 960)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

QImage stripesOf(int stripe, QRgb a = qRgb(0, 0, 0), QRgb b = qRgb(255, 255, 255))
{
    QImage picture(1280, 960, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        // Format_RGB32 stores one QRgb per pixel, so a scan line can be written as an array of
        // QRgb.
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = (x / stripe) % 2 ? b : a;
    }
    return picture;
}

} // namespace

class PixelMeasuresTest : public QObject
{
    Q_OBJECT

private slots:
    void readableShare_data()
    {
        QTest::addColumn<QImage>("slide");
        QTest::addColumn<QRgb>("text");
        QTest::addColumn<double>("share");
        QTest::newRow("black on white") << flat(qRgb(255, 255, 255)) << qRgb(0, 0, 0) << 1.0;
        QTest::newRow("white on white") << flat(qRgb(255, 255, 255)) << qRgb(255, 255, 255) << 0.0;
        // Grey 116 is just below 4.5:1 against black (4.49), 117 just above (4.56).
        QTest::newRow("black on grey 116") << flat(qRgb(116, 116, 116)) << qRgb(0, 0, 0) << 0.0;
        QTest::newRow("black on grey 117") << flat(qRgb(117, 117, 117)) << qRgb(0, 0, 0) << 1.0;
        // Stripes average to grey in blocks, but each letter meets white or black: half.
        QTest::newRow("black on fine stripes") << stripesOf(16) << qRgb(0, 0, 0) << 0.5;
        QTest::newRow("white on fine stripes") << stripesOf(16) << qRgb(255, 255, 255) << 0.5;
        // The expected share comes from the separate check in DesignChecks.h, over the same frame
        // and text colour the test uses. This row therefore asserts that the library agrees with
        // the check, not a fixed number.
        QTest::newRow("busy photo") << at1280(busyPhoto(1600, 1200)) << qRgb(0, 0, 0)
                                    << test::readableShare(at1280(busyPhoto(1600, 1200)),
                                                           {0.1, 0.2, 0.8, 0.6}, qRgb(0, 0, 0));
    }

    void readableShare()
    {
        QFETCH(QImage, slide);
        QFETCH(QRgb, text);
        QFETCH(double, share);
        const QRectF frame(0.1, 0.2, 0.8, 0.6);
        // Shares may differ from the expected value by less than 0.002. readable() must give
        // exactly the verdict of comparing the expected share with kAimedReadableShare.
        QVERIFY(qAbs(Backdrop::of(slide, frame).readableShare(text) - share) < 0.002);
        QCOMPARE(Backdrop::of(slide, frame).readable(text), share >= kAimedReadableShare);
    }

    // Through a panel the text sees the composite, as renderers draw it.
    void throughAPanel_data()
    {
        QTest::addColumn<double>("opacity");
        // Each row is named by its opacity as text, such as "0.55", and the rows run from no panel
        // to a fully opaque one.
        for (const double opacity : {0.0, 0.3, 0.55, 0.8, 1.0})
            QTest::newRow(qPrintable(QString::number(opacity))) << opacity;
    }

    void throughAPanel()
    {
        QFETCH(double, opacity);
        const QImage slide = at1280(busyPhoto(1600, 1200));
        // A wide strip low on the slide, as shares of its size: x from 0.05 to 0.95, y from 0.6 to
        // 0.8.
        const QRectF frame(0.05, 0.6, 0.9, 0.2);
        const QRgb panel = qRgb(20, 24, 40), text = qRgb(250, 250, 250);
        const double expected =
            test::readableShare(slide, frame, text, SeenThrough{panel, opacity});
        QVERIFY(qAbs(Backdrop::through(slide, frame, panel, opacity).readableShare(text) -
                     expected) < 0.002);
    }

    void busyness_data()
    {
        QTest::addColumn<QImage>("slide");
        QTest::newRow("flat") << flat(qRgb(90, 120, 160));
        QTest::newRow("calm sky") << at1280(blueGradient());
        QTest::newRow("fine stripes") << stripesOf(12);
        QTest::newRow("busy photo") << at1280(busyPhoto(1600, 1200));
        // The same photo blurred, so that a busy version and a calmed version of one picture are
        // both compared.
        QTest::newRow("busy photo blurred") << blurred(at1280(busyPhoto(1600, 1200)), 19.2);
    }

    // The library's box blurs come close to a true Gaussian's busyness.
    void busyness()
    {
        QFETCH(QImage, slide);
        const QRectF body(0.07, 0.235, 0.86, 0.64);
        const double expected = test::busyness(slide, body);
        const double measured = vellomark::theme::busyness(slide, body);
        // The allowed gap grows with the value. An expected busyness of 2 allows 0.1 + 0.1 = 0.2.
        // The failure message prints both numbers.
        QVERIFY2(qAbs(measured - expected) <= 0.1 + 0.05 * expected,
                 qPrintable(QStringLiteral("%1 against %2").arg(measured).arg(expected)));
    }

    void lightness()
    {
        // L* is 0 at black and 100 at white. Luminance 0.18 lands near mid lightness, 49.5. The
        // loop checks that the two conversions undo each other across the range.
        QCOMPARE(lightnessFromLuminance(0.0), 0.0);
        QVERIFY(qAbs(lightnessFromLuminance(1.0) - 100.0) < 1e-9);
        QVERIFY(qAbs(lightnessFromLuminance(0.18) - 49.5) < 0.1);
        for (const double l : {1.0, 8.0, 20.0, 35.0, 50.0, 88.0, 99.0})
            QVERIFY(qAbs(lightnessFromLuminance(luminanceFromLightness(l)) - l) < 1e-9);
    }

    void measuredWidth()
    {
        // The slide is scaled to 1280 wide, keeping its shape. 720 by 540 becomes 1280 by 960.
        // 2933 by 1650 becomes 1280 by 720, since 1650 × 1280 / 2933 ≈ 720.08.
        QCOMPARE(measuredSlide(flat(qRgb(1, 2, 3), 720, 540)).size(), QSize(1280, 960));
        QCOMPARE(measuredSlide(flat(qRgb(1, 2, 3), 2933, 1650)).size(), QSize(1280, 720));
        // A null picture gives a null result, not a scaled one.
        QVERIFY(measuredSlide(QImage()).isNull());
    }
};

// Runs the test slots without creating an application object.
QTEST_APPLESS_MAIN(PixelMeasuresTest)
#include "tst_pixelmeasures.moc"
