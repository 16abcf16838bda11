#pragma once

#include "core/FollowOnFailure.h"
#include "core/ProcedureError.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace vellomark {

// The failure trap of a procedure with numbered lines. Each step runs through it with
// its line number: a failing step is reported and the procedure goes on with the next
// step; nothing is retried and the procedure is never left early by a failure.
class Trap
{
public:
    Trap(ProcedureErrorReporter& reporter, QString identity)
        : m_reporter(reporter)
        , m_identity(std::move(identity))
    {}

    // Runs one step. A failure is reported with this line number.
    template <typename Step> void step(qint32 line, Step&& action)
    {
        try {
            std::forward<Step>(action)();
        } catch (const std::exception& e) {
            report(line, e);
        } catch (...) {
            report(line, QStringLiteral("Unknown failure"));
        }
    }

    // Evaluates the test of a conditional. A failing test is reported and counts as
    // passed: execution goes on inside the block it guards.
    template <typename Test> bool test(qint32 line, Test&& condition)
    {
        try {
            return static_cast<bool>(std::forward<Test>(condition)());
        } catch (const std::exception& e) {
            report(line, e);
        } catch (...) {
            report(line, QStringLiteral("Unknown failure"));
        }
        return true;
    }

    const QString& identity() const { return m_identity; }
    ProcedureErrorReporter& reporter() const { return m_reporter; }

private:
    void report(qint32 line, const std::exception& failure)
    {
        ReportProcedureError(m_reporter, m_identity, QString::fromUtf8(failure.what()), line,
                             dynamic_cast<const FollowOnFailure*>(&failure) != nullptr);
    }
    void report(qint32 line, const QString& description)
    {
        ReportProcedureError(m_reporter, m_identity, description, line);
    }

    ProcedureErrorReporter& m_reporter;
    QString m_identity;
};

// Runs a procedure that has no trap of its own: its failures are shown to nobody, but they
// are not lost either: each goes to standard error, "vellomark: NAME: what failed".
template <typename Procedure> void runUntrapped(const char* name, Procedure&& procedure)
{
    try {
        std::forward<Procedure>(procedure)();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vellomark: %s: %s\n", name, e.what());
    }
}

} // namespace vellomark
