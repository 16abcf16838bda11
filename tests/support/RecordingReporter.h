#pragma once

#include "core/ProcedureError.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace vellomark::testing {

// Keeps every failure report instead of showing it; optionally runs an action while a
// report is "shown", as a person might act while a box is open.
class RecordingReporter final : public ProcedureErrorReporter
{
public:
    void report(const ProcedureError& error) override
    {
        reports.append(error);
        if (whileShown)
            whileShown(error);
    }
    // A folded report is kept as its report, with the number that only followed from it.
    void reportFolded(const FoldedReport& folded) override
    {
        followers.append(folded.followers);
        report(folded.report);
    }

    QList<qint32> lines() const
    {
        QList<qint32> result;
        for (const ProcedureError& error : reports)
            result.append(error.line);
        return result;
    }

    // Every report as "line N: description", one a line: for failure messages.
    QString text() const
    {
        QStringList lines;
        for (const ProcedureError& error : reports)
            lines << QStringLiteral("line %1: %2").arg(error.line).arg(error.description);
        return lines.join(QLatin1Char('\n'));
    }

    QList<ProcedureError> reports;
    QList<int> followers; // of each folded report, in order
    std::function<void(const ProcedureError&)> whileShown;
};

} // namespace vellomark::testing
