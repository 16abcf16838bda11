// The template builder's sequence through the LibreOffice presenter, against python-uno
// doing the same sequence over the same kind of connection (builder_sequence.py), taken
// in turns in one run so that both see the same machine. Warm: the office already runs.
// Cold: from starting the office's program to the last step. Prints medians.
//
// Run through run.sh, which sets the module's folder, a private profile and headless
// mode: bench_libreoffice [--rounds N] [--cold-rounds M]

#include "template/ObjectModel.h"
#include "template/libreoffice/LibreOfficeLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace vellomark;
using namespace vellomark::presentation;

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The builder's steps, in its order, without the bitmap writing and the reports. With
// `steps`, adds each step's seconds to it (for --steps).
double ours(Presenter& presenter, const std::string& picture,
            std::vector<std::vector<double>>* steps = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    qint64 last = 0;
    std::size_t step = 0;
    auto lap = [&] {
        if (!steps)
            return;
        const qint64 now = timer.nsecsElapsed();
        if (steps->size() <= step)
            steps->resize(step + 1);
        (*steps)[step++].push_back((now - last) / 1e9);
        last = now;
    };
    {
        const std::shared_ptr<Application> application = presenter.createApplication();
        lap();
        const std::shared_ptr<Presentation> presentation =
            application->presentations()->add(msoTrue);
        lap();
        presentation->slides()->add(1, ppLayoutTitle);
        presentation->slides()->add(2, ppLayoutText);
        lap();
        application->setVisible(msoTrue);
        lap();
        if (application->activePresentation()->hasTitleMaster() != 0)
            qFatal("Impress has no title master");
        std::shared_ptr<ShapeRange> background =
            application->activePresentation()->slideMaster()->background();
        background->fill()->setVisible(msoTrue);
        background->fill()->foreColor()->setRGB(rgbWhite);
        background->fill()->backColor()->setSchemeColor(ppAccent1);
        background->fill()->setTransparency(opaque);
        lap();
        background->fill()->userPicture(picture);
        background.reset();
        lap();
        const std::shared_ptr<SlideRange> slides =
            application->activePresentation()->slides()->range();
        slides->setFollowMasterBackground(msoTrue);
        slides->setDisplayMasterShapes(msoTrue);
        lap();
    }
    lap();
    return timer.nsecsElapsed() / 1e9;
}

struct PythonRun
{
    double inScript = 0.0; // as the script measured it
    double process = 0.0;  // interpreter start-up included
};

PythonRun python(const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess script;
    script.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(VELLOMARK_BENCH_PYTHON_SEQUENCE)} + arguments);
    if (!script.waitForFinished(120000) || script.exitCode() != 0)
        qFatal("python-uno: %s", script.readAllStandardError().constData());
    PythonRun run;
    run.process = timer.nsecsElapsed() / 1e9;
    const QByteArray output = script.readAllStandardOutput().trimmed();
    run.inScript = output.mid(output.lastIndexOf(' ') + 1).toDouble();
    return run;
}

QList<qint64> officeProcesses(const QString& profileUrl)
{
    const QByteArray argument = "-env:UserInstallation=" + profileUrl.toUtf8();
    QList<qint64> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (isPid && commandLine.open(QIODevice::ReadOnly) &&
            commandLine.readAll().split('\0').contains(argument)) {
            pids << pid;
        }
    }
    return pids;
}

// The pipes in /tmp that the processes listen on: an office ended by a signal leaves
// them behind.
QStringList pipesOf(const QList<qint64>& pids)
{
    QSet<QByteArray> sockets;
    for (qint64 pid : pids) {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
            const QByteArray target = QFile::encodeName(QFile::symLinkTarget(fds.filePath(fd)));
            const qsizetype at = target.indexOf("socket:[");
            if (at >= 0)
                sockets << target.mid(at + 8).chopped(1);
        }
    }
    QStringList pipes;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (table.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 8 && sockets.contains(fields[6]) &&
                fields[7].startsWith("/tmp/OSL_PIPE_"))
                pipes << QFile::decodeName(fields[7]);
        }
    }
    return pipes;
}

