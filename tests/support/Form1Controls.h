#pragma once

// The window's controls as a test reaches them: by the names the window gives them.

#include "preview/PreviewWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWidget>

namespace vellomark::testing {

struct Form1Controls
{
    QLineEdit* Text1;
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;
    ViewportFrame* Picture2;
    PictureBox* Picture1;
    QPushButton* PushButton1;
    QTreeWidget* ListView1;
    QLabel* Label1;
};

template <typename Control> Control* namedControl(const QWidget& form, const char* name)
{
    auto* control = form.findChild<Control*>(QLatin1String(name));
    if (!control)
        qFatal("The window has no control named %s", name);
    return control;
}

inline Form1Controls controls(const QWidget& form)
{
    return {namedControl<QLineEdit>(form, "Text1"),
            namedControl<QScrollBar>(form, "HScroll1"),
            namedControl<QScrollBar>(form, "VScroll1"),
            namedControl<ViewportFrame>(form, "Picture2"),
            namedControl<PictureBox>(form, "Picture1"),
            namedControl<QPushButton>(form, "PushButton1"),
            namedControl<QTreeWidget>(form, "ListView1"),
            namedControl<QLabel>(form, "Label1")};
}

} // namespace vellomark::testing
