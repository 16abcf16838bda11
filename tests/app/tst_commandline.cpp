// The command line: what each set of arguments asks for, and the program's answers to
// --list, --export and mistakes, run as a person would run it.

#include "app/CommandLine.h"
#include "app/WindowPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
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

// Where the program's settings are remembered while the tests run it: never the person's.
QTemporaryDir& configurationHome()
{
    static QTemporaryDir home;
    return home;
}

// Runs the program; `changes` sets (or, with an empty value, removes) environment
// variables, and standard output goes to `output` when given.
Run runProgram(const QStringList& arguments, const QString& workingDirectory = QString(),
               const QMap<QString, QString>& changes = {}, const QString& output = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configurationHome().path());
    for (auto change = changes.begin(); change != changes.end(); ++change) {
        if (change.value().isEmpty())
            environment.remove(change.key());
        else
            environment.insert(change.key(), change.value());
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(QStringLiteral(VELLOMARK_EXECUTABLE), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, "timed out"};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
            process.readAllStandardOutput(), process.readAllStandardError()};
}
// A file of the zipped package, as text.
QByteArray packagePart(const QString& package, const QString& part)
{
    QProcess python;
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, zipfile; "
                        "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
         package, part});
    python.waitForFinished(30000);
    return python.readAllStandardOutput();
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
        QTest::newRow("slides and view for the window")
            << QStringList{QStringLiteral("--slides"), QStringLiteral("16:9"),
                           QStringLiteral("--view"), QStringLiteral("whole-slide")}
            << Action::Window << a << 0 << QString();
        QTest::newRow("window with a picture")
            << QStringList{QStringLiteral("holiday.jpg")} << Action::Window << a << 0 << QString();
        QTest::newRow("export of a picture file")
            << QStringList{QStringLiteral("--export"), QStringLiteral("photo.heic"),
                           QStringLiteral("Out.PPTX")}
            << Action::Export << a << 0 << QStringLiteral("Out.PPTX");
        QTest::newRow("export of a file named like a number")
            << QStringList{QStringLiteral("--export"), QStringLiteral("./7"),
                           QStringLiteral("out.potx")}
            << Action::Export << a << 0 << QStringLiteral("out.potx");
        QTest::newRow("export of a number with a sign and spaces")
            << QStringList{QStringLiteral("--export"), QStringLiteral(" +7 "),
                           QStringLiteral("out.potx")}
            << Action::Export << a << 7 << QStringLiteral("out.potx");
        QTest::newRow("slides for an export")
            << QStringList{QStringLiteral("--slides=4:3"), QStringLiteral("--export"),
                           QStringLiteral("2"), QStringLiteral("out.potx")}
            << Action::Export << a << 2 << QStringLiteral("out.potx");

        const QList<QStringList> mistakes{
            {QStringLiteral("--presenter"), QStringLiteral("keynote")},
            {QStringLiteral("--presenter")},
            {QStringLiteral("--export"), QStringLiteral("0"), QStringLiteral("out.potx")},
            {QStringLiteral("--export"), QStringLiteral("40"), QStringLiteral("out.potx")},
            {QStringLiteral("--export"), QStringLiteral("7")},
            {QStringLiteral("--export"), QStringLiteral("7"), QStringLiteral("a.potx"),
             QStringLiteral("b.potx")},
            {QStringLiteral("--export"), QStringLiteral("7"), QStringLiteral("a.potx"),
             QStringLiteral("--presenter"), QStringLiteral("libreoffice")},
            {QStringLiteral("--list"), QStringLiteral("--export"), QStringLiteral("3"),
             QStringLiteral("a.potx")},
            {QStringLiteral("--frobnicate")},
            {QStringLiteral("--slides"), QStringLiteral("3:2")},
            {QStringLiteral("--slides"), QStringLiteral("16x9")},
            {QStringLiteral("--slides")},
            {QStringLiteral("--view"), QStringLiteral("zoomed")},
            {QStringLiteral("one.jpg"), QStringLiteral("two.jpg")},
            {QStringLiteral("--export"), QStringLiteral("7"), QStringLiteral("out.odp")},
            {QStringLiteral("--export"), QStringLiteral("7"), QStringLiteral("out")},
            {QStringLiteral("--export"), QStringLiteral("photo.jpg"), QStringLiteral("out.ppt")},
            {QStringLiteral("--export"), QStringLiteral("007a"), QStringLiteral("out.txt")},
        };
        for (const QStringList& mistake : mistakes) {
            QTest::addRow("mistake: %s", qPrintable(mistake.join(u' ')))
                << mistake << Action::UsageError << QString() << 0 << QString();
        }
    }

    // --design picks the template's design; --colours, its older name, says the same.
    void design_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("design"); // 1 from the picture, 0 plain, -1 not given, -2 refused
        QTest::newRow("not given") << QStringList{} << -1;
        QTest::newRow("picture") << QStringList{QStringLiteral("--design=picture")} << 1;
        QTest::newRow("plain") << QStringList{QStringLiteral("--design"), QStringLiteral("plain")}
                               << 0;
        QTest::newRow("the older name") << QStringList{QStringLiteral("--colours=plain")} << 0;
        QTest::newRow("both alike")
            << QStringList{QStringLiteral("--colours=plain"), QStringLiteral("--design=plain")}
            << 0;
        QTest::newRow("both at odds")
            << QStringList{QStringLiteral("--colours=plain"), QStringLiteral("--design=picture")}
            << -2;
        QTest::newRow("unknown") << QStringList{QStringLiteral("--design=fancy")} << -2;
    }

    void design()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, design);
        const CommandLine commandLine =
            parseCommandLine(QStringList{QStringLiteral("vellomark")} + arguments);
        if (design == -2) {
            QCOMPARE(commandLine.action, Action::UsageError);
            QVERIFY(commandLine.text.contains(QStringLiteral("design")));
            return;
        }
        QCOMPARE(commandLine.action, Action::Window);
        QCOMPARE(commandLine.coloursFromPicture.has_value(), design >= 0);
        if (design >= 0)
            QCOMPARE(*commandLine.coloursFromPicture, design == 1);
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
        if (arguments.contains(QStringLiteral("16:9")))
            QCOMPARE(commandLine.slideShape, std::optional(SlideShape::Widescreen));
        if (arguments.contains(QStringLiteral("--slides=4:3")))
            QCOMPARE(commandLine.slideShape, std::optional(SlideShape::Standard));
        if (arguments.contains(QStringLiteral("whole-slide")))
            QCOMPARE(commandLine.previewView, std::optional(PreviewView::WholeSlide));
        if (!arguments.join(u' ').contains(QStringLiteral("--slides")))
            QCOMPARE(commandLine.slideShape, std::nullopt);
        if (arguments == QStringList{QStringLiteral("holiday.jpg")})
            QCOMPARE(commandLine.openPicture, QStringLiteral("holiday.jpg"));
        if (arguments.contains(QStringLiteral("./7")))
            QCOMPARE(commandLine.exportPicture, QStringLiteral("./7"));
        if (arguments.contains(QStringLiteral("photo.heic")))
            QCOMPARE(commandLine.exportPicture, QStringLiteral("photo.heic"));
    }

    // The slides take the shape --slides asks for; without it, the one the window
    // remembered.
    void exportTakesTheSlideShape_data()
    {
        QTest::addColumn<QString>("remembered"); // empty: nothing remembered
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("slideSize");
        const QByteArray standard = R"(<p:sldSz cx="9144000" cy="6858000" type="screen4x3"/>)";
        const QByteArray wide = R"(<p:sldSz cx="12192000" cy="6858000"/>)";
        QTest::newRow("nothing said: 4:3") << QString() << QStringList{} << standard;
        QTest::newRow("--slides 16:9")
            << QString() << QStringList{QStringLiteral("--slides"), QStringLiteral("16:9")} << wide;
        QTest::newRow("remembered 16:9") << QStringLiteral("16:9") << QStringList{} << wide;
        QTest::newRow("remembered 16:9, --slides 4:3")
            << QStringLiteral("16:9")
            << QStringList{QStringLiteral("--slides"), QStringLiteral("4:3")} << standard;
    }

    void exportTakesTheSlideShape()
    {
        QFETCH(QString, remembered);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, slideSize);
        const QString settings =
            configurationHome().filePath(QStringLiteral("Vellomark/vellomark.conf"));
        QFile::remove(settings);
        if (!remembered.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[slides]\nshape=" + remembered.toUtf8() + "\n");
        }
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("shaped.potx"));
        const Run run = runProgram(
            options + QStringList{QStringLiteral("--export"), QStringLiteral("8"), target});
        QFile::remove(settings);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(packagePart(target, QStringLiteral("ppt/presentation.xml")).contains(slideSize));
    }

    // What is wrong is said in words that fit it: a number out of the range names the
    // range and how to name a file instead; --export is given once.
    void usageErrorTexts_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("text");
        const auto outOfRange = [](const QString& given) {
            return QStringLiteral("--export needs a background number from 1 to 39 or a picture "
                                  "file, not \"%1\" (for a file called %1, write ./%1).")
                .arg(given);
        };
        for (const QString& given :
             {QStringLiteral("0"), QStringLiteral("40"), QStringLiteral("-1"),
              QStringLiteral(" 70"), QStringLiteral("+0"), QStringLiteral("7.5"),
              QStringLiteral("99999999999999999999")}) {
            QTest::addRow("--export %s", qPrintable(given))
                << QStringList{QStringLiteral("--export"), given, QStringLiteral("a.potx")}
                << outOfRange(given);
        }
        QTest::newRow("--export twice")
            << QStringList{QStringLiteral("--export"), QStringLiteral("1"),
                           QStringLiteral("a.potx"),   QStringLiteral("--export"),
                           QStringLiteral("2"),        QStringLiteral("b.potx")}
            << QStringLiteral("--export is given once: --export PICTURE FILE makes one template.");
        QTest::newRow("--export without its file")
            << QStringList{QStringLiteral("--export"), QStringLiteral("1")}
            << QStringLiteral("--export needs one file to write: --export PICTURE FILE.");
    }

    void usageErrorTexts()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        const CommandLine commandLine =
            parseCommandLine(QStringList{QStringLiteral("vellomark")} + arguments);
        QCOMPARE(commandLine.action, Action::UsageError);
        QCOMPARE(commandLine.text, text);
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
        QVERIFY(packagePart(dir.filePath(name), QStringLiteral("[Content_Types].xml"))
                    .contains(mainContentType));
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
        QTest::newRow("not a template's ending") << QStringList{
            QStringLiteral("--export"), QStringLiteral("3"), QStringLiteral("x.odp")};
        QTest::newRow("unknown slide shape") << QStringList{
            QStringLiteral("--slides"), QStringLiteral("3:2"), QStringLiteral("--export"),
            QStringLiteral("3"), QStringLiteral("x.potx")};
    }

    void mistakesExitWithTwo()
    {
        QFETCH(QStringList, arguments);
        const Run run = runProgram(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.startsWith("vellomark: "));
        QVERIFY(run.out.isEmpty());
    }

    // Without a usable TEMP the export puts its picture elsewhere: the platform's folder,
    // or the template's own.
    void exportNeedsNoTemp()
    {
        QTemporaryDir dir;
        const Run run = runProgram(
            {QStringLiteral("--export"), QStringLiteral("5"), QStringLiteral("out.potx")},
            dir.path(), {{QStringLiteral("TEMP"), QStringLiteral("/no/such/folder")}});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.potx")});
    }

    // A picture of one's own, named as a file, and a file named like a background's number.
    void exportOfAPictureFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("argument");
        QTest::newRow("a JPEG") << QStringLiteral("photo.jpg") << QStringLiteral("photo.jpg");
        QTest::newRow("a file named 7") << QStringLiteral("7") << QStringLiteral("./7");
    }

    void exportOfAPictureFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, argument);
        QTemporaryDir dir;
        QImage photo(640, 400, QImage::Format_RGB32);
        photo.fill(QColor(30, 90, 160));
        QVERIFY(photo.save(dir.filePath(fileName), "JPEG"));
        const Run run = runProgram(
            {QStringLiteral("--export"), argument, QStringLiteral("own.potx")}, dir.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("own.potx"))));
    }

    void exportOfAPictureItCannotUse()
    {
        QTemporaryDir dir;
        QFile text(dir.filePath(QStringLiteral("notes.jpg")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("These are notes, not a picture.\n");
        text.close();
        const Run run = runProgram(
            {QStringLiteral("--export"), QStringLiteral("notes.jpg"), QStringLiteral("out.potx")},
            dir.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("vellomark: Cannot use the picture \""), run.err.constData());
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.potx"))));
    }

    // A picture file that is not there is told as such: not as one that went away.
    void exportOfAPictureThatIsNotThere()
    {
        QTemporaryDir dir;
        const Run run = runProgram(
            {QStringLiteral("--export"), QStringLiteral("holiday.jpg"), QStringLiteral("out.potx")},
            dir.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err,
                 QStringLiteral("vellomark: Cannot use the picture \"%1\": there is no such file\n")
                     .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("holiday.jpg"))))
                     .toLocal8Bit());
    }

    // What cannot be written fails, saying why.
    void listIntoAFullDisk()
    {
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("there is no /dev/full here");
        const Run run = runProgram({QStringLiteral("--list")}, {}, {}, QStringLiteral("/dev/full"));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("No space left on device"), run.err.constData());
    }

    // Without a display the window says so in one line, instead of Qt ending the program.
    void noDisplay()
    {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        const Run run = runProgram({}, {},
                                   {{QStringLiteral("DISPLAY"), QString()},
                                    {QStringLiteral("WAYLAND_DISPLAY"), QString()},
                                    { QStringLiteral("QT_QPA_PLATFORM"),
                                      QString() }});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.endsWith("vellomark: cannot open the window: there is no display "
                                  "(DISPLAY is not set)\n"),
                 run.err.constData());
