// The preview's whole-slide view: where the slide lies in viewports of every shape, and
// where the placeholders' frames lie on it.

#include "preview/WholeSlideView.h"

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
};

QTEST_MAIN(WholeSlideViewTest)
#include "tst_wholeslideview.moc"
