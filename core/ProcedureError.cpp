#include "core/ProcedureError.h"

#include <cstdio>

namespace vellomark {

QString ProcedureError::text() const
{
    return description + u"\r\n" + identity + u"at line " + QString::number(line) + u"\r\r" +
           u"Please email screenshot of this message to " + QStringView(kSupportEmail);
}

void ReportProcedureError(ProcedureErrorReporter& reporter, const QString& identity,
                          const QString& description, qint32 line, bool followsEarlier)
{
    reporter.report(ProcedureError{identity, description, line, followsEarlier});
}

void ProcedureErrorReporter::reportFolded(const FoldedReport& folded)
{
    report(folded.report);
}

QList<FoldedReport> foldReports(const QList<ProcedureError>& reports)
{
    QList<FoldedReport> folded;
    for (const ProcedureError& report : reports) {
        if (report.followsEarlier && !folded.isEmpty())
            ++folded.last().followers;
        else
            folded.append({report, 0});
    }
    return folded;
}

QString followersText(int followers)
{
    return followers == 1 ? QStringLiteral("and 1 later step could not run")
                          : QStringLiteral("and %1 later steps could not run").arg(followers);
}

QList<FoldedReport> CollectingReporter::takeFolded()
{
    const QList<FoldedReport> folded = foldReports(m_reports);
    m_reports.clear();
    return folded;
}

QString displayTextForPlatform(const QString& reportText)
{
#ifdef Q_OS_WIN
    return reportText;
#else
    QString text = reportText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
#endif
}

void StandardErrorReporter::report(const ProcedureError& error)
{
    if (error.followsEarlier && m_count > 0)
        ++m_followers;
    else
        printLine(error.description);
    ++m_count;
}

void StandardErrorReporter::finish()
{
    if (m_followers > 0)
        printLine(followersText(m_followers));
    m_followers = 0;
}

void StandardErrorReporter::printLine(const QString& text) const
{
    const QByteArray line = (m_program + u": " + text).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

} // namespace vellomark
