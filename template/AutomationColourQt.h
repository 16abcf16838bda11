#pragma once

// The automation platforms' colours to and from Qt's.

#include "template/AutomationColour.h"

#include <QColor>
#include <QRgb>

namespace vellomark::presentation {

inline AutomationColour automationColour(QRgb rgb)
{
    return AutomationColour::fromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

inline AutomationColour automationColour(const QColor& colour)
{
    return automationColour(colour.rgb());
}

// Opaque: the platforms' colours carry no alpha.
inline QColor toQColor(AutomationColour colour)
{
    return QColor(colour.red(), colour.green(), colour.blue());
}

inline QRgb toQRgb(AutomationColour colour)
{
    return qRgb(colour.red(), colour.green(), colour.blue());
}

} // namespace vellomark::presentation
