/*
 * Tests how built-in templates are saved to disk: new files get a numbered name that never
 * overwrites an existing file, while an explicitly named file is replaced. Failures (a folder that
 * cannot be created, an unwritable folder, a size limit, a full disk, a missing or failing
 * xdg-open) must each produce one message and leave the folder's earlier contents as they were.
 * Before every test, init gives it a fresh temporary folder and recording notifier. Some tests
 * call writeNewNumberedFile or a presenter directly; others start the helper program built as
 * BUILTIN_TEMPLATE_WRITER and check its exit code, written paths and failures. Concurrency is
 * tested both with threads in this process and with two helper processes at once.
 */
#include "core/Failure.h"
#include "template/builtin/TemplateFile.h"
#include "tests/support/HelperProgram.h"
#include "tests/template/builtin/BuiltinTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <set>
#include <thread>
#include <unistd.h>

using namespace vellomark;
using namespace Qt::StringLiterals;
using namespace vellomark::testing;

// QtTest runs each private slot as a test, calling init before each one; a slot ending in _data
// supplies the rows for the slot of the same name.
class TemplateFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void newNamesNeverReplaceFiles();
    void missingFolderIsCreated();
    void folderThatCannotBeCreated();
    void concurrentWritersInThreads();
    void concurrentProgramInstances();
    void explicitFileIsReplaced();
    void unwritableFolder_data();
    void unwritableFolder();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void fullDisk();
    void handedToTheDesktop_data();
    void handedToTheDesktop();

private:
    // Only valid after init has made m_dir; the name is joined onto the current test's temporary
    // folder.
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // Reassigned by init for every test, which destroys the previous QTemporaryDir and removes
    // that test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared with the presenters the tests build, so the test can read back which paths were
    // written and which failures were reported.
    std::shared_ptr<builtin::test::RecordingNotifier> m_notifier;
};

namespace {

// Numbered names are built on this: the first file is "Vellomark Template.potx", later ones
// "Vellomark Template 2.potx", " 3" and so on.
const QString baseName = u"Vellomark Template"_s;

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lambda captures the bytes by value, so the writer can run it later and from any thread.
builtin::ContentWriter content(const QByteArray& bytes)
{
    return [bytes](QIODevice& device) {
        builtin::writeBytes(device, bytes);
    };
}

// True only if the file opened and every byte was written; an existing file is truncated first.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Everything in the folder, hidden files too, with its bytes.
QMap<QString, QByteArray> folderContents(const QString& folder)
{
    // QMap keeps names sorted, which the tests rely on when they compare keys() against a fixed
    // list.
    QMap<QString, QByteArray> contents;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        contents.insert(name, readFile(dir.filePath(name)));
    return contents;
}

QString helperPath()
{
    return QStringLiteral(BUILTIN_TEMPLATE_WRITER);
}

// Blocks for up to 120000 ms, two minutes, for the helper to finish.
HelperRun runHelper(const QStringList& arguments)
{
    const auto process = startHelper(helperPath(), arguments);
    return finishHelper(*process, 120000);
}

} // namespace

void TemplateFilesTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_notifier = std::make_shared<builtin::test::RecordingNotifier>();
}

