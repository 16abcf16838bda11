// The template builder as the button runs it, with the built-in engine writing into a
// documents folder, as a program instance of its own: for two instances at once, for
// limits set on a process and for long runs. Each run takes the next background from
// the picture stores, as a click after choosing it in the list would.
//
//   vellomark_builder_driver --documents DIR [--runs N] [--first-background N]
//       [--temp DIR] [--wait-for FILE] [--file-size-limit BYTES] [--memory-at N,N,...]
//
// Prints one line per event:
//   written: PATH      failed: TEXT      report: LINE: DESCRIPTION
//   memory: RUN RSS_KB PEAK_RSS_KB       busy   (the builder was still busy after a run)
// and exits with 0 when nothing failed, 1 when something did, 2 when it could not start.

#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "core/ProcedureError.h"
#include "preview/PreviewSelection.h"
#include "template/TemplateBuilder.h"
#include "template/builtin/BuiltinPresenter.h"
#include "tests/support/BuilderRun.h"
#include "tests/support/FileSizeLimit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <cstdio>

using namespace vellomark;

namespace {

void printLine(const QString& text)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class PrintingNotifier final : public builtin::EngineNotifier
{
public:
    void templateWritten(const QString& file) override
    {
        printLine(QStringLiteral("written: ") + file);
    }
    void engineFailed(const QString& text) override
    {
        failed = true;
        printLine(QStringLiteral("failed: ") + text);
    }
    bool failed = false;
};

class PrintingReporter final : public ProcedureErrorReporter
{
public:
    void report(const ProcedureError& error) override
    {
        reported = true;
        printLine(QStringLiteral("report: %1: %2").arg(error.line).arg(error.description));
    }
    bool reported = false;
};

// Resident and peak resident memory of this process, in kB, as the kernel counts them.
std::pair<qint64, qint64> residentMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    qint64 rss = -1;
    qint64 peak = -1;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 2 && fields[0] == "VmRSS:")
                rss = fields[1].toLongLong();
            else if (fields.size() >= 2 && fields[0] == "VmHWM:")
                peak = fields[1].toLongLong();
        }
    }
    return {rss, peak};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption documents(QStringLiteral("documents"),
                                       QStringLiteral("Folder the templates go to."),
                                       QStringLiteral("dir"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Clicks."),
                                  QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption firstBackground(QStringLiteral("first-background"),
                                             QStringLiteral("Background of the first click."),
                                             QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption temp(QStringLiteral("temp"), QStringLiteral("TEMP for the run."),
                                  QStringLiteral("dir"));
    const QCommandLineOption waitFor(QStringLiteral("wait-for"),
                                     QStringLiteral("Start once this file exists."),
                                     QStringLiteral("file"));
    const QCommandLineOption sizeLimit(QStringLiteral("file-size-limit"),
                                       QStringLiteral("Largest file this process may write."),
                                       QStringLiteral("bytes"));
    const QCommandLineOption memoryAt(QStringLiteral("memory-at"),
                                      QStringLiteral("Runs after which to print memory."),
                                      QStringLiteral("list"));
    parser.addOptions({documents, runs, firstBackground, temp, waitFor, sizeLimit, memoryAt});
    parser.process(application);
    if (!parser.isSet(documents)) {
        std::fprintf(stderr, "vellomark_builder_driver: --documents is needed\n");
        return 2;
    }
    if (parser.isSet(temp))
        qputenv("TEMP", QFile::encodeName(parser.value(temp)));
    QSet<int> memoryRuns;
    for (const QString& run : parser.value(memoryAt).split(QLatin1Char(','), Qt::SkipEmptyParts))
        memoryRuns.insert(run.toInt());

    // Everything that may allocate or open files lazily is made before the limit.
    auto notifier = std::make_shared<PrintingNotifier>();
    const auto presenter = builtin::makeBuiltinPresenter(
        builtin::EngineSettings{parser.value(documents), {}, false, notifier});
    PictureStores stores;
    PrintingReporter reporter;
    int background = parser.value(firstBackground).toInt();
    TemplateBuilder builder(*presenter,
                            {[] { return kBackgroundCount; },
                             [&] {
                                 const StorePick pick = pickPicture(background);
                                 return designTemplate(stores.store(pick.store).picture(pick.index),
                                                       SlideShape::Standard, false);
                             }});
    stores.store(pickPicture(background).store).picture(pickPicture(background).index);

    if (parser.isSet(sizeLimit) && !testing::limitFileSize(parser.value(sizeLimit).toLongLong())) {
        std::fprintf(stderr, "vellomark_builder_driver: cannot limit the file size\n");
        return 2;
    }
    if (parser.isSet(waitFor)) {
        const QDeadlineTimer deadline(60000);
        while (!QFileInfo::exists(parser.value(waitFor)) && !deadline.hasExpired())
            QThread::usleep(200);
    }

    const int count = parser.value(runs).toInt();
    for (int run = 1; run <= count; ++run) {
        testing::clickButton(builder, reporter);
        if (builder.busy())
            printLine(QStringLiteral("busy"));
        if (memoryRuns.contains(run)) {
            const auto [rss, peak] = residentMemory();
            printLine(QStringLiteral("memory: %1 %2 %3").arg(run).arg(rss).arg(peak));
        }
        background = background % kBackgroundCount + 1;
    }
    return notifier->failed || reporter.reported ? 1 : 0;
}
