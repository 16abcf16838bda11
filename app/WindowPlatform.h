#pragma once

// The platform the window opens on where Qt chooses among display servers (X11, Wayland), and
// why it cannot open: Qt itself ends the program when no platform it is given can start.

#include <QByteArray>
#include <QString>
#include <functional>

namespace vellomark {

// An environment variable's value; empty when it is not set.
using EnvironmentLookup = std::function<QString(const char* name)>;

struct WindowPlatforms
{
    // What QT_QPA_PLATFORM is while Qt starts: the platforms to try, then one that needs no
    // display, which Qt takes when none of them could start. Empty: as it is.
    QByteArray tried;
    // Why none of them can open the window, known before trying; empty when one may.
    QString missing;
};

// For QT_QPA_PLATFORM as it is set (empty: X11, then Wayland). Only the display servers'
// platforms are checked (X11 needs DISPLAY, Wayland WAYLAND_DISPLAY); a list naming any other
// platform is left to Qt as it is.
WindowPlatforms windowPlatforms(const QString& asked, const EnvironmentLookup& environment);

// Why the window did not open when Qt fell back to the platform that needs no display: the
// display that was named cannot be reached.
QString unreachableDisplay(const QString& asked, const EnvironmentLookup& environment);

} // namespace vellomark
