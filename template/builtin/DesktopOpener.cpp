#include "template/builtin/DesktopOpener.h"

#include "template/builtin/BuiltinEngine.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vellomark::builtin {

namespace {

QString cannotOpen(const QString& file, const QString& cause)
{
    return u"Cannot open the template \"%1\": %2"_s.arg(QDir::toNativeSeparators(file), cause);
}

// What xdg-open's exit statuses mean, as its manual gives them.
QString xdgOpenFailure(int exitCode)
{
    QString meaning;
    switch (exitCode) {
    case 1:
        meaning = u"error in the command line"_s;
        break;
    case 2:
        meaning = u"the file does not exist"_s;
        break;
    case 3:
        meaning = u"no application was found for it"_s;
        break;
    case 4:
        meaning = u"the application failed"_s;
        break;
    default:
        return u"xdg-open ended with exit status %1"_s.arg(exitCode);
    }
    return u"xdg-open ended with exit status %1 (%2)"_s.arg(exitCode).arg(meaning);
}

} // namespace

void openOnDesktop(const QString& file, const std::shared_ptr<EngineNotifier>& notifier)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString xdgOpen = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (xdgOpen.isEmpty()) {
        notifier->engineFailed(cannotOpen(file, u"xdg-open was not found on the PATH"_s));
        return;
    }
    // Not parented: the process object outlives the engine and deletes itself when
    // xdg-open ends. Left running at exit, it is never killed, so neither is the office.
    auto* process = new QProcess;
    process->setProgram(xdgOpen);
    process->setArguments({QDir::toNativeSeparators(file)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [process, notifier, file](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            notifier->engineFailed(cannotOpen(
                file, u"xdg-open could not be started: %1"_s.arg(process->errorString())));
            process->deleteLater();
        });
    QObject::connect(process, &QProcess::finished, process,
                     [process, notifier, file](int exitCode, QProcess::ExitStatus status) {
                         if (status == QProcess::CrashExit)
                             notifier->engineFailed(
                                 cannotOpen(file, u"xdg-open stopped unexpectedly"_s));
                         else if (exitCode != 0)
                             notifier->engineFailed(cannotOpen(file, xdgOpenFailure(exitCode)));
                         process->deleteLater();
                     });
    process->start();
#else
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        notifier->engineFailed(
            cannotOpen(file, u"the desktop has no application for this kind of file"_s));
#endif
}

} // namespace vellomark::builtin
