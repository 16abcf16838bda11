#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <utility>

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
    // The failure only follows from an earlier one of the same run (FollowOnFailure).
    bool followsEarlier = false;

    // The report text: description, CR LF, identity, "at line N", CR CR and the request
    // for a screenshot, exactly in that order.
    QString text() const;
};

// The reports of one run as a person is told them: each report that does not only follow
// from an earlier one, with the number of later reports that do (until the next).
struct FoldedReport
{
    ProcedureError report;
    int followers = 0;
};
// Where failure reports go: a modal box in the window, standard error on the command
// line, a list in the tests. report() returns once the person has seen the report.
class ProcedureErrorReporter
{
public:
    virtual ~ProcedureErrorReporter() = default;
    virtual void report(const ProcedureError& error) = 0;
    // A report with the number of later ones that only follow from it (FoldedReport), told
    // as one; without more to say, the report alone.
    virtual void reportFolded(const FoldedReport& folded);
};

// Builds the report and hands it to the reporter; returns when the report was closed.
void ReportProcedureError(ProcedureErrorReporter& reporter, const QString& identity,
                          const QString& description, qint32 line, bool followsEarlier = false);

QList<FoldedReport> foldReports(const QList<ProcedureError>& reports);

// "and 1 later step could not run", "and 20 later steps could not run".
QString followersText(int followers);

// Keeps the reports of one run, to be told folded when it ends.
class CollectingReporter final : public ProcedureErrorReporter
{
public:
    void report(const ProcedureError& error) override { m_reports.append(error); }
    // The folded reports; the reporter is empty again.
    QList<FoldedReport> takeFolded();

private:
    QList<ProcedureError> m_reports;
};

// Tells a command-line run's failures on standard error as a command-line tool does, one
// line each, "PROGRAM: what failed: cause"; reports that only follow from an earlier one are
// counted, and finish() tells their number in one line.
class StandardErrorReporter final : public ProcedureErrorReporter
{
public:
    explicit StandardErrorReporter(QString program)
        : m_program(std::move(program))
    {}

    void report(const ProcedureError& error) override;
    // Tells how many reports only followed from earlier ones, if any did.
    void finish();
    // Every report, folded or not.
    int count() const { return m_count; }

private:
    void printLine(const QString& text) const;

    QString m_program;
    int m_count = 0;
    int m_followers = 0;
};

// The report text as a message box on this platform shows it: the bare CR of the
// report text is a line break on Windows, so it becomes one here too.
QString displayTextForPlatform(const QString& reportText);

} // namespace vellomark
