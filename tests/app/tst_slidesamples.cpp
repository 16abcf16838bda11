// The title slide's sample text in the whole-slide view: the look's colours and panels as
// the template's title slide has them, and the applications' own black without a look.

#include "app/SlideSamples.h"
#include "core/SlideShape.h"
#include "template/TemplateDesign.h"

#include <QTest>

using namespace vellomark;
using presentation::SlideLook;

class SlideSamplesTest : public QObject
{
    Q_OBJECT

private slots:
    void withoutALookTheTextIsBlackAndBare()
    {
        const std::vector<SampleText> samples = titleSlideSample(nullptr);
        QCOMPARE(samples.size(), size_t(2));
        QCOMPARE(samples[0].text, QStringLiteral("Click to add title"));
        QCOMPARE(samples[0].area, kCentredTitleText.share());
        QCOMPARE(samples[0].points, 44);
        QCOMPARE(samples[1].text, QStringLiteral("Click to add subtitle"));
        QCOMPARE(samples[1].area, kSubtitleText.share());
        QCOMPARE(samples[1].points, 24);
        for (const SampleText& sample : samples) {
            QCOMPARE(sample.colour, QColor(Qt::black));
            QVERIFY(sample.panel.isEmpty());
        }
    }

    // The object model's 0x00BBGGRR colours, the title slide's own text colour over the
    // master's, its panels only (not the Title and Content layout's), opacity from
    // transparency.
    void theLookOfTheTitleSlide()
    {
        SlideLook look;
        look.titleColour = 0x00332211;
        look.bodyColour = 0x00665544;
        look.textColours = {{presentation::ppLayoutText, SlideLook::Role::Title, 0x000000ff},
                            {presentation::ppLayoutTitle, SlideLook::Role::Body, 0x00ffffff}};
        look.panels = {{presentation::ppLayoutText, SlideLook::Role::Title, 0.1f, 0.1f, 0.8f, 0.2f,
                        0x0000ff00, 0.5f, 0.1f},
                       {presentation::ppLayoutTitle, SlideLook::Role::Body, 0.15f, 0.567f, 0.7f,
                        0.255f, 0x00102030, 0.25f, 0.08f}};
        const std::vector<SampleText> samples = titleSlideSample(&look);
        QCOMPARE(samples[0].colour, QColor(0x11, 0x22, 0x33));
        QVERIFY(samples[0].panel.isEmpty());
        QCOMPARE(samples[1].colour, QColor(Qt::white));
        const QRectF panel = samples[1].panel;
        QVERIFY(qAbs(panel.left() - 0.15) < 1e-6 && qAbs(panel.top() - 0.567) < 1e-6 &&
                qAbs(panel.width() - 0.7) < 1e-6 && qAbs(panel.height() - 0.255) < 1e-6);
        QCOMPARE(samples[1].panelColour, QColor(0x30, 0x20, 0x10, 191));
        QCOMPARE(samples[1].panelCornerRadius, qreal(0.08f));
    }

    // From a picture's design: a dark one gives light text; the same picture designed again
    // gives the same sample; colours off give the plain sample.
    void fromThePicture()
    {
        QImage dark(slidePixels(SlideShape::Standard) / 4, QImage::Format_RGB32);
        dark.fill(QColor(0x10, 0x14, 0x20));
        const auto sample = [&dark](bool colours) {
            const auto design = designTemplate(dark, SlideShape::Standard, colours);
            return titleSlideSample(design->look ? &*design->look : nullptr);
        };
        const std::vector<SampleText> samples = sample(true);
        QVERIFY2(samples[0].colour.lightness() > 200, qPrintable(samples[0].colour.name()));
        QVERIFY(samples[0].panel.isEmpty());
        QCOMPARE(sample(true)[1].colour, samples[1].colour);
        QCOMPARE(sample(false)[0].colour, QColor(Qt::black));
    }
};

QTEST_MAIN(SlideSamplesTest)
#include "tst_slidesamples.moc"
