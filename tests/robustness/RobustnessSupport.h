#pragma once

// What the robustness tests share: a snapshot of a folder tree to prove that nothing but
// the expected changed, mounts of their own (a tiny or read-only file system) in a
// private mount namespace, and the builder driver run as a program instance of its own.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellomark::robustness {

// One entry of a tree as lstat sees it (links are not followed), with a digest of a
// regular file's bytes.
struct EntryState
{
    QString kind; // file, dir, link, other
    QByteArray linkTarget;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    mode_t mode = 0;
    QByteArray digest;

    bool operator==(const EntryState&) const = default;
};

using TreeSnapshot = QMap<QString, EntryState>;

inline EntryState entryState(const QString& path)
{
    EntryState state;
    const QByteArray native = QFile::encodeName(path);
    struct stat info
    {};
    if (::lstat(native.constData(), &info) != 0) {
        state.kind = QStringLiteral("missing");
        return state;
    }
    state.mode = info.st_mode & 07777;
    // A folder's own time changes with every file made and removed in it, which the
    // entries below it show anyway.
    if (!S_ISDIR(info.st_mode))
        state.mtimeNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    if (S_ISLNK(info.st_mode)) {
        state.kind = QStringLiteral("link");
        QByteArray target(4096, '\0');
        const ssize_t length = ::readlink(native.constData(), target.data(), size_t(target.size()));
        state.linkTarget = target.left(length < 0 ? 0 : length);
    } else if (S_ISDIR(info.st_mode)) {
        state.kind = QStringLiteral("dir");
    } else if (S_ISREG(info.st_mode)) {
        state.kind = QStringLiteral("file");
        state.size = info.st_size;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            state.digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    } else {
        state.kind = QStringLiteral("other");
    }
    return state;
}

// Every entry below the folder (hidden ones too, links not followed), by relative path.
inline TreeSnapshot snapshot(const QString& folder)
{
    TreeSnapshot tree;
    tree.insert(QStringLiteral("."), entryState(folder));
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(QDir(folder).relativeFilePath(path), entryState(path));
    }
    return tree;
}

// What differs between two snapshots, one line an entry; empty when nothing does.
inline QString differences(const TreeSnapshot& before, const TreeSnapshot& after)
{
    QStringList lines;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            lines << QStringLiteral("gone: ") + it.key();
        else if (!(after.value(it.key()) == it.value()))
            lines << QStringLiteral("changed: ") + it.key();
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()))
            lines << QStringLiteral("new: ") + it.key();
    }
    return lines.join(QLatin1Char('\n'));
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Mounts of the test's own. The test program calls enterPrivateMountNamespace() first
// thing in main (before any thread exists); its mounts then vanish with the process,
// whatever becomes of it, and the rest of the machine never sees them.
class PrivateMounts
{
public:
    // Empty when the process now has a mount namespace of its own, else why not.
    static QString enter()
    {
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("unshare: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("making / private: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }

    static QString& whyNot()
    {
        static QString reason = QStringLiteral("the test did not try");
        return reason;
    }
    static bool available() { return whyNot().isEmpty(); }

    // A tmpfs of the given size on the folder; empty when done, else why not.
    static QString mountTmpfs(const QString& folder, qint64 bytes)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }

    // The folder again, on itself, read-only: even root cannot write there.
    static QString mountReadOnly(const QString& folder)
    {
        const QByteArray native = QFile::encodeName(folder);
        if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        if (::mount(nullptr, native.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                    nullptr) != 0) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            ::umount2(native.constData(), MNT_DETACH);
            return why;
        }
        return {};
    }

    static void unmount(const QString& folder)
    {
        ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    }
};

} // namespace vellomark::robustness
