// The failure report's text and the trap's rules for going on after a failure.

#include "app/ProcedureIdentity.h"
#include "core/Failure.h"
#include "core/ProcedureError.h"
#include "core/Trap.h"
#include "tests/support/RecordingReporter.h"
#include "tests/support/StandardErrorCapture.h"

#include <QTest>

using namespace vellomark;
using vellomark::testing::RecordingReporter;

class ProcedureErrorTest : public QObject
{
    Q_OBJECT

private slots:
    void reportText_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("description");
        QTest::addColumn<qint32>("line");
        QTest::addColumn<QString>("expected");

        const QString load = QString::fromUtf16(procedure::FormLoad);
        QTest::newRow("start-up line 130")
            << load << QStringLiteral("File not found") << 130
            << QStringLiteral(
                   "File not found\r\nin Quillary2021/08/31.Form1.Form_Load at line 130"
                   "\r\rPlease email screenshot of this message to support@vellomark.app");
        QTest::newRow("empty description begins with the line break")
            << QString::fromUtf16(procedure::PushButton1Click) << QString() << 104
            << QStringLiteral(
                   "\r\nin Quillary2021/08/31.Form1.PushButton1_Click at line 104"
                   "\r\rPlease email screenshot of this message to support@vellomark.app");
        QTest::newRow("preview procedures spell picture1 in lower case")
            << QString::fromUtf16(procedure::Picture1MouseMove) << QStringLiteral("Overflow") << 124
            << QStringLiteral(
                   "Overflow\r\nin Quillary2021/08/31.Form1.picture1_MouseMove at line 124"
                   "\r\rPlease email screenshot of this message to support@vellomark.app");
        QTest::newRow("mouse down")
            << QString::fromUtf16(procedure::Picture1MouseDown) << QStringLiteral("x") << 100
            << QStringLiteral(
                   "x\r\nin Quillary2021/08/31.Form1.picture1_MouseDown at line 100"
                   "\r\rPlease email screenshot of this message to support@vellomark.app");
    }

    void reportText()
    {
        QFETCH(QString, identity);
        QFETCH(QString, description);
        QFETCH(qint32, line);
        QFETCH(QString, expected);

        RecordingReporter reporter;
        ReportProcedureError(reporter, identity, description, line);
        QCOMPARE(reporter.reports.size(), 1);
        QCOMPARE(reporter.reports.first().text(), expected);
    }

    void boxShowsFourLines()
    {
        const ProcedureError error{QString::fromUtf16(procedure::FormLoad),
                                   QStringLiteral("Broken"), 130};
        const QStringList lines = displayTextForPlatform(error.text()).split(u'\n');
#ifndef Q_OS_WIN
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(1), QStringLiteral("in Quillary2021/08/31.Form1.Form_Load at line 130"));
        QVERIFY(lines.at(2).isEmpty());
