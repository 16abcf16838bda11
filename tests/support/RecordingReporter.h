#pragma once

#include "ProcedureError.h"

#include <QList>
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

    QList<qint32> lines() const
    {
        QList<qint32> result;
        for (const ProcedureError& error : reports)
            result.append(error.line);
        return result;
    }

    QList<ProcedureError> reports;
    std::function<void(const ProcedureError&)> whileShown;
};

} // namespace vellomark::testing