#else
        QSKIP("the window's platform is the system's own here");
#endif
    }

    // The display servers' platforms are checked before Qt tries them; a list naming any
    // other platform is Qt's to try as it is.
    void windowPlatformsNeedTheirDisplay_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QByteArray>("tried");
        QTest::addColumn<QString>("missing");
        const QString noDisplay = QStringLiteral("there is no display (DISPLAY is not set)");
        const QString noWayland =
            QStringLiteral("there is no Wayland display (WAYLAND_DISPLAY is not set)");
        QTest::newRow("the program's choice on X11")
            << QString() << QStringLiteral(":0") << QString() << QByteArray("xcb;wayland;minimal")
            << QString();
        QTest::newRow("the program's choice without a display")
            << QString() << QString() << QString() << QByteArray() << noDisplay;
        QTest::newRow("xcb without a display")
            << QStringLiteral("xcb") << QString() << QString() << QByteArray() << noDisplay;
        QTest::newRow("xcb with options, in capitals, without a display")
            << QStringLiteral("XCB:nograb") << QString() << QString() << QByteArray() << noDisplay;
        QTest::newRow("xcb without a display in a Wayland session")
            << QStringLiteral("xcb") << QString() << QStringLiteral("wayland-0") << QByteArray()
            << noDisplay;
        QTest::newRow("xcb with a display") << QStringLiteral("xcb") << QStringLiteral(":1")
                                            << QString() << QByteArray("xcb;minimal") << QString();
        QTest::newRow("wayland without a Wayland display")
            << QStringLiteral("wayland") << QStringLiteral(":0") << QString() << QByteArray()
            << noWayland;
        QTest::newRow("wayland-egl with a Wayland display")
            << QStringLiteral("wayland-egl") << QString() << QStringLiteral("wayland-1")
            << QByteArray("wayland-egl;minimal") << QString();
        QTest::newRow("Wayland, else X11, with X11 only")
            << QStringLiteral("wayland;xcb") << QStringLiteral(":0") << QString()
            << QByteArray("wayland;xcb;minimal") << QString();
        QTest::newRow("Wayland, else X11, with neither")
            << QStringLiteral("wayland;xcb") << QString() << QString() << QByteArray() << noWayland;
        QTest::newRow("offscreen")
            << QStringLiteral("offscreen") << QString() << QString() << QByteArray() << QString();
        QTest::newRow("xcb, else vnc")
            << QStringLiteral("xcb;vnc") << QString() << QString() << QByteArray() << QString();
    }

    void windowPlatformsNeedTheirDisplay()
    {
        QFETCH(QString, asked);
        QFETCH(QString, display);
        QFETCH(QString, waylandDisplay);
        QFETCH(QByteArray, tried);
        QFETCH(QString, missing);
        const auto environment = [&](const char* name) {
            return qstrcmp(name, "DISPLAY") == 0           ? display
                   : qstrcmp(name, "WAYLAND_DISPLAY") == 0 ? waylandDisplay
                                                           : QString();
        };
        const WindowPlatforms platforms = windowPlatforms(asked, environment);
        QCOMPARE(platforms.tried, tried);
        QCOMPARE(platforms.missing, missing);
    }

    // A platform asked for by name that cannot open the window is told in one line too, and
    // the program ends with 1, not with Qt's abort.
    void noDisplayForTheAskedPlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("xcb") << QStringLiteral("xcb") << QString()
                             << QByteArray("there is no display (DISPLAY is not set)");
        QTest::newRow("xcb, else wayland")
            << QStringLiteral("xcb;wayland") << QString()
            << QByteArray("there is no display (DISPLAY is not set)");
        QTest::newRow("wayland") << QStringLiteral("wayland") << QString()
                                 << QByteArray(
                                        "there is no Wayland display (WAYLAND_DISPLAY is not set)");
        QTest::newRow("xcb, with a display that is not there")
            << QStringLiteral("xcb") << QStringLiteral(":77")
            << QByteArray("the display \":77\" cannot be reached");
    }

    void noDisplayForTheAskedPlatform()
    {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QByteArray, line);
        const Run run = runProgram({}, {},
                                   {{QStringLiteral("DISPLAY"), display},
                                    {QStringLiteral("WAYLAND_DISPLAY"), QString()},
                                    { QStringLiteral("QT_QPA_PLATFORM"),
                                      platform }});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.endsWith(QByteArray("vellomark: cannot open the window: " + line + "\n")),
                 run.err.constData());
        QVERIFY2(!run.err.contains("plugin"), run.err.constData());
#else
        QSKIP("the window's platform is the system's own here");
#endif
    }

    void exportFailureIsReported()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("no-such-folder/out.potx"));
        const Run run = runProgram({QStringLiteral("--export"), QStringLiteral("1"), target});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("no-such-folder"), run.err.constData());
        // A tool's lines, not the window's report with its procedure and e-mail address.
        for (const QByteArray& line : run.err.trimmed().split('\n'))
            QVERIFY2(line.startsWith("vellomark: "), run.err.constData());
        QVERIFY2(!run.err.contains("Quillary") && !run.err.contains("email"), run.err.constData());
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
