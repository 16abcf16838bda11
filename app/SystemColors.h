#pragma once

#include <QColor>

class QWidget;

namespace vellomark {

// System colour values: the high bit set and the system colour's index.
inline constexpr quint32 kWindowBackgroundColor = 0x80000005;
inline constexpr quint32 kWindowTextColor = 0x80000008;
inline constexpr quint32 kButtonFaceColor = 0x8000000F;
inline constexpr quint32 kButtonTextColor = 0x80000012;

// The colour a value stands for: a system colour of the platform's palette, or plain
// red, green and blue (0x00BBGGRR).
QColor systemColor(quint32 value);

// Gives a widget a background colour of its own.
void setBackground(QWidget* widget, const QColor& color);

} // namespace vellomark