// The base name and number 3 are taken by hand, so the three new writes must skip them: the first
// free name is 2, then 3 is skipped for 4, then 5.
void TemplateFilesTest::newNamesNeverReplaceFiles()
{
    QVERIFY(writeFile(path(u"Vellomark Template.potx"_s), "first, by hand"));
    QVERIFY(writeFile(path(u"Vellomark Template 3.potx"_s), "third, by hand"));

    QStringList written;
    for (int i = 0; i < 3; ++i)
        written.append(
            QFileInfo(builtin::writeNewNumberedFile(m_dir->path(), baseName, u"potx"_s,
                                                    content("new " + QByteArray::number(i))))
                .fileName());

    QCOMPARE(written, (QStringList{u"Vellomark Template 2.potx"_s, u"Vellomark Template 4.potx"_s,
                                   u"Vellomark Template 5.potx"_s}));
    const QMap<QString, QByteArray> contents = folderContents(m_dir->path());
    // Sorted by UTF-16 code unit, a space (0x20) comes before '.' (0x2E), which is why the
    // unnumbered name sorts last.
    QCOMPARE(contents.keys(),
             (QStringList{u"Vellomark Template 2.potx"_s, u"Vellomark Template 3.potx"_s,
                          u"Vellomark Template 4.potx"_s, u"Vellomark Template 5.potx"_s,
                          u"Vellomark Template.potx"_s}));
    QCOMPARE(contents[u"Vellomark Template.potx"_s], QByteArray("first, by hand"));
    QCOMPARE(contents[u"Vellomark Template 3.potx"_s], QByteArray("third, by hand"));
    // The third write, i = 2, went to number 5.
    QCOMPARE(contents[u"Vellomark Template 5.potx"_s], QByteArray("new 2"));
}

void TemplateFilesTest::missingFolderIsCreated()
{
    // Two levels that do not exist yet, so the writer must create the whole chain.
    const QString folder = path(u"Documents/Vellomark"_s);
    // The third field is false here and true in handedToTheDesktop, where the saved file is handed
    // to xdg-open.
    const auto presenter = builtin::makeBuiltinPresenter({folder, {}, false, m_notifier});
    const QString bmp = path(u"p.bmp"_s);
    // An 8 by 4 picture saved as BMP is the builder's input.
    QVERIFY(builtin::test::quadrantPicture(8, 4).save(bmp, "BMP"));
    builtin::test::runBuilderSequence(*presenter, bmp.toStdString());

    const QString expected = QDir(folder).filePath(u"Vellomark Template.potx"_s);
    QCOMPARE(m_notifier->failures(), QStringList());
    // Paths reach the notifier in native separator form.
    QCOMPARE(m_notifier->written(), QStringList{QDir::toNativeSeparators(expected)});
    // The saved file must open as a zip package with at least one entry.
    QVERIFY(!builtin::test::readZip(readFile(expected)).empty());
}

void TemplateFilesTest::folderThatCannotBeCreated()
{
    // A plain file where a folder is needed makes creating the folder below it fail with the
    // system's "Not a directory".
    QVERIFY(writeFile(path(u"plain-file"_s), "in the way"));
    const QString folder = path(u"plain-file/Vellomark"_s);
    try {
        builtin::writeNewNumberedFile(folder, baseName, u"potx"_s, content("bytes"));
        QFAIL("a file was written below a plain file");
    } catch (const Failure& failure) {
        // The message names the full target path with the base name, even though the folder was
        // never there to pick a number in.
        QCOMPARE(failure.description(),
                 u"Cannot save the template \"%1\": the folder \"%2\" cannot be created: Not a "
                 "directory"_s.arg(QDir::toNativeSeparators(folder + u"/Vellomark Template.potx"_s),
                                   QDir::toNativeSeparators(folder)));
    }
    // The file that blocked the folder must be left untouched.
    QCOMPARE(readFile(path(u"plain-file"_s)), QByteArray("in the way"));
}

