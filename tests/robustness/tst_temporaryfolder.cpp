// The temporary folder that "TEMP" names, when it cannot take the picture (full, read
// only, below a plain file, a file size limit) and when its name or its entries are
// hostile (shell syntax, control characters, bytes that are not UTF-8, a path longer
// than the system allows, symbolic links where the program might write). The builder
// writes its own new file there and removes it; nothing else anywhere is created,
// written or removed. A picture that cannot be written is one report, for line 106, and
// the presentation application is then never started.

#include "template/TemplateBuilder.h"
#include "tests/robustness/RobustnessSupport.h"
#include "tests/support/BuilderRun.h"
#include "tests/support/HelperProgram.h"
#include "tests/support/StubPresenter.h"
#include "tests/template/RecordingPresentation.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

using namespace vellomark;
using namespace vellomark::robustness;
using namespace vellomark::testing;

namespace {

// 4:3, as the slides are: the builder hands it on as it is.
QImage busyPicture()
{
    QImage picture(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 13) & 255, (x ^ y) & 255));
    return picture;
}

// The builder with a recording application that counts how often it is created.
struct CountingApplication
{
    CountingApplication()
    {
        presenter.create = [this] {
            ++created;
            return std::make_shared<RecApplication>(journal);
        };
    }

    JournalPtr journal = std::make_shared<Journal>();
    StubPresenter presenter;
    int created = 0;
};

struct RecordingRun : CountingApplication, BuilderRun
{
    RecordingRun()
        : BuilderRun(presenter, busyPicture())
    {}
};

enum class Place
{
    Folder,       // a folder of that name
    Missing,      // nothing of that name
    LinkToFolder, // a symbolic link to a folder
    DanglingLink, // a symbolic link to nothing
    LinkToFile,   // a symbolic link to a precious file
    Deep,         // folders nested beyond the longest path the system takes
    Relative,     // a folder of that name, given relative to the current folder
};

// Folders nested below the base until the whole path is longer than PATH_MAX, made one
// level at a time through descriptors, as no single path can reach them. Returns the
// path, or an empty string.
QByteArray makeDeepFolder(const QByteArray& base, int length)
{
    QByteArray path = base;
    int folder = ::open(base.constData(), O_RDONLY | O_DIRECTORY);
    const QByteArray name(200, 'd');
    while (folder >= 0 && path.size() <= length) {
        if (::mkdirat(folder, name.constData(), 0700) != 0) {
            ::close(folder);
            return {};
        }
        const int next = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(folder);
        folder = next;
        path += '/' + name;
    }
    if (folder < 0)
        return {};
    ::close(folder);
    return path;
}

// Names the program might be expected to use in the temporary folder: the fixed name
// of old, and the pattern of its unique names, filled in every way one could guess.
const QStringList kGuessedNames{
    QStringLiteral("temp.bmp"),
    QStringLiteral("vellomark.bmp"),
    QStringLiteral("vellomark-.bmp"),
    QStringLiteral("vellomark-XXXXXX.bmp"),
    QStringLiteral("vellomark-000000.bmp"),
    QStringLiteral("vellomark-aaaaaa.bmp"),
    QStringLiteral("vellomark-AAAAAA.bmp"),
    QStringLiteral("vellomark-zzzzzz.bmp"),
};

} // namespace

Q_DECLARE_METATYPE(Place)

class TemporaryFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pictureCannotBeWritten_data();
    void pictureCannotBeWritten();
    void fileSizeLimit();
    void hostileTemp_data();
    void hostileTemp();

private:
    QString path(const QString& name) const { return m_scratch->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_scratch;
    QString m_current;
    QStringList m_mounts;
    QByteArray m_deep;
};

void TemporaryFolderTest::init()
{
    m_scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(m_scratch->isValid());
    m_current = QDir::currentPath();
    // A shell that ran a name as a command would leave its traces here.
    QVERIFY(QDir::setCurrent(m_scratch->path()));
    QVERIFY(writeFile(path(QStringLiteral("precious.txt")), "precious"));
}

void TemporaryFolderTest::cleanup()
{
    qunsetenv("TEMP");
    QDir::setCurrent(m_current);
    for (const QString& folder : std::as_const(m_mounts))
        PrivateMounts::unmount(folder);
    m_mounts.clear();
    // Deeper than QDir can go, and names that QString cannot hold: only rm removes it all.
    QProcess::execute(QStringLiteral("rm"),
                      {QStringLiteral("-rf"), QStringLiteral("--"), m_scratch->path()});
    m_deep.clear();
    m_scratch.reset();
}

