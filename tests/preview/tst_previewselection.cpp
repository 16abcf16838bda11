// A row click shows that row's background at the viewport's corner with the bars set up
// anew; the row's position picks the store and the picture.

#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "core/Failure.h"
#include "core/Trap.h"
#include "preview/PreviewSelection.h"
#include "preview/PreviewViewport.h"
#include "tests/preview/PreviewModels.h"
#include "tests/support/RecordingReporter.h"

#include <QTest>

using namespace vellomark;
using namespace vellomark::testing;

namespace {

struct Window
{
    Window(int rows = kBackgroundCount)
        : list(rows)
    {
        hScroll1.onChange = [this] {
            viewport.HScroll1_Change();
        };
        vScroll1.onChange = [this] {
            viewport.VScroll1_Change();
        };
    }

    void click(int row)
    {
        list.selected = row;
        ListView1_ItemClick(list, stores, picture1, viewport);
    }

    void drag(float fromX, float fromY, float toX, float toY)
    {
        Trap trap(reporter, QStringLiteral("drag"));
        viewport.Picture1_MouseDown(trap, kLeftButton, 0, fromX, fromY);
        viewport.Picture1_MouseMove(trap, kLeftButton, 0, toX, toY);
    }

    ModelList list;
    PictureStores stores;
    ModelPictureBox picture1;
    ModelViewport picture2{501, 367};
    ModelScrollBar hScroll1;
    ModelScrollBar vScroll1;
    RecordingReporter reporter;
    PreviewViewport viewport{picture1, picture2, hScroll1, vScroll1};
};

} // namespace

class PreviewSelectionTest : public QObject
{
    Q_OBJECT

private slots:
    void positionPicksStoreAndPicture_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("store");
        QTest::addColumn<int>("index");
        QTest::newRow("row 1") << 1 << 1 << 1;
        QTest::newRow("row 19") << 19 << 1 << 19;
        QTest::newRow("row 20") << 20 << 2 << 1;
        QTest::newRow("row 25") << 25 << 2 << 6;
        QTest::newRow("row 38") << 38 << 2 << 19;
        QTest::newRow("row 39") << 39 << 3 << 1;
        QTest::newRow("beyond the catalogue") << 45 << 3 << 1;
    }

    void positionPicksStoreAndPicture()
    {
        QFETCH(int, position);
        QFETCH(int, store);
        QFETCH(int, index);
        const StorePick pick = pickPicture(position);
        QCOMPARE(pick.store, store);
        QCOMPARE(pick.index, index);
        if (position <= kBackgroundCount) {
            const BackgroundEntry& entry = backgroundCatalogue()[position - 1];
            QCOMPARE(entry.store, store);
            QCOMPARE(entry.storeIndex, index);
        }
    }

    void clickShowsThePictureAtItsSize_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1") << 1 << QSize(720, 540);
        QTest::newRow("13") << 13 << QSize(1024, 819);
        QTest::newRow("15") << 15 << QSize(1280, 1024);
        QTest::newRow("20") << 20 << QSize(799, 598);
        QTest::newRow("39") << 39 << QSize(800, 600);
    }

    void clickShowsThePictureAtItsSize()
    {
        QFETCH(int, row);
        QFETCH(QSize, size);
        Window w;
        w.click(row);
        const StorePick pick = pickPicture(row);
        QCOMPARE(w.picture1.picture(), w.stores.store(pick.store).picture(pick.index));
        QCOMPARE(QSize(int(w.picture1.width()), int(w.picture1.height())), size);
        QVERIFY(w.hScroll1.isEnabled());
    }

    void clickOnTheShownRowResetsTheView()
    {
        Window w;
        w.click(15);
        w.hScroll1.setValue(40);
        w.vScroll1.setValue(20);
        w.drag(100, 100, 90, 95);
        QVERIFY(w.picture1.left() != 0.0f);
        w.click(15);
        QCOMPARE(w.picture1.left(), 0.0f);
        QCOMPARE(w.picture1.top(), 0.0f);
        QCOMPARE(int(w.hScroll1.value()), 0);
        QCOMPARE(int(w.vScroll1.value()), 0);
    }

    void emptyListChangesNothing()
    {
        Window w(0);
        ListView1_ItemClick(w.list, w.stores, w.picture1, w.viewport);
        QVERIFY(w.picture1.picture().isNull());
        QCOMPARE(w.hScroll1.changes, 0);
    }

    void noSelectedRowFails()
    {
        Window w;
        QVERIFY_THROWS_EXCEPTION(Failure,
                                 ListView1_ItemClick(w.list, w.stores, w.picture1, w.viewport));
    }
};

QTEST_MAIN(PreviewSelectionTest)
#include "tst_previewselection.moc"
