#include "core/ProcedureError.h"

#include <cstdio>

namespace vellomark {

QString ProcedureError::text() const
{
    return description + u"\r\n" + identity + u"at line " + QString::number(line) + u"\r\r" +
           u"Please email screenshot of this message to " + QStringView(kSupportEmail);
}

void ReportProcedureError(ProcedureErrorReporter& reporter, const QString& identity,
                          const QString& description, qint32 line)
{
    reporter.report(ProcedureError{identity, description, line});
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
    ++m_count;
    const QByteArray text = displayTextForPlatform(error.text()).toLocal8Bit();
    std::fprintf(stderr, "%s: %s\n", "Application Error", text.constData());
    std::fflush(stderr);
}

} // namespace vellomark
