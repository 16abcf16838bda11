// The preview's whole-slide view: where the slide lies in viewports of every shape, where
// the placeholders' frames lie on it, and the sample text and panels drawn on the slide.

#include "preview/WholeSlideView.h"

#include <QApplication>
#include <QTest>

using namespace vellomark;

class WholeSlideViewTest : public QObject
{
    Q_OBJECT

private slots:
    void slideInTheViewport_data()
    {
        QTest::addColumn<QSize>("viewport");
        QTest::addColumn<SlideShape>("shape");
        QTest::addColumn<QRect>("slide");

        // The window's preview: 501 x 367 inside its border.
        QTest::newRow("window, 4:3")
            << QSize(501, 367) << SlideShape::Standard << QRect(6, 0, 489, 367);
        QTest::newRow("window, 16:9")
            << QSize(501, 367) << SlideShape::Widescreen << QRect(0, 42, 501, 282);
        QTest::newRow("exactly 4:3")
            << QSize(400, 300) << SlideShape::Standard << QRect(0, 0, 400, 300);
        QTest::newRow("exactly 16:9")
            << QSize(640, 360) << SlideShape::Widescreen << QRect(0, 0, 640, 360);
        QTest::newRow("tall, 4:3")
            << QSize(300, 900) << SlideShape::Standard << QRect(0, 337, 300, 225);
        QTest::newRow("wide, 16:9")
            << QSize(1000, 100) << SlideShape::Widescreen << QRect(411, 0, 178, 100);
        QTest::newRow("one pixel") << QSize(1, 1) << SlideShape::Standard << QRect(0, 0, 1, 1);
        QTest::newRow("no room") << QSize(0, 367) << SlideShape::Standard << QRect();
    }

    void slideInTheViewport()
    {
        QFETCH(QSize, viewport);
        QFETCH(SlideShape, shape);
        QFETCH(QRect, slide);
        const QRect got = wholeSlideRect(viewport, shape);
        QCOMPARE(got, slide);
        if (!slide.isEmpty())
            QVERIFY(QRect(QPoint(0, 0), viewport).contains(got));
    }

    void framesOnTheSlide()
    {
        const QRect slide(10, 20, 1000, 500);
        QCOMPARE(frameOnSlide(kTitleFrame, slide), QRectF(60, 40, 900, 83.5));
        QCOMPARE(frameOnSlide(kSubtitleFrame, slide), QRectF(160, 303.5, 700, 127.5));
    }

    // The text in its colour inside its area only, the panel over its rectangle in its
    // colour at its opacity, in both shapes.
    void sampleTextAndPanels_data()
    {
        QTest::addColumn<SlideShape>("shape");
        QTest::newRow("4:3") << SlideShape::Standard;
        QTest::newRow("16:9") << SlideShape::Widescreen;
    }

    void sampleTextAndPanels()
    {
        QFETCH(SlideShape, shape);
        WholeSlideView view;
        view.resize(501, 367);
        QImage white(slidePixels(shape), QImage::Format_RGB32);
        white.fill(Qt::white);
        view.showSlide(white, shape);
        SampleText title;
        title.area = QRectF(0.1, 0.1, 0.8, 0.3);
        title.text = QStringLiteral("Click to add title");
        title.points = 44;
        title.centredVertically = true;
        title.colour = QColor(255, 0, 0);
        SampleText subtitle;
        subtitle.area = QRectF(0.2, 0.6, 0.6, 0.3);
        subtitle.text = QStringLiteral("Click to add subtitle");
        subtitle.points = 24;
        subtitle.colour = QColor(0, 0, 255);
        subtitle.panel = QRectF(0.2, 0.6, 0.6, 0.3);
        subtitle.panelColour = QColor(0, 0, 0, 128);
        subtitle.panelCornerRadius = 0.1;
        view.showSampleText({title, subtitle});

        const QImage drawn = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect slide = view.slideRect();
        const auto on = [&](const QRectF& share) {
            return QRectF(slide.x() + share.x() * slide.width(),
                          slide.y() + share.y() * slide.height(), share.width() * slide.width(),
                          share.height() * slide.height())
                .toAlignedRect();
        };
        int redInside = 0, redOutside = 0;
        const QRect titleArea = on(title.area).adjusted(-1, -1, 1, 1);
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    ++(titleArea.contains(x, y) ? redInside : redOutside);
            }
        }
        QVERIFY(redInside > 100);
        QCOMPARE(redOutside, 0);

        // Half-black over white, away from the text and the rounded corners.
        const QRect panel = on(subtitle.panel);
        const QColor grey = drawn.pixelColor(panel.center().x(), panel.bottom() - 4);
        QVERIFY2(qAbs(grey.red() - 127) <= 2 && grey.red() == grey.blue(), qPrintable(grey.name()));
        QCOMPARE(drawn.pixelColor(panel.topLeft()), QColor(Qt::white)); // a round corner
        int blue = 0;
        for (int y = panel.top(); y <= panel.bottom(); ++y)
            for (int x = panel.left(); x <= panel.right(); ++x)
                blue += drawn.pixelColor(x, y).blue() > 150 && drawn.pixelColor(x, y).red() < 60;
        QVERIFY(blue > 50);
    }
};

QTEST_MAIN(WholeSlideViewTest)
#include "tst_wholeslideview.moc"
