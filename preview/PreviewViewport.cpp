#include "preview/PreviewViewport.h"

#include "core/Failure.h"
#include "core/Trap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vellomark {

qint16 toInt16(double value)
{
    // nearbyint rounds with the current mode, which is to nearest, halves to even.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw Failure(QStringLiteral("Overflow"));
    return static_cast<qint16>(rounded);
}

AxisScroll axisScroll(float pictureSize, float viewportSize)
{
    if (!(pictureSize > viewportSize))
        return {};
    const float overflow = pictureSize - viewportSize;
    const auto page = [viewportSize](int step) {
        return qint16(std::clamp(int(viewportSize) / step, 1, 32767));
    };
    if (overflow <= kFineStepLimit)
        return {true, toInt16(overflow), 1, page(1)};
    return {true, toInt16(overflow / kCoarseDivisor), 10, page(10)};
}

float barOffset(qint16 step, qint16 value)
{
    return -float(toInt16(double(step) * value));
}

float draggedOffset(float offset, float grab, float pointer)
{
    return offset - grab + pointer;
}

qint16 barValueFor(float offset, qint16 step, qint16 max)
{
    if (step <= 0)
        return 0;
    return qint16(std::clamp<long>(std::lround(-offset / step), 0, max));
}

float clampedOffset(float offset, float farEdge)
{
    if (offset > 0.0f)
        return 0.0f;
    if (farEdge > offset)
        return farEdge;
    return offset;
}

WheelScroll wheelScroll(QPoint angleDelta, bool shift)
{
    const bool sideways = shift || std::abs(angleDelta.x()) > std::abs(angleDelta.y());
    const int notches = (sideways && angleDelta.x() != 0 ? angleDelta.x() : angleDelta.y()) / 120;
    return {sideways, -3 * notches};
}

PreviewViewport::PreviewViewport(PictureBoxControl& picture1, ViewportControl& picture2,
                                 ScrollBarControl& hScroll1, ScrollBarControl& vScroll1)
    : m_picture1(picture1)
    , m_picture2(picture2)
    , m_hScroll1(hScroll1)
    , m_vScroll1(vScroll1)
{}

void PreviewViewport::SetUpPreviewScroll()
{
    m_picture1.setTop(0.0f);
    m_picture1.setLeft(0.0f);
    setUpAxis(m_picture1.width(), m_picture2.scaleWidth(), m_hScroll1, m_state.HScrollStep);
    setUpAxis(m_picture1.height(), m_picture2.scaleHeight(), m_vScroll1, m_state.VScrollStep);
}

void PreviewViewport::setUpAxis(float pictureSize, float viewportSize, ScrollBarControl& bar,
                                qint16& step)
{
    const AxisScroll scroll = axisScroll(pictureSize, viewportSize);
    if (!scroll.enabled) {
        // The bar keeps its maximum and value.
        bar.setEnabled(false);
        step = 0;
        return;
    }
    // The order matters: setting the maximum may move the value, and the change that the
    // bar then reports runs with the step still in force.
    bar.setEnabled(true);
    bar.setPageStep(scroll.page);
    bar.setMax(scroll.max);
    step = scroll.step;
    bar.setValue(0);
}

void PreviewViewport::HScroll1_Change()
{
    m_picture1.setLeft(barOffset(m_state.HScrollStep, m_hScroll1.value()));
}

void PreviewViewport::VScroll1_Change()
{
    m_picture1.setTop(barOffset(m_state.VScrollStep, m_vScroll1.value()));
}

void PreviewViewport::Picture1_MouseDown(Trap& trap, qint16 /*button*/, qint16 /*shift*/, float x,
                                         float y)
{
    trap.step(100, [&] { m_state.GrabX = x; });
    trap.step(102, [&] { m_state.GrabY = y; });
}

// The steps that read or move the controls run under the trap with their lines; the
// arithmetic between them (lines 106, 108, 112, 116, 118 and 122) cannot fail. Line 102
// takes the picture box for the lines that follow.
void PreviewViewport::Picture1_MouseMove(Trap& trap, qint16 button, qint16 /*shift*/, float x,
                                         float y)
{
    if (trap.test(100, [&] { return button == 0; }))
        return;

    float newLeft = 0.0f;
    float newTop = 0.0f;
    float farLeft = 0.0f;
    float farTop = 0.0f;
    trap.step(104, [&] { newLeft = draggedOffset(m_picture1.left(), m_state.GrabX, x); });
    trap.step(110, [&] { farLeft = m_picture2.scaleWidth() - m_picture1.width(); });
    newLeft = clampedOffset(newLeft, farLeft);
    trap.step(114, [&] { newTop = draggedOffset(m_picture1.top(), m_state.GrabY, y); });
    trap.step(120, [&] { farTop = m_picture2.scaleHeight() - m_picture1.height(); });
    newTop = clampedOffset(newTop, farTop);
    trap.step(124, [&] { m_picture1.move(newLeft, newTop); });
    barsFollowThePicture();
}

void PreviewViewport::barsFollowThePicture()
{
    if (m_state.HScrollStep != 0)
        m_hScroll1.showValue(barValueFor(m_picture1.left(), m_state.HScrollStep, m_hScroll1.max()));
    if (m_state.VScrollStep != 0)
        m_vScroll1.showValue(barValueFor(m_picture1.top(), m_state.VScrollStep, m_vScroll1.max()));
}

} // namespace vellomark
