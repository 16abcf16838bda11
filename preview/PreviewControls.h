#pragma once

// The parts of the window that the preview moves and reads, as small interfaces so that
// the preview's arithmetic runs the same over the real widgets and over plain models.

#include <QImage>
#include <QtGlobal>

namespace vellomark {

// A scroll bar: writing its maximum or value from code reports a change at once when
// the value changes, as a person's scrolling does.
class ScrollBarControl
{
public:
    virtual ~ScrollBarControl() = default;
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual qint16 max() const = 0;
    virtual void setMax(qint16 max) = 0;
    virtual qint16 value() const = 0;
    virtual void setValue(qint16 value) = 0;
    // Shows the value without reporting a change: the picture is already where it says.
    virtual void showValue(qint16 value) = 0;
    // How many units the bar's thumb stands for: what the viewport shows of the picture.
    virtual void setPageStep(qint16 units) = 0;
};

// The preview picture box: it sizes itself to its picture; its position is relative
// to the viewport's client area, in pixels.
class PictureBoxControl
{
public:
    virtual ~PictureBoxControl() = default;
    virtual float left() const = 0;
    virtual float top() const = 0;
    virtual float width() const = 0;
    virtual float height() const = 0;
    virtual void setLeft(float left) = 0;
    virtual void setTop(float top) = 0;
    virtual void move(float left, float top) = 0;
    virtual void setPicture(const QImage& picture) = 0;
    virtual QImage picture() const = 0;
};

// The background list as a row click reads it: how many rows it holds and which one is
// chosen, by its 1-based position (0 when none is).
class BackgroundListControl
{
public:
    virtual ~BackgroundListControl() = default;
    virtual qint32 rowCount() const = 0;
    virtual qint32 selectedPosition() const = 0;
};

// The viewport's inner size (its client area inside the border), in pixels.
class ViewportControl
{
public:
    virtual ~ViewportControl() = default;
    virtual float scaleWidth() const = 0;
    virtual float scaleHeight() const = 0;
};

} // namespace vellomark
