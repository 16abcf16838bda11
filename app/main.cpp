// Vellomark: the window, or one of the command line's jobs without a window.

#include "app/ApplicationTitle.h"
#include "app/CommandLine.h"
#include "app/Form1.h"
#include "app/MessageBoxReporter.h"
#include "app/ProcedureIdentity.h"
#include "app/Settings.h"
#include "app/TemplateMaker.h"
#include "app/WindowPlatform.h"
#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "core/LargeMemory.h"
#include "core/ProcedureError.h"
#include "core/SystemError.h"
#include "core/Trap.h"
#include "picture/PictureLoader.h"
#include "picture/PictureSubject.h"
#include "preview/PreviewSubject.h"
#include "template/PresenterRegistry.h"
#include "template/TemplateBuilder.h"
#include "template/builtin/BuiltinPresenter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#ifdef Q_OS_WIN
#include <stdlib.h>
#include <windows.h>
#endif
#ifdef Q_OS_WIN
#include <shellapi.h> // after windows.h, which it needs
#else
#include <csignal>
#endif
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

using namespace vellomark;

namespace {

constexpr int kUsageExitCode = 2;

void printLine(std::FILE* stream, const QString& text)
{
#ifdef Q_OS_WIN
    // The console is switched to UTF-8 when the program attaches to it; files and pipes
    // get UTF-8 as well.
    std::fputs(text.toUtf8().constData(), stream);
#else
    std::fputs(text.toLocal8Bit().constData(), stream);
#endif
    std::fputc('\n', stream);
}

#ifdef Q_OS_WIN
// A window program has no console of its own: what a job prints goes to the console it
// was started from, except where its output was sent to a file or a pipe, which stays.
void attachToParentConsole()
{
    const auto redirected = [](DWORD which) {
        const HANDLE handle = ::GetStdHandle(which);
        return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
               ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
    };
    const bool outputRedirected = redirected(STD_OUTPUT_HANDLE);
    const bool errorRedirected = redirected(STD_ERROR_HANDLE);
    if ((outputRedirected && errorRedirected) || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    ::SetConsoleOutputCP(CP_UTF8);
    if (!outputRedirected)
        std::freopen("CONOUT$", "w", stdout);
    if (!errorRedirected)
        std::freopen("CONOUT$", "w", stderr);
}
#endif

// The end of a job that printed to standard output: what it printed must have arrived (a
// full disk, a closed pipe), or the job failed and says why.
int printedExitCode(int exitCode)
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return exitCode;
    const int error = errno;
    printLine(stderr, QStringLiteral("vellomark: cannot write to standard output: ") +
                          systemErrorText(error ? error : EIO));
    return EXIT_FAILURE;
}

// Ends the program at once: no further event of any window is handled, and none of the
// libraries' clean-up runs, which a process that is ending does not need.
[[noreturn]] void endProgramNow(int exitCode)
{
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef __SANITIZE_ADDRESS__
    __lsan_do_leak_check(); // which the sanitizer would otherwise make at exit
#endif
    std::_Exit(exitCode);
}

int listBackgrounds()
{
    for (const BackgroundEntry& entry : backgroundCatalogue())
        printLine(stdout, backgroundRowText(entry.number, QString::fromUtf16(entry.name)));
    return EXIT_SUCCESS;
}

// The settings of this run: what is remembered, with the command line's values over it.
std::unique_ptr<Settings> settingsFor(const CommandLine& commandLine)
{
    std::unique_ptr<Settings> settings = Settings::remembered();
    if (commandLine.slideShape)
        settings->overrideSlideShape(*commandLine.slideShape);
    if (commandLine.previewView)
        settings->overridePreviewView(*commandLine.previewView);
    if (commandLine.coloursFromPicture)
        settings->overrideColoursFromPicture(*commandLine.coloursFromPicture);
    return settings;
}

// The builder's temporary picture needs a folder it can write to: "TEMP" when it names one,
// else the platform's temporary folder, else the folder the template goes to, which must
// take files anyway.
void chooseTemporaryFolder(const QString& templateFile)
{
    const auto writable = [](const QString& folder) {
        const QFileInfo info(folder);
        return !folder.isEmpty() && info.isDir() && info.isWritable();
    };
    if (writable(temporaryPictureDirectory()))
        return;
    const QString fallback =
        writable(QDir::tempPath()) ? QDir::tempPath() : QFileInfo(templateFile).absolutePath();
#ifdef Q_OS_WIN
    _wputenv_s(L"TEMP",
               reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(fallback).utf16()));
#else
    qputenv("TEMP", QFile::encodeName(fallback));
#endif
}

