// FileExists, RemoveFile and ForceDeleteFile never fail; the forced delete removes a
// read-only file and never touches what a symbolic link points at.

#include "core/Failure.h"
#include "core/FileHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vellomark;

namespace {
QString writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}
} // namespace

class FileHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void fileExists_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("present");
        QTest::newRow("a file") << QStringLiteral("present.txt") << true;
        QTest::newRow("no such file") << QStringLiteral("absent.txt") << false;
        QTest::newRow("empty path") << QString() << false;
        QTest::newRow("below a file") << QStringLiteral("present.txt/inside") << false;
    }

    void fileExists()
    {
        QFETCH(QString, relative);
        QFETCH(bool, present);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("present.txt")));
        const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);
        QCOMPARE(FileExists(path), present);
    }

    void plainFileExistsIgnoresFoldersAndHiddenFiles()
    {
        QTemporaryDir dir;
        QVERIFY(PlainFileExists(writeFile(dir.filePath(QStringLiteral("o.cjs")))));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.cjs")));
        QVERIFY(!PlainFileExists(dir.filePath(QStringLiteral("folder.cjs"))));
        QVERIFY(!PlainFileExists(writeFile(dir.filePath(QStringLiteral(".hidden")))));
        QVERIFY(!PlainFileExists(QString()));
    }

    void removeFileDeletesPlainAndReadOnlyFiles()
    {
        QTemporaryDir dir;
        const QString plain = writeFile(dir.filePath(QStringLiteral("plain.bmp")));
        const QString readOnly = writeFile(dir.filePath(QStringLiteral("readonly.bmp")));
        QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
        RemoveFile(plain);
        RemoveFile(readOnly);
        QVERIFY(!QFile::exists(plain));
        QVERIFY(!QFile::exists(readOnly));
    }

    void removeFileOnAMissingFileIsSilent()
    {
        QTemporaryDir dir;
        RemoveFile(dir.filePath(QStringLiteral("never-there.bmp")));
        RemoveFile(QString());
    }

    void removeFileLetsPendingEventsRunFirst()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir.filePath(QStringLiteral("temp.bmp")));
        bool ranBeforeDelete = false;
        QTimer::singleShot(0, [&] { ranBeforeDelete = QFile::exists(path); });
        RemoveFile(path);
        QVERIFY(ranBeforeDelete);
        QVERIFY(!QFile::exists(path));
    }

    void forceDeleteRemovesReadOnlyFileAndFailsOnMissing()
    {
        QTemporaryDir dir;
        const QString readOnly = writeFile(dir.filePath(QStringLiteral("ro.bmp")));
        QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
        ForceDeleteFile(readOnly);
        QVERIFY(!QFile::exists(readOnly));
        QVERIFY_THROWS_EXCEPTION(Failure,
                                 ForceDeleteFile(dir.filePath(QStringLiteral("gone.bmp"))));
    }

    void deletingALinkLeavesItsTargetAlone()
    {
        QTemporaryDir dir;
        const QString target = writeFile(dir.filePath(QStringLiteral("precious.txt")));
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
        const QString link = dir.filePath(QStringLiteral("temp.bmp"));
        QVERIFY(QFile::link(target, link));
        ForceDeleteFile(link);
        QVERIFY(!QFileInfo(link).isSymLink());
        QVERIFY(QFile::exists(target));
        QCOMPARE(QFile::permissions(target) & QFileDevice::WriteOwner, QFileDevice::Permissions());
    }
};

QTEST_GUILESS_MAIN(FileHelpersTest)
#include "tst_filehelpers.moc"
