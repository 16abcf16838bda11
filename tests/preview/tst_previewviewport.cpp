// The preview viewport's arithmetic over plain models of its controls: bar set-up for
// each kind of overflow, bar values to offsets, and dragging within the limits.

#include "core/Failure.h"
#include "core/Trap.h"
#include "preview/PreviewViewport.h"
#include "tests/preview/PreviewModels.h"
#include "tests/support/RecordingReporter.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace vellomark;
using namespace vellomark::testing;

namespace {

// The preview as the window wires it: bar changes run the change handlers.
struct Preview
{
    explicit Preview(float viewportWidth = 501, float viewportHeight = 367)
        : picture2(viewportWidth, viewportHeight)
    {
        hScroll1.onChange = [this] {
            viewport.HScroll1_Change();
        };
        vScroll1.onChange = [this] {
            viewport.VScroll1_Change();
        };
    }

    void show(float width, float height)
    {
        picture1.setSize(width, height);
        viewport.SetUpPreviewScroll();
    }

    // A press and a move on the picture, each under a trap of its own as the window arms.
    void Picture1_MouseDown(qint16 button, qint16 shift, float x, float y)
    {
        Trap trap(reporter, QStringLiteral("press"));
        viewport.Picture1_MouseDown(trap, button, shift, x, y);
    }
    void Picture1_MouseMove(qint16 button, qint16 shift, float x, float y)
    {
        Trap trap(reporter, QStringLiteral("move"));
        viewport.Picture1_MouseMove(trap, button, shift, x, y);
    }

    ModelPictureBox picture1;
    ModelViewport picture2;
    ModelScrollBar hScroll1;
    ModelScrollBar vScroll1;
    RecordingReporter reporter;
    PreviewViewport viewport{picture1, picture2, hScroll1, vScroll1};
};

} // namespace