// The builder's steps for one background or picture file with the built-in engine,
// writing the file.
int exportTemplate(const CommandLine& commandLine, const Settings& settings)
{
    const SlideShape shape = settings.slideShape();
    const QString& file = commandLine.exportFile;
    // The picture, the decoder's own buffers, the bitmap read back and the compressed
    // picture: about four times the largest picture's pixels (5 MB for a background, 19 MB
    // for a picture fitted to 16:9 slides).
    prepareHeapForOnePicture(std::size_t(commandLine.exportNumber ? 24 : 80) << 20);
    chooseTemporaryFolder(file);

    // A picture of the person's is read and fitted before anything is made of it: one that
    // cannot be used ends the run with the reason. A background is the builder's to read.
    const PreviewSubject subject = commandLine.exportNumber
                                       ? PreviewSubject::ofBackground(commandLine.exportNumber)
                                       : PreviewSubject::ofFile(commandLine.exportPicture);
    std::shared_ptr<const TemplateDesign> design;
    const auto designOf = [&](const QImage& picture, std::vector<QRectF> faces = {}) {
        return designTemplate(picture, shape, settings.coloursFromPicture(), std::move(faces));
    };
    if (!subject.isBackground()) {
        PictureLibrary unused;
        const picture::FittedPicture fitted = subjectPicture(subject, shape, unused);
        if (!fitted.ok()) {
            printLine(stderr, QStringLiteral("vellomark: ") + fitted.error);
            return EXIT_FAILURE;
        }
        design = designOf(fitted.image,
                          picture::facesInCrop(fitted.faces, fitted.whole.size(), fitted.crop));
    }

    auto presenter = builtin::makeBuiltinPresenter(builtin::EngineSettings::forFile(file, nullptr));
    StandardErrorReporter reporter(QStringLiteral("vellomark"));
    // No window shows the picture: once the builder has written it, its memory can take the
    // one read back.
    TemplateMaker maker(
        *presenter, [] { return kBackgroundCount; },
        [&] {
            if (!design) {
                // Kept by no library: the builder's copy is the only one.
                PictureLibrary library;
                design = designOf(subjectPicture(subject, shape, library).image);
            }
            return std::exchange(design, nullptr);
        });
    const ClickOutcome outcome = maker.click(reporter);
    reporter.finish();
    if (outcome.result == ClickOutcome::Result::Failed)
        printLine(stderr, QStringLiteral("vellomark: ") + outcome.failure);
    return reporter.count() == 0 && outcome.result == ClickOutcome::Result::Saved ? EXIT_SUCCESS
                                                                                  : EXIT_FAILURE;
}

