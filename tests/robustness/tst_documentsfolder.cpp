// The built-in engine's documents folder going wrong under the whole builder: a folder
// that cannot be made, a read-only file system, a full disk, names taken by symbolic
// links. The engine's one message names the file and the cause, the builder itself
// reports nothing, no partial or temporary file stays, and earlier templates are as they
// were.

#include "template/TemplateBuilder.h"
#include "tests/robustness/RobustnessSupport.h"
#include "tests/support/BuilderRun.h"
#include "tests/template/builtin/BuiltinTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vellomark;
using namespace vellomark::robustness;

namespace {

// The built-in engine writing into the folder.
struct BuiltinPresenter
{
    explicit BuiltinPresenter(const QString& documents)
        : presenter(builtin::makeBuiltinPresenter({documents, {}, false, notifier}))
    {}

    std::shared_ptr<builtin::test::RecordingNotifier> notifier =
        std::make_shared<builtin::test::RecordingNotifier>();
    std::unique_ptr<presentation::Presenter> presenter;
};

// The button's run with the built-in engine writing into the folder, "TEMP" set. The
// picture is noise: its PNG does not shrink, so the package is larger than its pixels.
struct BuiltinRun : BuiltinPresenter, testing::BuilderRun
{
    BuiltinRun(const QString& documents, const QString& temp)
        : BuiltinPresenter(documents)
        , BuilderRun(*presenter, builtin::test::busyPicture(300, 200))
    {
        qputenv("TEMP", QFile::encodeName(temp));
    }
    ~BuiltinRun() { qunsetenv("TEMP"); }
};

enum class Fault
{
    BelowPlainFile,
    ReadOnlyFileSystem,
    DiskFull,
};

} // namespace

Q_DECLARE_METATYPE(Fault)

class DocumentsFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void folderCannotTakeTheTemplate_data();
    void folderCannotTakeTheTemplate();
    void namesTakenByLinksAreSkipped();

private:
    QString path(const QString& name) const { return m_scratch->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_scratch;
    QStringList m_mounts;
};

void DocumentsFolderTest::init()
{
    m_scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(m_scratch->isValid());
    QVERIFY(QDir(m_scratch->path()).mkpath(QStringLiteral("temp")));
}

void DocumentsFolderTest::cleanup()
{
    for (const QString& folder : std::as_const(m_mounts))
        PrivateMounts::unmount(folder);
    m_mounts.clear();
    m_scratch.reset();
}

void DocumentsFolderTest::folderCannotTakeTheTemplate_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("named"); // the file the message names, in the folder
    QTest::addColumn<QString>("cause");

    QTest::newRow("below a plain file")
        << Fault::BelowPlainFile << QStringLiteral("Vellomark Template.potx")
        << QStringLiteral("cannot be created: Not a directory");
    QTest::newRow("read-only file system")
        << Fault::ReadOnlyFileSystem << QStringLiteral("Vellomark Template 2.potx")
        << QStringLiteral("Read-only file system");
    QTest::newRow("disk full") << Fault::DiskFull << QStringLiteral("Vellomark Template 2.potx")
                               << QStringLiteral("No space left on device");
}

void DocumentsFolderTest::folderCannotTakeTheTemplate()
{
    QFETCH(Fault, fault);
    QFETCH(QString, named);
    QFETCH(QString, cause);

    QString documents = path(QStringLiteral("Documents/Vellomark"));
    if (fault == Fault::BelowPlainFile) {
        QVERIFY(writeFile(path(QStringLiteral("Documents")), "a plain file, not a folder"));
    } else {
        if (!PrivateMounts::available())
            QSKIP(qPrintable(u"no mounts of our own here: " + PrivateMounts::whyNot()));
        QVERIFY(QDir().mkpath(documents));
        if (fault == Fault::DiskFull) {
            // Room for the earlier template, not for a package with the picture in it.
            const QString why = PrivateMounts::mountTmpfs(documents, 64 * 1024);
            QVERIFY2(why.isEmpty(), qPrintable(why));
            m_mounts << documents;
        }
        QVERIFY(writeFile(QDir(documents).filePath(QStringLiteral("Vellomark Template.potx")),
                          "an earlier template"));
        if (fault == Fault::ReadOnlyFileSystem) {
            const QString why = PrivateMounts::mountReadOnly(documents);
            QVERIFY2(why.isEmpty(), qPrintable(why));
            m_mounts << documents;
        }
    }
    const TreeSnapshot before = snapshot(m_scratch->path());

    BuiltinRun run(documents, path(QStringLiteral("temp")));
    run.click();

    // The builder finished as usual: letting go of the application cannot fail.
    QCOMPARE(run.reporter.lines(), QList<qint32>());
    QVERIFY(!run.builder.busy());
    QCOMPARE(run.notifier->written(), QStringList());
    QCOMPARE(run.notifier->failures().size(), 1);
    const QString failure = run.notifier->failures().first();
    const QString file = QDir::toNativeSeparators(QDir(documents).filePath(named));
    QVERIFY2(failure.startsWith(QStringLiteral("Cannot save the template \"%1\": ").arg(file)),
             qPrintable(failure));
    QVERIFY2(failure.contains(cause), qPrintable(failure));
    // No partial template, no temporary file, no picture left; the earlier one as it was.
    const QString changed = differences(before, snapshot(m_scratch->path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
}

// Names a template might take are symbolic links: one dangling, one to a precious file.
// The engine writes neither through them nor over them, and takes the next free name.
void DocumentsFolderTest::namesTakenByLinksAreSkipped()
{
    const QString documents = path(QStringLiteral("Documents/Vellomark"));
    QVERIFY(QDir().mkpath(documents));
    QVERIFY(writeFile(path(QStringLiteral("precious.txt")), "precious"));
    QVERIFY(QFile::link(path(QStringLiteral("made-by-vellomark")),
                        QDir(documents).filePath(QStringLiteral("Vellomark Template.potx"))));
    QVERIFY(QFile::link(path(QStringLiteral("precious.txt")),
                        QDir(documents).filePath(QStringLiteral("Vellomark Template 2.potx"))));
    const TreeSnapshot before = snapshot(m_scratch->path());

    BuiltinRun run(documents, path(QStringLiteral("temp")));
    run.click();

    QCOMPARE(run.reporter.lines(), QList<qint32>());
    QCOMPARE(run.notifier->failures(), QStringList());
    const QString third = QDir(documents).filePath(QStringLiteral("Vellomark Template 3.potx"));
    QCOMPARE(run.notifier->written(), QStringList{QDir::toNativeSeparators(third)});
    QCOMPARE(builtin::test::readZip(readFile(third)).size(), size_t(21));
    QCOMPARE(differences(before, snapshot(m_scratch->path())),
             QStringLiteral("new: Documents/Vellomark/Vellomark Template 3.potx"));
}

int main(int argc, char* argv[])
{
    // Before any thread exists: a process with threads cannot have a namespace of its own.
    PrivateMounts::whyNot() = PrivateMounts::enter();
    QCoreApplication application(argc, argv);
    DocumentsFolderTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documentsfolder.moc"