void TemporaryFolderTest::pictureCannotBeWritten_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message"); // a pattern; %1: the folder
    QTest::addColumn<QString>("cause");

    const QString cannotCreate = QStringLiteral("Cannot create a temporary picture in \"%1\": ");
    QTest::newRow("below a plain file")
        << QStringLiteral("plain") << cannotCreate << QStringLiteral("Not a directory");
    QTest::newRow("read-only file system")
        << QStringLiteral("read-only") << cannotCreate << QStringLiteral("Read-only file system");
    // The picture's file was made, under a name of its own, and could not be filled.
    QTest::newRow("disk full") << QStringLiteral("full")
                               << QStringLiteral("Cannot write the picture to "
                                                 "\"%1/vellomark-[^/\"]+\\.bmp\": ")
                               << QStringLiteral("No space left on device");
}

void TemporaryFolderTest::pictureCannotBeWritten()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(QString, cause);

    QString temp = path(QStringLiteral("temp"));
    if (fault == u"plain") {
        QVERIFY(writeFile(path(QStringLiteral("temp")), "a plain file"));
        temp = path(QStringLiteral("temp/inside"));
    } else {
        if (!PrivateMounts::available())
            QSKIP(qPrintable(u"no mounts of our own here: " + PrivateMounts::whyNot()));
        QVERIFY(QDir().mkpath(temp));
        const QString why = fault == u"full" ? PrivateMounts::mountTmpfs(temp, 8 * 1024)
                                             : PrivateMounts::mountReadOnly(temp);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_mounts << temp;
    }
    qputenv("TEMP", QFile::encodeName(temp));
    const TreeSnapshot before = snapshot(m_scratch->path());

    RecordingRun run;
    run.click();

    QCOMPARE(run.reporter.lines(), QList<qint32>{106});
    const QString description = run.reporter.reports.first().description;
    const QRegularExpression expected(u'^' + message.arg(QRegularExpression::escape(temp)) +
                                      QRegularExpression::escape(cause) + u'$');
    QVERIFY2(expected.match(description).hasMatch(), qPrintable(description));
    QCOMPARE(run.created, 0);
    QVERIFY(run.journal->operations.isEmpty());
    QVERIFY(!run.builder.busy());
    const QString changed = differences(before, snapshot(m_scratch->path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
}

// A limit on the size of the files the process may write, which is what a full disk
// looks like to it: the picture is cut short, reported, and removed.
void TemporaryFolderTest::fileSizeLimit()
{
    QVERIFY(QDir().mkpath(path(QStringLiteral("temp"))));
    const TreeSnapshot before = snapshot(m_scratch->path());
    const auto driver = startHelper(QStringLiteral(BUILDER_DRIVER),
                                    {QStringLiteral("--documents"), path(QStringLiteral("docs")),
                                     QStringLiteral("--temp"), path(QStringLiteral("temp")),
                                     QStringLiteral("--file-size-limit"), QStringLiteral("50000")});
    const HelperRun run = finishHelper(*driver);

    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.reports.size(), 1);
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^106: Cannot write the picture to \"%1/vellomark-[^/\"]+\\.bmp\": "
                                "File too large$")
                     .arg(QRegularExpression::escape(path(QStringLiteral("temp")))))
                 .match(run.reports.first())
                 .hasMatch(),
             qPrintable(run.reports.first()));
    // The engine was never started: no template, no message of its own.
    QCOMPARE(run.written, QStringList());
    QCOMPARE(run.failures, QStringList());
    QVERIFY(!run.busyAfter);
    const QString changed = differences(before, snapshot(m_scratch->path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
}

void TemporaryFolderTest::hostileTemp_data()
{
    QTest::addColumn<QByteArray>("name"); // below the scratch folder, as raw bytes
    QTest::addColumn<Place>("place");
    QTest::addColumn<bool>("written");

    QTest::newRow("blanks, quotes, semicolons, ampersand, pipe")
        << QByteArray("it's \"a\"; b & c | d") << Place::Folder << true;
    QTest::newRow("command substitution") << QByteArray("$(touch pwned)") << Place::Folder << true;
    QTest::newRow("backquotes") << QByteArray("`touch pwned`") << Place::Folder << true;
    QTest::newRow("newline, tab, carriage return")
        << QByteArray("line\nbreak\tand\rreturn") << Place::Folder << true;
    QTest::newRow("leading dash") << QByteArray("-rf --no-preserve-root") << Place::Folder << true;
    QTest::newRow("glob and format characters")
        << QByteArray("*?[a-z] %s%n%% ~ \\") << Place::Folder << true;
    QTest::newRow("the longest name a folder can have")
        << QByteArray(255, 'x') << Place::Folder << true;
    QTest::newRow("relative to the current folder")
        << QByteArray("relative temp") << Place::Relative << true;
    QTest::newRow("symbolic link to a folder") << QByteArray("link") << Place::LinkToFolder << true;
    // Qt keeps file names as text: bytes that are not UTF-8 do not come back as the same
    // name, so the folder cannot be used, and nothing is made anywhere else instead.
    QTest::newRow("not UTF-8") << QByteArray("caf\xe9 \xff\xfe") << Place::Folder << false;
    QTest::newRow("path beyond PATH_MAX") << QByteArray("deep") << Place::Deep << false;
    QTest::newRow("dangling symbolic link")
        << QByteArray("dangling") << Place::DanglingLink << false;
    QTest::newRow("symbolic link to a precious file")
        << QByteArray("to-precious") << Place::LinkToFile << false;
}

void TemporaryFolderTest::hostileTemp()
{
    QFETCH(QByteArray, name);
    QFETCH(Place, place);
    QFETCH(bool, written);

    const QByteArray scratch = QFile::encodeName(m_scratch->path());
    QByteArray temp = scratch + '/' + name; // as "TEMP" will name it
    QByteArray folder = temp;               // the folder it leads to
    const QString made = path(QStringLiteral("made-by-vellomark"));
    switch (place) {
    case Place::Folder:
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        break;
    case Place::Relative:
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        temp = name;
        break;
    case Place::LinkToFolder:
        folder = scratch + "/real-temp";
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        QVERIFY(::symlink(folder.constData(), temp.constData()) == 0);
        break;
    case Place::DanglingLink:
        QVERIFY(::symlink(QFile::encodeName(made).constData(), temp.constData()) == 0);
        break;
    case Place::LinkToFile:
        QVERIFY(::symlink(QByteArray(scratch + "/precious.txt").constData(), temp.constData()) ==
                0);
        break;
    case Place::Deep:
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        m_deep = makeDeepFolder(folder, PATH_MAX + 500);
        QVERIFY(!m_deep.isEmpty());
        temp = folder = m_deep;
        break;
    case Place::Missing:
        break;
    }
    // Links where a careless program would write, in every folder reachable by path.
    const bool plant =
        place == Place::Folder || place == Place::Relative || place == Place::LinkToFolder;
    for (int i = 0; plant && i < kGuessedNames.size(); ++i) {
        const QByteArray link = folder + '/' + QFile::encodeName(kGuessedNames[i]);
        const QByteArray target = i % 2 ? QFile::encodeName(made) : scratch + "/precious.txt";
        QVERIFY(::symlink(target.constData(), link.constData()) == 0);
    }
    const TreeSnapshot before = snapshot(m_scratch->path());

    qputenv("TEMP", temp);
    RecordingRun run;
    run.click();

    if (written) {
        QCOMPARE(run.reporter.lines(), QList<qint32>());
        QVERIFY(run.journal->operations.contains(QStringLiteral("Fill.UserPicture")));
        QCOMPARE(run.journal->picture.convertToFormat(QImage::Format_RGB32), run.picture);
        // The picture was a file of its own right in the folder "TEMP" names.
        const QString picture = run.journal->picturePath;
        QCOMPARE(QFileInfo(picture).absolutePath(), QDir(QFile::decodeName(temp)).absolutePath());
        QVERIFY(QFileInfo(picture).fileName().startsWith(QStringLiteral("vellomark-")));
        QVERIFY(!kGuessedNames.contains(QFileInfo(picture).fileName()));
        QVERIFY(!QFileInfo(picture).exists() && !QFileInfo(picture).isSymLink());
    } else {
        QCOMPARE(run.reporter.lines(), QList<qint32>{106});
        QCOMPARE(run.created, 0);
    }
    QVERIFY(!run.builder.busy());
    QVERIFY(!QFileInfo::exists(made));
    // Nothing anywhere below the scratch folder is new, gone or changed: links, their
    // targets, the precious file's bytes and time.
    const QString changed = differences(before, snapshot(m_scratch->path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
}

int main(int argc, char* argv[])
{
    // Before any thread exists: a process with threads cannot have a namespace of its own.
    PrivateMounts::whyNot() = PrivateMounts::enter();
    QCoreApplication application(argc, argv);
    TemporaryFolderTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_temporaryfolder.moc"
