#pragma once

// What the fuzz targets share: Qt without a display and without its warnings on the
// terminal (a broken input makes many; printing them would slow each run tenfold).

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>

namespace vellomark::fuzz {

inline void quietMessages(QtMsgType type, const QMessageLogContext&, const QString&)
{
    // A fatal message ends the run like a crash: that is a finding.
    if (type == QtFatalMsg)
        std::abort();
}

// Call before the first Qt object is made.
inline void prepareQt()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
}

} // namespace vellomark::fuzz
