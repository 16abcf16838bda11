// The command line: what each set of arguments asks for, and the program's answers to
// --list, --export and mistakes, run as a person would run it.

#include "app/CommandLine.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vellomark;
using Action = CommandLine::Action;

Q_DECLARE_METATYPE(CommandLine::Action)

namespace {
struct Run
{
    int exitCode;
    QByteArray out;
    QByteArray err;
};

Run runProgram(const QStringList& arguments, const QString& workingDirectory = QString())
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(VELLOMARK_EXECUTABLE), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, "timed out"};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
            process.readAllStandardOutput(), process.readAllStandardError()};
}
} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("presenter");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("file");

        const QString a = QStringLiteral("auto");
        QTest::newRow("no options: the window")
            << QStringList{} << Action::Window << a << 0 << QString();
        QTest::newRow("presenter")
            << QStringList{QStringLiteral("--presenter"), QStringLiteral("libreoffice")}
            << Action::Window << QStringLiteral("libreoffice") << 0 << QString();
        QTest::newRow("presenter with =")
            << QStringList{QStringLiteral("--presenter=builtin")} << Action::Window
            << QStringLiteral("builtin") << 0 << QString();
        QTest::newRow("list") << QStringList{QStringLiteral("--list")} << Action::List << a << 0
                              << QString();
        QTest::newRow("export") << QStringList{QStringLiteral("--export"), QStringLiteral("39"),
                                               QStringLiteral("out.potx")}
                                << Action::Export << a << 39 << QStringLiteral("out.potx");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << Action::Help << a << 0
                              << QString();
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << Action::Version << a
                                 << 0 << QString();

        const QList<QStringList> mistakes{
            {QStringLiteral("--presenter"), QStringLiteral("keynote")},
            {QStringLiteral("--presenter")},
            {QStringLiteral("--export"), QStringLiteral("0"), QStringLiteral("out.potx")},
            {QStringLiteral("--export"), QStringLiteral("40"), QStringLiteral("out.potx")},
            {QStringLiteral("--export"), QStringLiteral("seven"), QStringLiteral("out.potx")},
            {QStringLiteral("--export"), QStringLiteral("7")},
            {QStringLiteral("--export"), QStringLiteral("7"), QStringLiteral("a.potx"),
             QStringLiteral("b.potx")},
            {QStringLiteral("--export"), QStringLiteral("7"), QStringLiteral("a.potx"),
             QStringLiteral("--presenter"), QStringLiteral("libreoffice")},
            {QStringLiteral("--list"), QStringLiteral("--export"), QStringLiteral("3"),
             QStringLiteral("a.potx")},
            {QStringLiteral("--frobnicate")},
            {QStringLiteral("stray.potx")},
        };
        for (const QStringList& mistake : mistakes) {
            QTest::addRow("mistake: %s", qPrintable(mistake.join(u' ')))
                << mistake << Action::UsageError << QString() << 0 << QString();
        }
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, presenter);
        QFETCH(int, number);
        QFETCH(QString, file);

        const CommandLine commandLine =
            parseCommandLine(QStringList{QStringLiteral("vellomark")} + arguments);
        QCOMPARE(commandLine.action, action);
        if (action == Action::UsageError) {
            QVERIFY(!commandLine.text.isEmpty());
            return;
        }
        QCOMPARE(commandLine.presenter, presenter);
        QCOMPARE(commandLine.exportNumber, number);
        QCOMPARE(commandLine.exportFile, file);
    }

    void listPrintsTheRows()
    {
        const Run run = runProgram({QStringLiteral("--list")});
        QCOMPARE(run.exitCode, 0);
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 39);
        QCOMPARE(lines.first(), QByteArray("Background 1 - Azure Burst"));
        QCOMPARE(lines.at(9), QByteArray("Background 10 - Industry"));
        QCOMPARE(lines.last(), QByteArray("Background 39 - Green Seal"));
    }

    void exportWritesTheTemplate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("mainContentType");
        QTest::newRow("template") << QStringLiteral("out.potx")
                                  << QByteArray("presentationml.template.main+xml");
        QTest::newRow("presentation")
            << QStringLiteral("out.pptx") << QByteArray("presentationml.presentation.main+xml");
    }

    void exportWritesTheTemplate()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, mainContentType);
        QTemporaryDir dir;
        const Run run =
            runProgram({QStringLiteral("--export"), QStringLiteral("36"), name}, dir.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QProcess python;
        python.start(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import sys, zipfile; "
                 "print(zipfile.ZipFile(sys.argv[1]).read('[Content_Types].xml').decode())"),
             dir.filePath(name)});
        QVERIFY(python.waitForFinished(30000));
        QVERIFY(python.readAllStandardOutput().contains(mainContentType));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files) == QStringList{name}); // nothing else left
    }

    void mistakesExitWithTwo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown presenter")
            << QStringList{QStringLiteral("--presenter"), QStringLiteral("keynote")};
        QTest::newRow("number out of range") << QStringList{
            QStringLiteral("--export"), QStringLiteral("99"), QStringLiteral("x.potx")};
        QTest::newRow("missing file")
            << QStringList{QStringLiteral("--export"), QStringLiteral("3")};
    }

    void mistakesExitWithTwo()
    {
        QFETCH(QStringList, arguments);
        const Run run = runProgram(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.startsWith("vellomark: "));
        QVERIFY(run.out.isEmpty());
    }

    void exportFailureIsReported()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("no-such-folder/out.potx"));
        const Run run = runProgram({QStringLiteral("--export"), QStringLiteral("1"), target});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("no-such-folder"), run.err.constData());
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
