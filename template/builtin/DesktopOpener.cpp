#include "template/builtin/DesktopOpener.h"

#include "core/SystemError.h"
#include "template/builtin/EngineSettings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <functional>
#include <string>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_WIN
#include <shellapi.h> // after windows.h, which it needs
#endif

using namespace Qt::StringLiterals;

namespace vellomark::builtin {

namespace {

QString cannotOpen(const QString& file, const QString& cause)
{
    return u"Cannot open the template \"%1\": %2"_s.arg(QDir::toNativeSeparators(file), cause);
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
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
#endif

#ifdef Q_OS_WIN
QString shellFailure(const QString& file, unsigned long error)
{
    switch (error) {
    case ERROR_NO_ASSOCIATION:
        return u"no application is set to open .%1 files (PowerPoint or LibreOffice opens "
               "them)"_s.arg(QFileInfo(file).suffix());
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return u"the file does not exist"_s;
    default:
        return windowsErrorText(error);
    }
}
#endif

// An opening under way: it learns whether it failed once, and tells whoever asks.
class Opening final : public presentation::DesktopOpening
{
public:
    explicit Opening(std::shared_ptr<EngineNotifier> notifier)
        : m_notifier(std::move(notifier))
    {}

    void whenFailed(std::function<void(const std::string& why)> told) override
    {
        if (m_failed)
            told(m_why);
        else
            m_told = std::move(told);
    }

    // The desktop could not open the file: told to the notifier and to the listener.
    void fail(const QString& text)
    {
        if (m_failed)
            return;
        m_failed = true;
        m_why = text.toStdString();
        m_notifier->engineFailed(text);
        if (m_told)
            std::exchange(m_told, {})(m_why);
    }

private:
    std::shared_ptr<EngineNotifier> m_notifier;
    bool m_failed = false;
    std::string m_why;
    std::function<void(const std::string&)> m_told;
};

} // namespace

std::shared_ptr<presentation::DesktopOpening>
openOnDesktop(const QString& file, const std::shared_ptr<EngineNotifier>& notifier)
{
    auto opening = std::make_shared<Opening>(notifier);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString xdgOpen = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (xdgOpen.isEmpty()) {
        opening->fail(cannotOpen(file, u"xdg-open was not found on the PATH"_s));
        return opening;
    }
    // Not parented: the process object outlives the engine and deletes itself when
    // xdg-open ends. Left running at exit, it is never killed, so neither is the office.
    auto* process = new QProcess;
    process->setProgram(xdgOpen);
    process->setArguments({QDir::toNativeSeparators(file)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, opening, file](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         opening->fail(cannotOpen(file, u"xdg-open could not be started: %1"_s.arg(
                                                            process->errorString())));
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, opening, file](int exitCode, QProcess::ExitStatus status) {
                         if (status == QProcess::CrashExit)
                             opening->fail(cannotOpen(file, u"xdg-open stopped unexpectedly"_s));
                         else if (exitCode != 0)
                             opening->fail(cannotOpen(file, xdgOpenFailure(exitCode)));
                         process->deleteLater();
                     });
    process->start();
#elif defined(Q_OS_WIN)
    // The file's default verb: for a template PowerPoint's "New", a presentation made
    // from it. Windows' own "choose an application" box is not shown; the reason reaches
    // the person in the program's words.
    const std::wstring name = QDir::toNativeSeparators(file).toStdWString();
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    execute.lpFile = name.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&execute))
        opening->fail(cannotOpen(file, shellFailure(file, ::GetLastError())));
#else
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        opening->fail(cannotOpen(file, u"the desktop has no application for this kind of file"_s));
#endif
    return opening;
}

} // namespace vellomark::builtin
