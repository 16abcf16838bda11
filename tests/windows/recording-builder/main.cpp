// What the window makes PowerPoint do when a person has picked a background and presses
// "Start Creating Template", written down on Linux: the window's steps with the PowerPoint
// presenter over the recording stand-in of the presenter's tests, answering as the COM
// stand-in (tests/windows/powerpoint-standin) answers under Wine. Its log is what the
// installed Windows program must make the stand-in record:
//
//     recording-builder BACKGROUND 4:3|16:9 colours|plain ANSWERS LOG
//
// BACKGROUND is the row's number (1 to 39), then the slides' shape and the design
// (colours from the picture, or plain: --design picture or plain). ANSWERS is the
// stand-in's answers file (StandInAnswers.h); LOG gets every operation, one a line, as
// RecordingAutomation describes them: the presence check at start-up, then the click.
// Reports the click made go to standard error; the exit code is 1 when there were any.

#include "app/TemplateMaker.h"
#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "core/ProcedureError.h"
#include "preview/PreviewSubject.h"
#include "template/PresenceCheck.h"
#include "template/TemplateDesign.h"
#include "template/powerpoint/PowerPointPresenter.h"
#include "tests/support/RecordingReporter.h"
#include "tests/template/powerpoint/RecordingAutomation.h"
#include "tests/windows/powerpoint-standin/StandInAnswers.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

using namespace vellomark;
using vellomark::powerpoint::testing::RecordingAutomation;

namespace {

void printLine(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

bool writeLog(const QString& path, const RecordingAutomation& recording)
{
    QFile log(path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString& line : powerpoint::testing::describe(recording.operations()))
        log.write(line.toUtf8() + '\n');
    return log.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const auto usage = [](const QString& problem) {
        printLine(stderr, QStringLiteral("recording-builder: ") + problem);
        printLine(stderr, QStringLiteral("usage: recording-builder BACKGROUND 4:3|16:9 "
                                         "colours|plain ANSWERS LOG"));
        return 2;
    };
    if (arguments.size() != 6)
        return usage(QStringLiteral("five arguments expected"));
    bool isNumber = false;
    const int background = arguments[1].toInt(&isNumber);
    if (!isNumber || background < 1 || background > kBackgroundCount)
        return usage(QStringLiteral("no background %1").arg(arguments[1]));
    const std::optional<SlideShape> shape = slideShapeNamed(arguments[2]);
    if (!shape)
        return usage(QStringLiteral("no slide shape %1").arg(arguments[2]));
    if (arguments[3] != u"colours" && arguments[3] != u"plain")
        return usage(QStringLiteral("colours or plain, not %1").arg(arguments[3]));
    const bool coloursFromPicture = arguments[3] == u"colours";
    const QString logPath = arguments[5];

    const auto recording = std::make_shared<RecordingAutomation>();
    if (const std::string problem =
            powerpoint::testing::readStandInAnswers(arguments[4].toStdString(), *recording);
        !problem.empty())
        return usage(QString::fromStdString(problem));
    const std::unique_ptr<presentation::Presenter> presenter =
        powerpoint::makePowerPointPresenter(recording);

    // Form_Load's last step: the presence check, which ends the program when PowerPoint
    // cannot be created.
    const auto endWithLog = [&](int status) {
        if (!writeLog(logPath, *recording)) {
            printLine(stderr, QStringLiteral("recording-builder: cannot write ") + logPath);
            return 2;
        }
        return status;
    };
    PresenceCheckActions presence;
    presence.showMessage = [](const QString& message) {
        printLine(stderr, message);
    };
    presence.endProgram = [&] {
        std::exit(endWithLog(EXIT_FAILURE));
    };
    CheckPowerPointInstalled(*presenter, presence);

    // The click with the background's row chosen: the design the preview shows, made from
    // the picture the preview pane shows for a background (without faces: only a picture
    // of the person's is searched for them), as ShownDesign makes it.
    PictureLibrary library;
    const PreviewSubject subject = PreviewSubject::ofBackground(background);
    TemplateMaker maker(
        *presenter, [] { return kBackgroundCount; },
        [&] {
            return designTemplate(subjectPicture(subject, *shape, library).image, *shape,
                                  coloursFromPicture);
        });
    testing::RecordingReporter reporter;
    const ClickOutcome outcome = maker.click(reporter);
    for (const ProcedureError& report : reporter.reports)
        printLine(stderr, QStringLiteral("line %1: %2").arg(report.line).arg(report.description));
    if (const QString line = outcomeLine(outcome); !line.isEmpty())
        printLine(stdout, line);
    return endWithLog(reporter.reports.isEmpty() ? EXIT_SUCCESS : EXIT_FAILURE);
}
