// Two instances of the program creating templates at the same moment, round after
// round: both share the documents folder and the temporary folder. Every click gives a
// template of its own, whole and readable; none is lost or overwritten, and neither the
// engine's hidden files nor the builder's pictures stay behind.

#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "picture/PictureFit.h"
#include "preview/PreviewSelection.h"
#include "tests/robustness/RobustnessSupport.h"
#include "tests/support/HelperProgram.h"
#include "tests/template/builtin/BuiltinTestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <set>

using namespace vellomark;
using namespace vellomark::testing;
using namespace vellomark::robustness;

class ConcurrentInstancesTest : public QObject
{
    Q_OBJECT

private slots:
    void twoInstancesAtOnce();
};

void ConcurrentInstancesTest::twoInstancesAtOnce()
{
    constexpr int rounds = 6;
    constexpr int clicksEach = 3;
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString documents = scratch.filePath(QStringLiteral("Documents/Vellomark"));
    const QString temp = scratch.filePath(QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(temp));

    PictureStores stores;
    // As the 4:3 slides show it: the 5:4 pictures cropped around their centres.
    auto backgroundPicture = [&](int number) {
        const StorePick pick = pickPicture(number);
        return picture::cropToProportions(stores.store(pick.store).picture(pick.index),
                                          slidePixels(SlideShape::Standard))
            .convertToFormat(QImage::Format_RGB32);
    };

    std::set<QString> all;
    QMap<QString, int> backgroundOf; // the background each template must show
    for (int round = 0; round < rounds; ++round) {
        // Both wait for the same signal, so that their clicks meet.
        const QString gate = scratch.filePath(QStringLiteral("go-%1").arg(round));
        // Each instance a background of its own at any moment, so that a picture taken
        // from the other instance shows in the template; both race for the same names.
        auto firstBackground = [round](int instance) {
            return round * 5 + 1 + instance;
        };
        std::vector<std::unique_ptr<QProcess>> instances;
        for (int instance = 0; instance < 2; ++instance) {
            instances.push_back(startHelper(
                QStringLiteral(BUILDER_DRIVER),
                {QStringLiteral("--documents"), documents, QStringLiteral("--temp"), temp,
                 QStringLiteral("--runs"), QString::number(clicksEach),
                 QStringLiteral("--first-background"), QString::number(firstBackground(instance)),
                 QStringLiteral("--wait-for"), gate}));
        }
        for (const auto& process : instances)
            QVERIFY(process->waitForStarted());
        QVERIFY(writeFile(gate, "go"));

        for (int instance = 0; instance < 2; ++instance) {
            const HelperRun run = finishHelper(*instances[size_t(instance)]);
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.reports, QStringList());
            QCOMPARE(run.failures, QStringList());
            QCOMPARE(run.written.size(), clicksEach);
            for (int click = 0; click < clicksEach; ++click) {
                const QString file = run.written[click];
                QVERIFY2(all.insert(file).second, qPrintable(u"written twice: " + file));
                backgroundOf.insert(file,
                                    (firstBackground(instance) - 1 + click) % kBackgroundCount + 1);
            }
        }
    }

    // Every template announced is there, whole, with its own click's picture (not the
    // other instance's), and nothing else is.
    QCOMPARE(int(all.size()), rounds * 2 * clicksEach);
    const QStringList present =
        QDir(documents).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(present.size(), int(all.size()));
    for (const QString& file : all) {
        QString error;
        const auto entries = builtin::test::readZip(readFile(file), &error);
        QVERIFY2(error.isEmpty(), qPrintable(file + u": " + error));
        QCOMPARE(entries.size(), size_t(21));
        QVERIFY2(builtin::test::masterPicture(entries) ==
                     backgroundPicture(backgroundOf.value(file)),
                 qPrintable(file));
    }
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_GUILESS_MAIN(ConcurrentInstancesTest)
#include "tst_concurrentinstances.moc"
