#include "app/MessageBoxReporter.h"

#include <QMessageBox>

namespace vellomark {

void MessageBoxReporter::report(const ProcedureError& error)
{
    QMessageBox box(QMessageBox::Warning, QString::fromUtf16(kProcedureErrorTitle),
                    displayTextForPlatform(error.text()), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace vellomark