int runWindow(PresenterChoice presenterChoice, const QString& picture, Settings& settings)
{
    MessageBoxReporter reporter;
    auto presenter =
        createPresenter(presenterChoice, builtin::EngineSettings::forDocumentsFolder(nullptr));

    Form1Environment environment;
    environment.reporter = &reporter;
    environment.presenter = presenter.get();
    environment.settings = &settings;
    environment.programFolder = QCoreApplication::applicationDirPath();
    environment.presenceActions.showMessage = [](const QString& message) {
        QMessageBox box(QMessageBox::NoIcon, applicationTitle(), message, QMessageBox::Ok);
        box.exec();
    };
    environment.presenceActions.endProgram = [] {
        endProgramNow(EXIT_FAILURE);
    };
    environment.endProgram = [] {
        endProgramNow(EXIT_SUCCESS);
    };

    Form1 form(std::move(environment));
    form.Form_Load();
    form.show();
    // "vellomark FILE" (a file manager's "Open with"): the window shows that picture; one it
    // cannot read is refused in a box over the window, which then shows the built-ins.
    if (!picture.isEmpty())
        form.openPicture(picture);
    // Decode the pictures that are slow to decode while the person looks at the first.
    QTimer::singleShot(0, &form, [&form] { form.stores().library.prefetch({4, 15}); });
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
#ifndef Q_OS_WIN
    // A file size limit makes a write fail with its cause instead of killing the program,
    // so the person hears which template could not be written and why.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QStringList arguments;
#ifdef Q_OS_WIN
    // The wide command line: file names in any language, whatever the system's code page.
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.append(QString::fromWCharArray(wide[i]));
        ::LocalFree(wide);
    }
#else
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
#endif
    const CommandLine commandLine = parseCommandLine(arguments);

    QCoreApplication::setApplicationName(QStringLiteral("vellomark"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLOMARK_VERSION));
    QCoreApplication::setOrganizationName(QString::fromUtf16(kProductName));

    if (commandLine.action != CommandLine::Action::Window) {
#ifdef Q_OS_WIN
        attachToParentConsole();
#endif
        QCoreApplication application(argc, argv);
        switch (commandLine.action) {
        case CommandLine::Action::Help:
            printLine(stdout, commandLineHelp());
            return printedExitCode(EXIT_SUCCESS);
        case CommandLine::Action::Version:
            printLine(stdout, QStringLiteral("vellomark " VELLOMARK_VERSION));
            return printedExitCode(EXIT_SUCCESS);
        case CommandLine::Action::List:
            return printedExitCode(listBackgrounds());
        case CommandLine::Action::Export:
            // The template is written and closed by now.
            endProgramNow(exportTemplate(commandLine, *settingsFor(commandLine)));
        case CommandLine::Action::UsageError:
        case CommandLine::Action::Window:
            break;
        }
        printLine(stderr, QStringLiteral("vellomark: ") + commandLine.text);
        printLine(stderr, QStringLiteral("Try 'vellomark --help' for more information."));
        return kUsageExitCode;
    }

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without a display Qt aborts the program, also on a platform asked for by name. What the
    // display servers' platforms need is checked first; then Qt tries them, quietly, and then
    // one that needs no display, and what is missing is said in one line.
    const QByteArray askedPlatforms = qgetenv("QT_QPA_PLATFORM");
    const auto environment = [](const char* name) {
        return qEnvironmentVariable(name);
    };
    const WindowPlatforms platforms =
        windowPlatforms(QString::fromLocal8Bit(askedPlatforms), environment);
    if (!platforms.missing.isEmpty()) {
        printLine(stderr,
                  QStringLiteral("vellomark: cannot open the window: ") + platforms.missing);
        return EXIT_FAILURE;
    }
    if (!platforms.tried.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", platforms.tried);
        QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.*=false"));
    }
#endif
    QApplication application(argc, argv);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!platforms.tried.isEmpty()) {
        QLoggingCategory::setFilterRules(QString());
        // The programs started from here (the desktop's opener, an office) choose their own.
        if (askedPlatforms.isNull())
            qunsetenv("QT_QPA_PLATFORM");
        else
            qputenv("QT_QPA_PLATFORM", askedPlatforms);
        if (QGuiApplication::platformName() == u"minimal") {
            printLine(stderr,
                      QStringLiteral("vellomark: cannot open the window: ") +
                          unreachableDisplay(QString::fromLocal8Bit(askedPlatforms), environment));
            return EXIT_FAILURE;
        }
    }
#endif
    QGuiApplication::setDesktopFileName(QStringLiteral("app.vellomark.Vellomark"));
    const std::unique_ptr<Settings> settings = settingsFor(commandLine);
    return runWindow(commandLine.presenterChoice, commandLine.openPicture, *settings);
}