void TemplateFilesTest::concurrentWritersInThreads()
{
    // 4 writers times 8 files each means 32 files in all.
    constexpr int writers = 4;
    constexpr int each = 8;
    std::vector<std::thread> threads;
    std::vector<QStringList> written(writers);
    for (int w = 0; w < writers; ++w) {
        // Each thread appends only to its own list, and w is copied so every thread keeps its own
        // index.
        threads.emplace_back([&, w] {
            for (int i = 0; i < each; ++i) {
                const QByteArray bytes =
                    "writer " + QByteArray::number(w) + " file " + QByteArray::number(i);
                // The returned value is the full path of the file just written.
                written[size_t(w)].append(builtin::writeNewNumberedFile(m_dir->path(), baseName,
                                                                        u"potx"_s, content(bytes)));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // Every file is there under a name of its own, with what its writer wrote.
    std::set<QString> names;
    for (int w = 0; w < writers; ++w) {
        for (int i = 0; i < each; ++i) {
            const QString file = written[size_t(w)][i];
            names.insert(file);
            QCOMPARE(readFile(file),
                     "writer " + QByteArray::number(w) + " file " + QByteArray::number(i));
        }
    }
    // 32 distinct names, and the folder holds exactly 32 files, so no writer lost a file to
    // another and no temporary file is left behind.
    QCOMPARE(int(names.size()), writers * each);
    QCOMPARE(folderContents(m_dir->path()).size(), writers * each);
}

void TemplateFilesTest::concurrentProgramInstances()
{
    // Both helpers get the same folder and write 6 files each, so their numbered names race across
    // processes.
    const QStringList arguments{u"--folder"_s, m_dir->path(), u"--count"_s, u"6"_s};
    const auto first = startHelper(helperPath(), arguments);
    const auto second = startHelper(helperPath(), arguments);
    const HelperRun a = finishHelper(*first, 120000);
    const HelperRun b = finishHelper(*second, 120000);
    QCOMPARE(a.exitCode, 0);
    QCOMPARE(b.exitCode, 0);

    const QStringList all = a.written + b.written;
    QCOMPARE(all.size(), 12);
    // Putting the 12 paths in a set proves that no name was handed to both processes.
    QCOMPARE(int(std::set<QString>(all.begin(), all.end()).size()), 12);
    const QMap<QString, QByteArray> contents = folderContents(m_dir->path());
    QCOMPARE(contents.size(), 12);
    for (auto it = contents.begin(); it != contents.end(); ++it) {
        QString error;
        // Every package must read back whole, with 21 entries and no read error.
        QCOMPARE(builtin::test::readZip(it.value(), &error).size(), size_t(21));
        QVERIFY2(error.isEmpty(), qPrintable(it.key() + u": "_s + error));
    }
}

void TemplateFilesTest::explicitFileIsReplaced()
{
    const QString target = path(u"export.potx"_s);
    QVERIFY(writeFile(target, "an older file"));
    // The existing file is named with --file, so it is replaced rather than given a new number.
    const HelperRun run = runHelper({u"--file"_s, target});
    QCOMPARE(run.failures, QStringList());
    QCOMPARE(run.written, QStringList{QDir::toNativeSeparators(target)});
    // The old text is gone: the file now holds a 21-entry package.
    QCOMPARE(builtin::test::readZip(readFile(target)).size(), size_t(21));
    // Nothing but the file itself stays behind.
    QCOMPARE(folderContents(m_dir->path()).keys(), QStringList{u"export.potx"_s});
}

void TemplateFilesTest::unwritableFolder_data()
{
    QTest::addColumn<bool>("explicitFile");
    QTest::addColumn<QString>("cause");
    // A new name fails when the file is created, with the system's "Permission denied"; an
    // explicit file is reported as not writable.
    QTest::newRow("new name in the folder") << false << u"Permission denied"_s;
    QTest::newRow("explicit file in the folder") << true << u"is not writable"_s;
}

void TemplateFilesTest::unwritableFolder()
{
    QFETCH(bool, explicitFile);
    QFETCH(QString, cause);

    const QString folder = path(u"locked"_s);
    QVERIFY(QDir().mkdir(folder));
    const QString earlier =
        QDir(folder).filePath(explicitFile ? u"export.potx"_s : u"Vellomark Template.potx"_s);
    QVERIFY(writeFile(earlier, "an earlier template"));
    // Readable and enterable by everyone, writable by nobody but root.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    // The test folder itself keeps only owner rights plus search for group and others, so the
    // helper can reach "locked" without listing its parent.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner | QFileDevice::ExeOther |
                                                     QFileDevice::ExeGroup));
    const auto before = folderContents(folder);

    const HelperRun run = runHelper({explicitFile ? u"--file"_s : u"--folder"_s,
                                     explicitFile ? earlier : folder, u"--as-nobody"_s});
    // Write access is given back before any check can fail, so QTemporaryDir can still delete the
    // folder afterwards.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.written, QStringList());
    QCOMPARE(run.failures.size(), 1);
    // With the base name already taken, the failure must name the next numbered file, "Vellomark
    // Template 2.potx".
    const QString named =
        explicitFile ? earlier : QDir(folder).filePath(u"Vellomark Template 2.potx"_s);
    QVERIFY2(run.failures[0].startsWith(
                 u"Cannot save the template \"%1\": "_s.arg(QDir::toNativeSeparators(named))),
             qPrintable(run.failures[0]));
    QVERIFY2(run.failures[0].contains(cause), qPrintable(run.failures[0]));
    // Neither the earlier file nor any leftover may differ from before.
    QCOMPARE(folderContents(folder), before);
}

void TemplateFilesTest::fileSizeLimit_data()
{
    QTest::addColumn<bool>("explicitFile");
    QTest::newRow("new name in the folder") << false;
    QTest::newRow("explicit file") << true;
}

void TemplateFilesTest::fileSizeLimit()
{
    QFETCH(bool, explicitFile);

    const QString earlier = path(explicitFile ? u"export.potx"_s : u"Vellomark Template.potx"_s);
    QVERIFY(writeFile(earlier, "an earlier template"));
    const auto before = folderContents(m_dir->path());

    // The picture alone makes the package far larger than this.
    const HelperRun run =
        runHelper({explicitFile ? u"--file"_s : u"--folder"_s,
                   explicitFile ? earlier : m_dir->path(), u"--file-size-limit"_s, u"20000"_s});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.written, QStringList());
    QCOMPARE(run.failures.size(), 1);
    const QString named = explicitFile ? earlier : path(u"Vellomark Template 2.potx"_s);
    QVERIFY2(run.failures[0].startsWith(
                 u"Cannot save the template \"%1\": "_s.arg(QDir::toNativeSeparators(named))),
             qPrintable(run.failures[0]));
    // The failure must carry the system's "File too large" wording.
    QVERIFY2(run.failures[0].contains(u"File too large"_s), qPrintable(run.failures[0]));
    // The earlier template must survive unchanged in both rows.
    QCOMPARE(folderContents(m_dir->path()), before);
}

void TemplateFilesTest::fullDisk()
{
    const QString unshare = QStandardPaths::findExecutable(u"unshare"_s);
    if (unshare.isEmpty())
        QSKIP("unshare (util-linux) is not installed; no small filesystem can be made");
    const QString disk = path(u"disk"_s);
    QVERIFY(QDir().mkdir(disk));

    // In a mount namespace of its own, so the small filesystem goes when the shell ends:
    // an earlier template takes a little of its 48 KB, the writer tries to add one more,
    // then the shell tells what the filesystem holds.
    const QString script = u"mount -t tmpfs -o size=48k none \"$1\" || exit 77\n"
                           u"printf 'an earlier template' > \"$1/Vellomark Template.potx\"\n"
                           u"\"$2\" --folder \"$1\"\n"
                           u"echo \"exit: $?\"\n"
                           u"echo \"holds:\"; ls -A \"$1\"\n"
                           u"echo \"earlier:\"; cat \"$1/Vellomark Template.potx\"; echo\n"_s;
    // Only standard output is read back; the helper's standard error is passed through to the test
    // log.
    QProcess shell;
    shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // In the script, $0 is "sh", $1 the disk folder and $2 the helper program.
    shell.start(unshare, {u"--mount"_s, u"--propagation"_s, u"private"_s, u"sh"_s, u"-c"_s, script,
                          u"sh"_s, disk, helperPath()});
    QVERIFY2(shell.waitForFinished(120000), "the shell did not finish in two minutes");
    // 77 is the script's own code for a failed mount, and the script's last command is echo, so an
    // exit of 1 cannot come from the helper and is taken as the sandbox setup failing.
    if (shell.exitCode() == 77 || shell.exitCode() == 1)
        QSKIP("a small filesystem cannot be mounted here (it needs root)");
    const QStringList lines = QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n');

    const QString named = QDir(disk).filePath(u"Vellomark Template 2.potx"_s);
    QVERIFY2(lines.size() > 6, qPrintable(lines.join(u'\n')));
    // The helper reports its failure on standard output with a "failed: " prefix.
    QCOMPARE(lines[0], u"failed: Cannot save the template \"%1\": No space left on device"_s.arg(
                           QDir::toNativeSeparators(named)));
    QCOMPARE(lines[1], u"exit: 1"_s);
    // Only the earlier file remains, so no partly written "Vellomark Template 2.potx" is left; the
    // empty string comes from the final newline.
    QCOMPARE(lines.mid(2, 5), (QStringList{u"holds:"_s, u"Vellomark Template.potx"_s, u"earlier:"_s,
                                           u"an earlier template"_s, QString()}));
}

void TemplateFilesTest::handedToTheDesktop_data()
{
    QTest::addColumn<QByteArray>("script"); // the stand-in; empty: no xdg-open on the PATH
    QTest::addColumn<QString>("failure");   // how the text starts; empty: none expected

    // $0 is the script's own path, so the first argument is saved, without a newline, next to it
    // as "xdg-open.argument".
    const QByteArray record = "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.argument\"\n";
    QTest::newRow("opened") << record << QString();
    QTest::newRow("no application for it")
        << record + "exit 3\n"
        << u"xdg-open ended with exit status 3 (no application was found for it)"_s;
    QTest::newRow("odd exit status") << record + "exit 42\n"
                                     << u"xdg-open ended with exit status 42"_s;
    // A shebang naming an interpreter that does not exist makes starting the program fail; the
    // system's reason follows the colon.
    QTest::newRow("cannot be started")
        << QByteArray("#!/nonexistent/interpreter\n") << u"xdg-open could not be started: "_s;
    QTest::newRow("no xdg-open") << QByteArray() << u"xdg-open was not found on the PATH"_s;
}

void TemplateFilesTest::handedToTheDesktop()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, failure);

    // This folder becomes the whole PATH, so only the script written here can be found as
    // xdg-open.
    const QString bin = path(u"bin"_s);
    QVERIFY(QDir().mkdir(bin));
    const QString standIn = QDir(bin).filePath(u"xdg-open"_s);
    if (!script.isEmpty()) {
        QVERIFY(writeFile(standIn, script));
        // Owner read and execute are enough for the shell to run the script.
        QVERIFY(QFile::setPermissions(standIn, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin));

    const QString folder = path(u"out"_s);
    const QString bmp = path(u"p.bmp"_s);
    QVERIFY(builtin::test::quadrantPicture(8, 4).save(bmp, "BMP"));
    const auto presenter = builtin::makeBuiltinPresenter({folder, {}, true, m_notifier});
    builtin::test::runBuilderSequence(*presenter, bmp.toStdString());
    // PATH is restored as soon as the sequence returns.
    qputenv("PATH", oldPath);

    const QString written = QDir(folder).filePath(u"Vellomark Template.potx"_s);
    QCOMPARE(m_notifier->written(), QStringList{QDir::toNativeSeparators(written)});
    // Polled for up to 30 s because xdg-open may finish after the sequence returns.
    if (script.contains("argument"))
        QTRY_COMPARE_WITH_TIMEOUT(readFile(standIn + u".argument"_s),
                                  QFile::encodeName(QDir::toNativeSeparators(written)), 30000);
    if (failure.isEmpty()) {
        QCOMPARE(m_notifier->failures(), QStringList());
        return;
    }
    // Exactly one failure must arrive within 30 s, since the exit status is only known once
    // xdg-open ends.
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->failures().size(), 1, 30000);
    // What follows the cause's start is the system's own wording.
    const QString text = m_notifier->failures()[0];
    QVERIFY2(text.startsWith(u"Cannot open the template \"%1\": %2"_s.arg(
                 QDir::toNativeSeparators(written), failure)),
             qPrintable(text));
}

// The test needs no GUI application object; the moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(TemplateFilesTest)
#include "tst_templatefiles.moc"
