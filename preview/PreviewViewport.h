#pragma once

#include "preview/PreviewControls.h"

#include <QPoint>
#include <QtGlobal>

namespace vellomark {

class Trap;

// Scroll and drag state of the preview, all zero when the window is created.
struct PreviewViewState
{
    qint16 HScrollStep = 0; // pixels per bar unit: 0 fits, 1 fine, 10 coarse
    qint16 VScrollStep = 0;
    float GrabX = 0.0f; // last press on the picture, in the picture's own pixels
    float GrabY = 0.0f;
};

// Mouse button bits as the picture box's mouse events report them.
inline constexpr qint16 kLeftButton = 1;
inline constexpr qint16 kRightButton = 2;
inline constexpr qint16 kMiddleButton = 4;

// Overflows up to this many pixels scroll one pixel a bar unit, larger ones ten.
inline constexpr float kFineStepLimit = 100.0f;
inline constexpr float kCoarseDivisor = 10.0f;

// Converts to a 16-bit integer: nearest, halves to even; throws Failure ("Overflow")
// outside -32768..32767.
qint16 toInt16(double value);

// How one axis scrolls a picture: disabled (it fits), or its bar's maximum and the pixels a
// bar unit stands for (1 up to 100 pixels of overflow, 10 beyond). Throws Failure
// ("Overflow") when the maximum does not fit a bar.
struct AxisScroll
{
    bool enabled = false;
    qint16 max = 0;
    qint16 step = 0;
    qint16 page = 1; // bar units the viewport shows at once, so the thumb shows how much
};
AxisScroll axisScroll(float pictureSize, float viewportSize);

// The picture's offset that a bar's value stands for: -(step x value), the product held as
// a 16-bit integer. Throws Failure ("Overflow") beyond it.
float barOffset(qint16 step, qint16 value);

// Where a drag puts the picture on one axis: its offset moved by how far the pointer has
// gone from the grab point (both in the picture's own coordinates).
float draggedOffset(float offset, float grab, float pointer);

// An offset kept between the far edge (viewport size minus picture size) and 0; the near
// edge wins when the picture is smaller than the viewport.
float clampedOffset(float offset, float farEdge);

// The bar value nearest to where a drag left the picture, within the bar's range.
qint16 barValueFor(float offset, qint16 step, qint16 max);

// Which bar a turn of the mouse wheel over the picture moves, and by how many bar units
// (negative: back towards the start): three a notch (120 eighths of a degree), downwards and
// upwards, or sideways with Shift or a sideways wheel.
struct WheelScroll
{
    bool sideways = false;
    int units = 0;
};
WheelScroll wheelScroll(QPoint angleDelta, bool shift);

// The preview viewport: the picture box inside the viewport, the two bars and the
// state that ties them together.
class PreviewViewport
{
public:
    PreviewViewport(PictureBoxControl& picture1, ViewportControl& picture2,
                    ScrollBarControl& hScroll1, ScrollBarControl& vScroll1);

    // Puts the picture at the viewport's top-left corner and sets up both bars for it.
    // Throws on overflow; the caller decides how that is reported.
    void SetUpPreviewScroll();

    // A bar's value changed (by the person or by code): move the picture on that axis.
    void HScroll1_Change();
    void VScroll1_Change();

    // Dragging the picture with any button held, under the window's trap for each event.
    void Picture1_MouseDown(Trap& trap, qint16 button, qint16 shift, float x, float y);
    void Picture1_MouseMove(Trap& trap, qint16 button, qint16 shift, float x, float y);

    const PreviewViewState& state() const { return m_state; }

private:
    static void setUpAxis(float pictureSize, float viewportSize, ScrollBarControl& bar,
                          qint16& step);
    // The bars show where the picture is, as a drag left it.
    void barsFollowThePicture();

    PictureBoxControl& m_picture1;
    ViewportControl& m_picture2;
    ScrollBarControl& m_hScroll1;
    ScrollBarControl& m_vScroll1;
    PreviewViewState m_state;
};

} // namespace vellomark
