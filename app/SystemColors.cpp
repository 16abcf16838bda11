#include "app/SystemColors.h"

#include "template/AutomationColourQt.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace vellomark {

QColor systemColor(quint32 value)
{
    if (!(value & 0x80000000u))
        return presentation::toQColor(presentation::AutomationColour(std::int32_t(value)));
    const QPalette palette = QGuiApplication::palette();
    switch (value & 0xFFu) {
    case 5: // window background
        return palette.color(QPalette::Base);
    case 8: // window text
        return palette.color(QPalette::Text);
    case 15: // button face
        return palette.color(QPalette::Button);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    default:
        return palette.color(QPalette::Window);
    }
}

void setBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace vellomark
