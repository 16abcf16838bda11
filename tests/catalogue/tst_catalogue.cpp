// The background list and the three picture stores, with the pictures as the program
// embeds them.

#include "app/BackgroundList.h"
#include "app/ProcedureIdentity.h"
#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "core/Failure.h"
#include "core/Trap.h"
#include "tests/support/ContrastRule.h"
#include "tests/support/RecordingReporter.h"

#include <QFile>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

using namespace vellomark;
using namespace vellomark::testing;

namespace {

// The coding of a JPEG file: progressive or not, and its number of components.
struct Coding
{
    bool progressive = false;
    int components = 0;
};

Coding jpegCoding(const QByteArray& bytes)
{
    qsizetype at = 2;
    while (at + 10 <= bytes.size() && uchar(bytes[at]) == 0xFF) {
        const uchar marker = uchar(bytes[at + 1]);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)
            return {marker == 0xC2, uchar(bytes[at + 9])};
        at += 2 + ((uchar(bytes[at + 2]) << 8) | uchar(bytes[at + 3]));
    }
    return {};
}

} // namespace

class CatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void listHasOneColumnAndThirtyNineRows()
    {
        QTreeWidget list;
        list.setColumnCount(0);
        PictureStores stores;
        RecordingReporter reporter;
        Trap trap(reporter, QString::fromUtf16(procedure::FormLoad));
        FillBackgroundList(trap, list, stores);

        QVERIFY(reporter.reports.isEmpty());
        QCOMPARE(list.columnCount(), 1);
        QCOMPARE(list.headerItem()->text(0), QStringLiteral("Background Template"));
        QCOMPARE(list.columnWidth(0), 467); // 7000 twips
        QCOMPARE(list.topLevelItemCount(), 39);
        for (int row = 0; row < 39; ++row) {
            const BackgroundEntry& entry = backgroundCatalogue()[row];
            QCOMPARE(list.topLevelItem(row)->text(0), u"Background " + QString::number(row + 1) +
                                                          u" - " + QString::fromUtf16(entry.name));
        }
    }

    void rowTexts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << QStringLiteral("Background 1 - Azure Burst");
        QTest::newRow("9") << 9 << QStringLiteral("Background 9 - Lime Wave");
        QTest::newRow("10") << 10 << QStringLiteral("Background 10 - Industry");
        QTest::newRow("14") << 14 << QStringLiteral("Background 14 - How To Survive");
        QTest::newRow("15") << 15 << QStringLiteral("Background 15 - Shade Of Rainbow");
        QTest::newRow("19") << 19 << QStringLiteral("Background 19 - Blue Stars");
        QTest::newRow("20") << 20 << QStringLiteral("Background 20 - Coffee Memo");
        QTest::newRow("21") << 21 << QStringLiteral("Background 21 - A Lucky Chance");
        QTest::newRow("34") << 34 << QStringLiteral("Background 34 - Sea Sky");
        QTest::newRow("38") << 38 << QStringLiteral("Background 38 - Lucky Note");
        QTest::newRow("39") << 39 << QStringLiteral("Background 39 - Green Seal");
    }

    void rowTexts()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        const BackgroundEntry& entry = backgroundCatalogue()[row - 1];
        QCOMPARE(int(entry.number), row);
        QCOMPARE(backgroundRowText(entry.number, QString::fromUtf16(entry.name)), text);
    }

    void storeCountsAndBounds()
    {
        PictureStores stores;
        QCOMPARE(stores.imageList1.count(), 19);
        QCOMPARE(stores.imageList2.count(), 19);
        QCOMPARE(stores.imageList3.count(), 1);
        QVERIFY_THROWS_EXCEPTION(Failure, stores.imageList1.picture(0));
        QVERIFY_THROWS_EXCEPTION(Failure, stores.imageList1.picture(20));
        QVERIFY_THROWS_EXCEPTION(Failure, stores.imageList3.picture(2));
        try {
            stores.imageList2.picture(-1);
        } catch (const Failure& failure) {
            QCOMPARE(failure.description(),
                     QStringLiteral(
                         "ImageList2 has no picture at position -1: it holds pictures 1 to 19"));
        }
        // Asked twice, a store hands out the same picture.
        QCOMPARE(stores.imageList2.picture(6), stores.imageList2.picture(6));
    }

    void embeddedPictures_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<SlideShape>("shape");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<int>("components");

        for (const BackgroundEntry& entry : backgroundCatalogue()) {
            const int n = entry.number;
            QSize size = n <= 17 ? QSize(1024, 768) : QSize(800, 600);
            if (n == 1)
                size = {720, 540};
            if (n == 2)
                size = {640, 480};
            if (n == 13)
                size = {1024, 819};
            if (n == 15)
                size = {1280, 1024};
            if (n == 20)
                size = {799, 598};
            const QByteArray name = QString::fromUtf16(entry.name).toUtf8();
            QTest::addRow("%d %s", n, name.constData())
                << n << SlideShape::Standard << size << (n == 4 || n == 15) << (n == 36 ? 1 : 3);
            QTest::addRow("%d %s, 16:9", n, name.constData())
                << n << SlideShape::Widescreen << QSize(1280, 720) << false << (n == 36 ? 1 : 3);
        }
    }

    // Each picture as embedded: the committed file byte for byte, its size and coding,
    // and black text readable wherever slide text sits.
    void embeddedPictures()
    {
        QFETCH(int, number);
        QFETCH(SlideShape, shape);
        QFETCH(QSize, size);
        QFETCH(bool, progressive);
        QFETCH(int, components);

        const BackgroundEntry& entry = backgroundCatalogue()[number - 1];
        const QByteArray embedded = PictureLibrary::fileBytes(number, shape);
        QFile committed((shape == SlideShape::Widescreen
                             ? QStringLiteral(VELLOMARK_WIDE_BACKGROUNDS_DIR "/")
                             : QStringLiteral(VELLOMARK_BACKGROUNDS_DIR "/")) +
                        backgroundResourcePath(entry, shape).section(u'/', -1));
        QVERIFY(committed.open(QIODevice::ReadOnly));
        QVERIFY(embedded == committed.readAll());

        const Coding coding = jpegCoding(embedded);
        QCOMPARE(coding.progressive, progressive);
        QCOMPARE(coding.components, components);
        QCOMPARE(PictureLibrary::isProgressive(number, shape), progressive);

        PictureStores stores;
        const QImage picture = stores.store(entry.store).picture(entry.storeIndex, shape);
        QCOMPARE(picture.size(), size);
        if (components == 1)
            QVERIFY(picture.isGrayscale());

        const contrast::Result result = contrast::measure(picture);
        QVERIFY(result.blocksMeasured > 0);
        QVERIFY2(result.passes(), qPrintable(QStringLiteral("block at %1,%2 gives %3:1")
                                                 .arg(result.worstBlock.x())
                                                 .arg(result.worstBlock.y())
                                                 .arg(result.worstRatio())));
    }

    void prefetchedPicturesAreTheSame()
    {
        PictureLibrary library;
        library.prefetch({4, 15, 36});
        const QImage progressive = library.picture(15);
        PictureLibrary fresh;
        QCOMPARE(progressive, fresh.picture(15));
        QCOMPARE(library.picture(36), fresh.picture(36));
    }

    // A background's two renditions are two pictures, each decoded and forgotten on its own.
    void renditionsAreHeldApart()
    {
        PictureLibrary library;
        const QImage standard = library.picture(8);
        const QImage wide = library.picture(8, SlideShape::Widescreen);
        QCOMPARE(standard.size(), QSize(1024, 768));
        QCOMPARE(wide.size(), QSize(1280, 720));
        library.forget(8, SlideShape::Widescreen);
        QCOMPARE(library.cachedBytes(), std::size_t(standard.sizeInBytes()));
        QCOMPARE(library.picture(8, SlideShape::Widescreen), wide);
    }

    // Only recent pictures stay decoded: looking at all 39 keeps the cache to its budget.
    void cacheKeepsToItsBudget()
    {
        const std::size_t budget = 8u * 1024 * 1024;
        PictureLibrary library(budget);
        qsizetype handedOut = 0;
        for (int number = 1; number <= kBackgroundCount; ++number) {
            const QImage picture = library.picture(number);
            handedOut += picture.sizeInBytes();
            QVERIFY(library.cachedBytes() <= budget + std::size_t(picture.sizeInBytes()));
        }
        QVERIFY(handedOut > 60 * 1024 * 1024);
        QCOMPARE(library.picture(39).size(), QSize(800, 600)); // the most recent is still there
    }

    // A forgotten picture takes no memory of the library's and decodes again when asked
    // for.
    void forgottenPictureIsDecodedAgain()
    {
        PictureLibrary library;
        const QImage first = library.picture(39);
        QCOMPARE(library.cachedBytes(), std::size_t(first.sizeInBytes()));
        library.forget(39);
        QCOMPARE(library.cachedBytes(), std::size_t(0));
        const QImage again = library.picture(39);
        QCOMPARE(again, first);
        QVERIFY(again.constBits() != first.constBits());
    }
};

QTEST_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
