#pragma once

#include <QString>
#include <QtGlobal>

namespace vellomark {

// The support address that every failure report asks the person to write to.
inline constexpr char16_t kSupportEmail[] = u"support@vellomark.app";

// The title of the failure report box.
inline constexpr char16_t kProcedureErrorTitle[] = u"Application Error";

// One failed line of a trapped procedure.
struct ProcedureError
{
    QString identity;
    QString description;
    qint32 line = 0;

    // The report text: description, CR LF, identity, "at line N", CR CR and the request
    // for a screenshot, exactly in that order.
    QString text() const;
};

// Where failure reports go: a modal box in the window, standard error on the command
// line, a list in the tests. report() returns once the person has seen the report.
class ProcedureErrorReporter
{
public:
    virtual ~ProcedureErrorReporter() = default;
    virtual void report(const ProcedureError& error) = 0;
};

// Builds the report and hands it to the reporter; returns when the report was closed.
void ReportProcedureError(ProcedureErrorReporter& reporter, const QString& identity,
                          const QString& description, qint32 line);

// Writes each report to standard error, for runs without a window.
class StandardErrorReporter final : public ProcedureErrorReporter
{
public:
    void report(const ProcedureError& error) override;
    int count() const { return m_count; }

private:
    int m_count = 0;
};

// The report text as a message box on this platform shows it: the bare CR of the
// report text is a line break on Windows, so it becomes one here too.
QString displayTextForPlatform(const QString& reportText);

} // namespace vellomark
