// The preview's whole-slide view: where the slide lies in viewports of every shape, where
// the placeholders' frames lie on it, and the sample text and panels drawn on the slide.

#include "preview/WholeSlideView.h"

#include <QApplication>
#include <QSignalSpy>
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

    // The part of a larger picture moved by some pixels stays the same size, inside it.
    void slidesPartMovesInsideThePicture_data()
    {
        QTest::addColumn<QRect>("crop");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QRect>("moved");
        const QRect centred(200, 0, 1200, 900); // of 1600 x 900
        QTest::newRow("left") << centred << QPoint(-50, 0) << QRect(150, 0, 1200, 900);
        QTest::newRow("to the left edge") << centred << QPoint(-200, 0) << QRect(0, 0, 1200, 900);
        QTest::newRow("beyond the left edge")
            << centred << QPoint(-900, 0) << QRect(0, 0, 1200, 900);
        QTest::newRow("beyond the right edge")
            << centred << QPoint(5000, 0) << QRect(400, 0, 1200, 900);
        QTest::newRow("up and down do nothing") << centred << QPoint(0, 70) << centred;
        QTest::newRow("diagonally") << centred << QPoint(30, -30) << QRect(230, 0, 1200, 900);
    }

    void slidesPartMovesInsideThePicture()
    {
        QFETCH(QRect, crop);
        QFETCH(QPoint, by);
        QFETCH(QRect, moved);
        QImage whole(1600, 900, QImage::Format_RGB32);
        QCOMPARE((SlideFraming{whole, crop}.moved(by)), moved);
    }

    // Dragged on the title slide, the picture follows the pointer, the rest of it showing
    // faintly around the slide, and where it is let go is the part chosen; a press beside
    // the slide, or on a picture that is all shown, moves nothing.
    void draggingChoosesTheSlidesPart()
    {
        WholeSlideView view;
        view.resize(501, 367);
        // Each column of the picture in its own colour: red for x, 0 to 1599 over two channels.
        QImage whole(1600, 900, QImage::Format_RGB32);
        for (int x = 0; x < whole.width(); ++x) {
            for (int y = 0; y < whole.height(); ++y)
                whole.setPixel(x, y, qRgb(x % 256, x / 256 * 30, 90));
        }
        const QRect centred(200, 0, 1200, 900);
        view.showSlide(whole.copy(centred), SlideShape::Standard);
        view.setFraming(SlideFraming{whole, centred});
        QSignalSpy chosen(&view, &WholeSlideView::cropChosen);
        const QRect slide = view.slideRect();
        const double scale = slide.width() / 1200.0;

        // Beside the slide: nothing.
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(2, slide.center().y()));
        QTest::mouseMove(&view, QPoint(200, slide.center().y()));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(200, slide.center().y()));
        QCOMPARE(chosen.size(), 0);

        // 40 view pixels to the right: the part moves 40 / scale picture pixels left.
        const QPoint start = slide.center();
        QTest::mousePress(&view, Qt::LeftButton, {}, start);
        QTest::mouseMove(&view, start + QPoint(40, 0));
        const int left = 200 - int(std::lround(40 / scale));
        QCOMPARE(view.framing()->crop, QRect(left, 0, 1200, 900));
        // The picture beyond the slide shows, faint over the grey.
        const QImage drawn = view.grab().toImage();
        const QColor surround(0xd9, 0xdc, 0xe0);
        QVERIFY(drawn.pixelColor(slide.left() - 2, slide.center().y()) != surround);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, start + QPoint(40, 0));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toRect(), QRect(left, 0, 1200, 900));
        QCOMPARE(view.grab().toImage().pixelColor(slide.left() - 2, slide.center().y()), surround);

        // Far to the left: no further than the picture's right edge.
        view.setFraming(SlideFraming{whole, centred});
        QTest::mousePress(&view, Qt::LeftButton, {}, start);
        QTest::mouseMove(&view, start - QPoint(400, 0));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, start - QPoint(400, 0));
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen.last().first().toRect(), QRect(400, 0, 1200, 900));

        // A picture the slide shows all of has nothing to drag.
        view.setFraming(SlideFraming{whole.copy(centred), QRect(0, 0, 1200, 900)});
        QVERIFY(!view.framing());
        QTest::mousePress(&view, Qt::LeftButton, {}, start);
        QTest::mouseMove(&view, start + QPoint(40, 0));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, start + QPoint(40, 0));
        QCOMPARE(chosen.size(), 2);
    }
};

QTEST_MAIN(WholeSlideViewTest)
#include "tst_wholeslideview.moc"