class PreviewViewportTest : public QObject
{
    Q_OBJECT

private slots:
    void toInt16RoundsHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("30.5") << 30.5 << 30;
        QTest::newRow("31.5") << 31.5 << 32;
        QTest::newRow("10.5") << 10.5 << 10;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("0.4999") << 0.4999 << 0;
        QTest::newRow("top of the range") << 32767.4 << 32767;
        QTest::newRow("bottom of the range") << -32768.5 << -32768;
    }

    void toInt16RoundsHalfToEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(int(toInt16(value)), expected);
    }

    void toInt16Overflows()
    {
        for (double value :
             {32767.5, 32768.0, -32769.0, 1e9, std::numeric_limits<double>::quiet_NaN()})
            QVERIFY_THROWS_EXCEPTION(Failure, toInt16(value));
    }

    void setUp_data()
    {
        QTest::addColumn<float>("pictureWidth");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("step");

        // Overflow = picture width - 501.
        QTest::newRow("overflow 1") << 502.0f << true << 1 << 1;
        QTest::newRow("overflow 100: fine") << 601.0f << true << 100 << 1;
        QTest::newRow("overflow 101: coarse") << 602.0f << true << 10 << 10;
        QTest::newRow("overflow 105") << 606.0f << true << 10 << 10;
        QTest::newRow("overflow 305") << 806.0f << true << 30 << 10;
        QTest::newRow("overflow 315") << 816.0f << true << 32 << 10;
        QTest::newRow("1280 wide") << 1280.0f << true << 78 << 10;
    }

    void setUp()
    {
        QFETCH(float, pictureWidth);
        QFETCH(bool, enabled);
        QFETCH(int, max);
        QFETCH(int, step);
        Preview p;
        p.show(pictureWidth, 300);
        QCOMPARE(p.hScroll1.isEnabled(), enabled);
        QCOMPARE(int(p.hScroll1.max()), max);
        QCOMPARE(int(p.viewport.state().HScrollStep), step);
        QCOMPARE(int(p.hScroll1.value()), 0);
        QCOMPARE(p.picture1.left(), 0.0f);
    }

    void eightHundredBySixHundred()
    {
        Preview p(500, 360);
        p.show(800, 600);
        QVERIFY(p.hScroll1.isEnabled());
        QVERIFY(p.vScroll1.isEnabled());
        QCOMPARE(int(p.hScroll1.max()), 30);
        QCOMPARE(int(p.vScroll1.max()), 24);
        QCOMPARE(int(p.viewport.state().HScrollStep), 10);
        QCOMPARE(int(p.viewport.state().VScrollStep), 10);
        QCOMPARE(int(p.hScroll1.value()), 0);
        QCOMPARE(int(p.vScroll1.value()), 0);
        QCOMPARE(p.picture1.left(), 0.0f);
        QCOMPARE(p.picture1.top(), 0.0f);
    }

    // A picture that fits disables its bar, which keeps its maximum and value.
    void fittingPictureKeepsTheBarsSettings()
    {
        Preview p;
        p.show(1000, 600);
        p.hScroll1.setValue(20);
        QCOMPARE(p.picture1.left(), -200.0f);
        p.show(501, 367);
        QVERIFY(!p.hScroll1.isEnabled());
        QVERIFY(!p.vScroll1.isEnabled());
        QCOMPARE(int(p.viewport.state().HScrollStep), 0);
        QCOMPARE(int(p.hScroll1.max()), 50);
        QCOMPARE(int(p.hScroll1.value()), 20);
        QCOMPARE(p.picture1.left(), 0.0f);
    }

    void barValuesToOffsets()
    {
        Preview p;
        p.show(1000, 420); // horizontal coarse, vertical overflow 53: fine
        p.hScroll1.setValue(37);
        QCOMPARE(p.picture1.left(), -370.0f);
        p.vScroll1.setValue(5);
        QCOMPARE(p.picture1.top(), -5.0f);
    }

    // Setting a smaller maximum moves the value; the change it reports runs with the step
    // still in force, and the set-up still ends at the origin.
    void changeReportedWhileTheMaximumIsSet()
    {
        Preview p;
        p.show(602, 367); // coarse, max 10
        p.hScroll1.setValue(10);
        QCOMPARE(p.picture1.left(), -100.0f);
        QList<float> leftsSeen;
        p.hScroll1.onChange = [&] {
            p.viewport.HScroll1_Change();
            leftsSeen << p.picture1.left();
        };
        p.show(506, 367); // fine, max 5: the value drops from 10 to 5 under step 10
        QCOMPARE(leftsSeen, (QList<float>{-50.0f, -0.0f}));
        QCOMPARE(p.picture1.left(), 0.0f);
        QCOMPARE(int(p.hScroll1.value()), 0);
        QCOMPARE(int(p.viewport.state().HScrollStep), 1);
    }

    void productOverflowFailsInTheHandler()
    {
        Preview p;
        p.show(40000, 300); // overflow 39499: max 3950, step 10
        p.hScroll1.onChange = nullptr;
        p.hScroll1.setValue(3300);
        QVERIFY_THROWS_EXCEPTION(Failure, p.viewport.HScroll1_Change());
    }

    void setUpOverflowIsRaised()
    {
        Preview p;
        p.picture1.setSize(501 + 40000, 100); // overflow 40000 / 10 fits, 400000 would not
        p.viewport.SetUpPreviewScroll();
        p.picture1.setSize(501 + 400000, 100);
        QVERIFY_THROWS_EXCEPTION(Failure, p.viewport.SetUpPreviewScroll());
    }

    // The drag's arithmetic on one axis: where the pointer takes the picture, then kept
    // between the far edge (viewport minus picture) and 0.
    void dragArithmetic_data()
    {
        QTest::addColumn<float>("offset");
        QTest::addColumn<float>("grab");
        QTest::addColumn<float>("pointer");
        QTest::addColumn<float>("farEdge");
        QTest::addColumn<float>("expected");

        QTest::newRow("inside the limits") << -200.0f << 300.0f << 250.0f << -499.0f << -250.0f;
        QTest::newRow("past the near edge") << -20.0f << 100.0f << 300.0f << -499.0f << 0.0f;
        QTest::newRow("past the far edge") << -400.0f << 100.0f << -300.0f << -499.0f << -499.0f;
        QTest::newRow("exactly at the far edge") << -499.0f << 10.0f << 10.0f << -499.0f << -499.0f;
        QTest::newRow("exactly at the near edge") << 0.0f << 10.0f << 10.0f << -499.0f << 0.0f;
        QTest::newRow("small picture, dragged left") << 0.0f << 50.0f << 40.0f << 345.0f << 345.0f;
        QTest::newRow("small picture, dragged right") << 0.0f << 50.0f << 60.0f << 345.0f << 0.0f;
        QTest::newRow("as large as the viewport") << 0.0f << 50.0f << 10.0f << 0.0f << 0.0f;
        QTest::newRow("fractions") << -10.5f << 12.25f << 2.0f << -100.0f << -20.75f;
    }

    void dragArithmetic()
    {
        QFETCH(float, offset);
        QFETCH(float, grab);
        QFETCH(float, pointer);
        QFETCH(float, farEdge);
        QFETCH(float, expected);
        QCOMPARE(clampedOffset(draggedOffset(offset, grab, pointer), farEdge), expected);
    }

    void barOffsets_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("value");
        QTest::addColumn<float>("expected");
        QTest::newRow("fits") << 0 << 12 << 0.0f;
        QTest::newRow("fine") << 1 << 5 << -5.0f;
        QTest::newRow("coarse") << 10 << 37 << -370.0f;
        QTest::newRow("largest product") << 10 << 3276 << -32760.0f;
    }

    void barOffsets()
    {
        QFETCH(int, step);
        QFETCH(int, value);
        QFETCH(float, expected);
        QCOMPARE(barOffset(qint16(step), qint16(value)), expected);
        QVERIFY_THROWS_EXCEPTION(Failure, barOffset(10, 3277));
    }

    void drag_data()
    {
        QTest::addColumn<float>("startLeft");
        QTest::addColumn<float>("pressX");
        QTest::addColumn<float>("moveX");
        QTest::addColumn<float>("expectedLeft");

        // Picture 1000 wide in a 501 wide viewport: offsets from -499 to 0.
        QTest::newRow("follows the pointer") << -200.0f << 300.0f << 250.0f << -250.0f;
        QTest::newRow("stops at the left edge") << -20.0f << 100.0f << 300.0f << 0.0f;
        QTest::newRow("stops at the right edge") << -400.0f << 100.0f << -300.0f << -499.0f;
        QTest::newRow("exactly at the far edge") << -499.0f << 10.0f << 10.0f << -499.0f;
    }

    void drag()
    {
        QFETCH(float, startLeft);
        QFETCH(float, pressX);
        QFETCH(float, moveX);
        QFETCH(float, expectedLeft);
        Preview p;
        p.show(1000, 800);
        p.picture1.move(startLeft, -100);
        p.Picture1_MouseDown(kLeftButton, 0, pressX, 50);
        p.Picture1_MouseMove(kLeftButton, 0, moveX, 50);
        QCOMPARE(p.picture1.left(), expectedLeft);
        QCOMPARE(p.picture1.top(), -100.0f);
        QVERIFY(p.reporter.reports.isEmpty());
    }

    void dragVertically()
    {
        Preview p;
        p.show(1000, 800); // offsets from -433 to 0
        p.Picture1_MouseDown(kLeftButton, 0, 10, 10);
        p.Picture1_MouseMove(kLeftButton, 0, 10, -1000);
        QCOMPARE(p.picture1.top(), -433.0f);
        p.Picture1_MouseMove(kLeftButton, 0, 10, 5000);
        QCOMPARE(p.picture1.top(), 0.0f);
    }

    void anyButtonDragsAndNoButtonDoesNot()
    {
        for (qint16 button :
             {kLeftButton, kRightButton, kMiddleButton, qint16(kLeftButton | kRightButton)}) {
            Preview p;
            p.show(1000, 800);
            p.Picture1_MouseDown(button, 0, 100, 100);
            p.Picture1_MouseMove(button, 0, 60, 70);
            QCOMPARE(p.picture1.left(), -40.0f);
            QCOMPARE(p.picture1.top(), -30.0f);
        }
        Preview p;
        p.show(1000, 800);
        p.Picture1_MouseDown(kLeftButton, 0, 100, 100);
        p.Picture1_MouseMove(0, 0, 60, 70);
        QCOMPARE(p.picture1.left(), 0.0f);
        QCOMPARE(p.picture1.moves, 0);
    }

    // After a drag the bars show where the picture is without moving it again, so the next
    // arrow click moves it on from there, one bar unit.
    void barsFollowADrag_data()
    {
        QTest::addColumn<float>("pressX");
        QTest::addColumn<float>("moveX");
        QTest::addColumn<float>("left");  // where the drag leaves the picture
        QTest::addColumn<int>("value");   // what the bar then shows
        QTest::addColumn<float>("after"); // after one click on the bar's right arrow
        // Picture 1000 wide in 501: ten pixels a unit.
        QTest::newRow("to -300") << 400.0f << 100.0f << -300.0f << 30 << -310.0f;
        QTest::newRow("between units") << 200.0f << 87.0f << -113.0f << 11 << -120.0f;
        QTest::newRow("nearest unit") << 200.0f << 64.0f << -136.0f << 14 << -150.0f;
        QTest::newRow("to the far edge") << 600.0f << 0.0f << -499.0f << 50 << -499.0f;
    }

    void barsFollowADrag()
    {
        QFETCH(float, pressX);
        QFETCH(float, moveX);
        QFETCH(float, left);
        QFETCH(int, value);
        QFETCH(float, after);
        Preview p;
        p.show(1000, 800);
        const int changesBefore = p.hScroll1.changes;
        p.Picture1_MouseDown(kLeftButton, 0, pressX, 10);
        p.Picture1_MouseMove(kLeftButton, 0, moveX, 10);
        QCOMPARE(p.picture1.left(), left);
        QCOMPARE(int(p.hScroll1.value()), value);
        QCOMPARE(p.hScroll1.changes, changesBefore); // shown, not reported: nothing moved again
        p.hScroll1.setValue(qint16(p.hScroll1.value() + 1));
        QCOMPARE(p.picture1.left(), after == -499.0f ? left : after);
    }

    // The thumb stands for what the viewport shows: its page is the viewport in bar units.
    void pageStepIsTheViewport()
    {
        Preview p;
        p.show(1000, 420); // horizontal coarse, vertical fine
        QCOMPARE(int(p.hScroll1.pageStep), 50);
        QCOMPARE(int(p.vScroll1.pageStep), 367);
    }

    void coarseStepEndsNearTheOverflow()
    {
        Preview short5;
        short5.show(501 + 305, 300);
        short5.hScroll1.setValue(short5.hScroll1.max());
        QCOMPARE(short5.picture1.left(), -300.0f);

        Preview beyond5;
        beyond5.show(501 + 315, 300);
        beyond5.hScroll1.setValue(beyond5.hScroll1.max());
        QCOMPARE(beyond5.picture1.left(), -320.0f);
        beyond5.Picture1_MouseDown(kLeftButton, 0, 0, 0);
        beyond5.Picture1_MouseMove(kLeftButton, 0, -1000, 0);
        QCOMPARE(beyond5.picture1.left(), -315.0f);
    }

    // A box smaller than the viewport lies against the far edge when dragged left.
    void smallBoxDrag()
    {
        Preview p;
        p.show(156, 229);
        QVERIFY(!p.hScroll1.isEnabled());
        p.Picture1_MouseDown(kLeftButton, 0, 50, 50);
        p.Picture1_MouseMove(kLeftButton, 0, 40, 50);
        QCOMPARE(p.picture1.left(), 501.0f - 156.0f);
        p.Picture1_MouseMove(kLeftButton, 0, 60, 50);
        QCOMPARE(p.picture1.left(), 0.0f);

        Preview same;
        same.show(501, 367);
        same.Picture1_MouseDown(kLeftButton, 0, 50, 50);
        same.Picture1_MouseMove(kLeftButton, 0, 10, 10);
        QCOMPARE(same.picture1.left(), 0.0f);
        QCOMPARE(same.picture1.top(), 0.0f);
    }

    void setUpResetsAfterScrollingAndDragging()
    {
        Preview p;
        p.show(1024, 768);
        p.hScroll1.setValue(20);
        p.vScroll1.setValue(15);
        p.Picture1_MouseDown(kLeftButton, 0, 100, 100);
        p.Picture1_MouseMove(kLeftButton, 0, 90, 80);
        p.viewport.SetUpPreviewScroll();
        QCOMPARE(p.picture1.left(), 0.0f);
        QCOMPARE(p.picture1.top(), 0.0f);
        QCOMPARE(int(p.hScroll1.value()), 0);
        QCOMPARE(int(p.vScroll1.value()), 0);
    }

    void grabPointIsKeptUntilTheNextPress()
    {
        Preview p;
        p.show(1000, 800);
        p.Picture1_MouseDown(kRightButton, 1, 12.5f, 7.25f);
        QCOMPARE(p.viewport.state().GrabX, 12.5f);
        QCOMPARE(p.viewport.state().GrabY, 7.25f);
        p.Picture1_MouseMove(kRightButton, 0, 20, 20);
        QCOMPARE(p.viewport.state().GrabX, 12.5f);
    }
};

QTEST_APPLESS_MAIN(PreviewViewportTest)
#include "tst_previewviewport.moc"