void endOffice(const QString& profileUrl)
{
    const QList<qint64> pids = officeProcesses(profileUrl);
    const QStringList pipes = pipesOf(pids);
    for (qint64 pid : pids)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    QElapsedTimer timer;
    timer.start();
    while (!officeProcesses(profileUrl).isEmpty()) {
        if (timer.elapsed() > 20000) {
            for (qint64 pid : officeProcesses(profileUrl))
                ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
        QThread::msleep(50);
    }
    for (const QString& pipe : pipes)
        QFile::remove(pipe);
}

std::unique_ptr<Presenter> loadPresenter()
{
    QString whyNot;
    std::unique_ptr<Presenter> presenter = loadLibreOfficePresenter(&whyNot);
    if (!presenter)
        qFatal("%s", qPrintable(whyNot));
    return presenter;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    auto option = [&](const QString& name, int fallback) {
        const qsizetype at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : fallback;
    };
    const int rounds = option(QStringLiteral("--rounds"), 15);
    const int coldRounds = option(QStringLiteral("--cold-rounds"), 3);

    const QString profileUrl = qEnvironmentVariable("VELLOMARK_LIBREOFFICE_PROFILE");
    if (!profileUrl.startsWith(QStringLiteral("file:")))
        qFatal("VELLOMARK_LIBREOFFICE_PROFILE must be a file URL (run.sh sets it)");
    const QStringList headless = qEnvironmentVariable("VELLOMARK_LIBREOFFICE_HEADLESS") == u"1"
                                     ? QStringList{QStringLiteral("--headless")}
                                     : QStringList{};

    // What the program's start-up pays for the presenter: loading the module, then the
    // presence check (which starts the UNO runtime, but no office).
    QElapsedTimer startup;
    startup.start();
    const std::unique_ptr<Presenter> checked = loadPresenter();
    const double moduleLoad = startup.nsecsElapsed() / 1e9;
    if (!checked->isInstalled())
        qFatal("LibreOffice is not installed");
    const double presenceCheck = startup.nsecsElapsed() / 1e9 - moduleLoad;

    // A background picture as the builder hands it over: a 1024 x 768 BMP.
    QTemporaryDir folder;
    const QString picturePath = folder.filePath(QStringLiteral("background.bmp"));
    QImage picture(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    }
    if (!picture.save(picturePath, "BMP"))
        qFatal("cannot write %s", qPrintable(picturePath));
    const std::string pictureFile = QFile::encodeName(picturePath).toStdString();

    int pipes = 0;
    auto pythonPipe = [&] {
        return QStringLiteral("vellomark-bench-%1-%2").arg(::getpid()).arg(++pipes);
    };
    auto pythonArguments = [&](const QString& pipe, bool spawn) {
        QStringList list{QStringLiteral("--pipe"), pipe, QStringLiteral("--picture"), picturePath};
        if (spawn)
            list << QStringLiteral("--spawn") << QStringLiteral("--profile") << profileUrl
                 << headless;
        return list;
    };

    // The profile's first start takes longer than any later one: not measured.
    python(pythonArguments(pythonPipe(), true));
    endOffice(profileUrl);

    std::vector<double> oursCold, pythonCold, pythonColdProcess;
    for (int round = 0; round < coldRounds; ++round) {
        const std::unique_ptr<Presenter> presenter = loadPresenter();
        oursCold.push_back(ours(*presenter, pictureFile));
        endOffice(profileUrl);
        const PythonRun run = python(pythonArguments(pythonPipe(), true));
        pythonCold.push_back(run.inScript);
        pythonColdProcess.push_back(run.process);
        endOffice(profileUrl);
    }

    // Warm: the office runs, started by the python side; our presenter reaches it once
    // (handing its own start over to it) before the measured rounds.
    const QString warmPipe = pythonPipe();
    python(pythonArguments(warmPipe, true));
    const std::unique_ptr<Presenter> presenter = loadPresenter();
    ours(*presenter, pictureFile);
    std::vector<double> oursWarm, pythonWarm, pythonWarmProcess;
    std::vector<std::vector<double>> steps;
    const bool showSteps = arguments.contains(QStringLiteral("--steps"));
    for (int round = 0; round < rounds; ++round) {
        oursWarm.push_back(ours(*presenter, pictureFile, showSteps ? &steps : nullptr));
        const PythonRun run = python(pythonArguments(warmPipe, false));
        pythonWarm.push_back(run.inScript);
        pythonWarmProcess.push_back(run.process);
    }
    endOffice(profileUrl);

    std::printf("LibreOffice Impress, the builder's sequence, 1024x768 BMP, medians\n");
    std::printf("%-30s %10s %14s %16s\n", "", "ours", "python-uno", "python process");
    std::printf("%-30s %8.3f s %12.3f s %14.3f s   (%d rounds)\n", "warm: office running",
                median(oursWarm), median(pythonWarm), median(pythonWarmProcess), rounds);
    std::printf("%-30s %8.3f s %12.3f s %14.3f s   (%d rounds)\n", "cold: start to done",
                median(oursCold), median(pythonCold), median(pythonColdProcess), coldRounds);
    std::printf("start-up: module loaded in %.3f s, presence check %.3f s\n", moduleLoad,
                presenceCheck);
    if (showSteps) {
        static const char* const names[] = {"connect",         "new presentation", "two slides",
                                            "show the window", "fill settings",    "picture",
                                            "slides follow",   "release"};
        std::printf("ours, warm, step medians:");
        for (std::size_t i = 0; i < steps.size() && i < std::size(names); ++i)
            std::printf(" %s %.3f s;", names[i], median(steps[i]));
        std::printf("\n");
    }
    return 0;
}
