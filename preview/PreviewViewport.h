#pragma once

#include "PreviewControls.h"

#include <QtGlobal>

namespace vellomark {

class ProcedureErrorReporter;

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

// The preview viewport: the picture box inside the viewport, the two bars and the
// state that ties them together.
class PreviewViewport
{
public:
    PreviewViewport(PictureBoxControl& picture1, ViewportControl& picture2,
                    ScrollBarControl& hScroll1, ScrollBarControl& vScroll1,
                    ProcedureErrorReporter& reporter);

    // Puts the picture at the viewport's top-left corner and sets up both bars for it.
    // Throws on overflow; the caller decides how that is reported.
    void SetUpPreviewScroll();

    // A bar's value changed (by the person or by code): move the picture on that axis.
    void HScroll1_Change();
    void VScroll1_Change();

    // Dragging the picture with any button held.
    void Picture1_MouseDown(qint16 button, qint16 shift, float x, float y);
    void Picture1_MouseMove(qint16 button, qint16 shift, float x, float y);

    const PreviewViewState& state() const { return m_state; }

private:
    void setUpAxis(float pictureSize, float viewportSize, ScrollBarControl& bar, qint16& step);

    PictureBoxControl& m_picture1;
    ViewportControl& m_picture2;
    ScrollBarControl& m_hScroll1;
    ScrollBarControl& m_vScroll1;
    ProcedureErrorReporter& m_reporter;
    PreviewViewState m_state;
};

} // namespace vellomark