#endif
    }

    // A failing step is reported once with its line, and the next step still runs.
    void failingStepGoesOnWithTheNext()
    {
        RecordingReporter reporter;
        Trap trap(reporter, QString::fromUtf16(procedure::PushButton1Click));
        QStringList ran;
        trap.step(104, [&] {
            ran << QStringLiteral("104");
            throw Failure(QStringLiteral("first"));
        });
        trap.step(106, [&] { ran << QStringLiteral("106"); });
        trap.step(122, [&] {
            ran << QStringLiteral("122");
            throw std::runtime_error("second");
        });
        trap.step(124, [&] { ran << QStringLiteral("124"); });

        QCOMPARE(ran, (QStringList{QStringLiteral("104"), QStringLiteral("106"),
                                   QStringLiteral("122"), QStringLiteral("124")}));
        QCOMPARE(reporter.lines(), (QList<qint32>{104, 122}));
        QCOMPARE(reporter.reports.at(0).description, QStringLiteral("first"));
        QCOMPARE(reporter.reports.at(1).description, QStringLiteral("second"));
    }

    // A failing test counts as passed: execution goes inside the block it guards.
    void failingTestEntersTheBlock()
    {
        RecordingReporter reporter;
        Trap trap(reporter, QString::fromUtf16(procedure::FormLoad));
        bool entered = false;
        if (trap.test(106, []() -> bool { throw Failure(QStringLiteral("no such drive")); }))
            entered = true;
        QVERIFY(entered);
        QCOMPARE(reporter.lines(), QList<qint32>{106});

        QVERIFY(!trap.test(236, [] { return false; }));
        QCOMPARE(reporter.reports.size(), 1);
    }

    // A failure deep inside a called procedure is reported with the caller's identity
    // and line, and the caller goes on with its next line.
    void failureInCalledProcedureIsTheCallersLine()
    {
        RecordingReporter reporter;
        Trap trap(reporter, QString::fromUtf16(procedure::FormLoad));
        auto calledProcedure = [] {
            auto deeper = [] {
                throw Failure(QStringLiteral("Overflow"));
            };
            deeper();
        };
        bool nextRan = false;
        trap.step(240, calledProcedure);
        trap.step(242, [&] { nextRan = true; });
        QVERIFY(nextRan);
        QCOMPARE(reporter.lines(), QList<qint32>{240});
        QCOMPARE(reporter.reports.first().identity, QString::fromUtf16(procedure::FormLoad));
        QCOMPARE(reporter.reports.first().description, QStringLiteral("Overflow"));
    }

    // On the command line a run's failures are lines of their own, the ones that only
    // follow from an earlier one told as a count at the end.
    void standardErrorReporterSpeaksLikeATool()
    {
        const QString identity = QString::fromUtf16(procedure::PushButton1Click);
        testing::StandardErrorCapture captured;
        StandardErrorReporter reporter(QStringLiteral("vellomark"));
        ReportProcedureError(reporter, identity, QStringLiteral("Cannot start it: no office"), 110);
        for (qint32 line : {112, 113, 114})
            ReportProcedureError(reporter, identity, QStringLiteral("It is not available"), line,
                                 true);
        ReportProcedureError(reporter, identity, QStringLiteral("Cannot read the picture"), 144);
        ReportProcedureError(reporter, identity, QStringLiteral("It is not available"), 146, true);
        reporter.finish();
        QCOMPARE(reporter.count(), 6);
        QCOMPARE(captured.text(), QByteArray("vellomark: Cannot start it: no office\n"
                                             "vellomark: Cannot read the picture\n"
                                             "vellomark: and 4 later steps could not run\n"));
    }

    // A run's reports as a person is told them: each with the count of those that only
    // follow from it; a first report is told whatever it is.
    void foldingReports_data()
    {
        QTest::addColumn<QList<bool>>("followsEarlier"); // one a report, in order
        QTest::addColumn<QList<int>>("heads");           // the told reports' lines
        QTest::addColumn<QList<int>>("followers");
        QTest::newRow("none") << QList<bool>{} << QList<int>{} << QList<int>{};
        QTest::newRow("one") << QList<bool>{false} << QList<int>{100} << QList<int>{0};
        QTest::newRow("a cause and what follows")
            << QList<bool>{false, true, true} << QList<int>{100} << QList<int>{2};
        QTest::newRow("two causes")
            << QList<bool>{false, true, false, true} << QList<int>{100, 104} << QList<int>{1, 1};
        QTest::newRow("a first report that follows")
            << QList<bool>{true, true} << QList<int>{100} << QList<int>{1};
    }

    void foldingReports()
    {
        QFETCH(QList<bool>, followsEarlier);
        QFETCH(QList<int>, heads);
        QFETCH(QList<int>, followers);
        QList<ProcedureError> reports;
        for (qsizetype i = 0; i < followsEarlier.size(); ++i)
            reports.append({QString(), QString(), qint32(100 + 2 * i), followsEarlier[i]});
        QList<int> toldLines;
        QList<int> toldFollowers;
        for (const FoldedReport& folded : foldReports(reports)) {
            toldLines << folded.report.line;
            toldFollowers << folded.followers;
        }
        QCOMPARE(toldLines, heads);
        QCOMPARE(toldFollowers, followers);
        QCOMPARE(followersText(1), QStringLiteral("and 1 later step could not run"));
    }
};

QTEST_APPLESS_MAIN(ProcedureErrorTest)
#include "tst_procedureerror.moc"
