#include "app/MessageBoxReporter.h"

#include <QMessageBox>

namespace vellomark {

void MessageBoxReporter::report(const ProcedureError& error)
{
    reportFolded({error, 0});
}

void MessageBoxReporter::reportFolded(const FoldedReport& folded)
{
    QMessageBox box(QMessageBox::Warning, QString::fromUtf16(kProcedureErrorTitle),
                    displayTextForPlatform(folded.report.text()), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if (folded.followers > 0) {
        const QString followers = followersText(folded.followers);
        box.setInformativeText(followers.at(0).toUpper() + followers.mid(1) +
                               QStringLiteral(" because of it."));
    }
    box.exec();
}

} // namespace vellomark
