#pragma once

// A program instance of its own that a test starts, and what it printed: one line for
// each template written ("written: FILE"), each failure ("failed: TEXT"), each report
// ("report: LINE: DESCRIPTION"), each memory reading ("memory: RUN RSS HWM", in kB), and
// "busy" when a run was still marked busy afterwards.

#include <QProcess>
#include <QStringList>
#include <memory>

namespace vellomark::testing {

struct HelperRun
{
    int exitCode = -1; // -1: crashed or did not end in time
    QStringList written;
    QStringList failures;
    QStringList reports;
    QStringList memory;
    bool busyAfter = false;
};

// Starts the program; standard error passes through to the test's. Wait with finishHelper().
inline std::unique_ptr<QProcess>
startHelper(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program, arguments);
    return process;
}

// Waits for the program (killing it after the time-out) and reads what it printed.
inline HelperRun finishHelper(QProcess& process, int timeoutMs = 300000)
{
    HelperRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    for (const QString& line : lines) {
        if (line.startsWith(u"written: "))
            run.written << line.mid(9);
        else if (line.startsWith(u"failed: "))
            run.failures << line.mid(8);
        else if (line.startsWith(u"report: "))
            run.reports << line.mid(8);
        else if (line.startsWith(u"memory: "))
            run.memory << line.mid(8);
        else if (line == u"busy")
            run.busyAfter = true;
    }
    return run;
}

} // namespace vellomark::testing
