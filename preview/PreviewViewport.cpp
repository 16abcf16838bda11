#include "PreviewViewport.h"

#include "Failure.h"
#include "Trap.h"

#include <cfenv>
#include <cmath>

namespace vellomark {

qint16 toInt16(double value)
{
    // nearbyint rounds with the current mode, which is to nearest, halves to even.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw Failure(QStringLiteral("Overflow"));
    return static_cast<qint16>(rounded);
}

PreviewViewport::PreviewViewport(PictureBoxControl& picture1, ViewportControl& picture2,
                                 ScrollBarControl& hScroll1, ScrollBarControl& vScroll1,
                                 ProcedureErrorReporter& reporter)
    : m_picture1(picture1)
    , m_picture2(picture2)
    , m_hScroll1(hScroll1)
    , m_vScroll1(vScroll1)
    , m_reporter(reporter)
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
    if (pictureSize > viewportSize) {
        const float overflow = pictureSize - viewportSize;
        // The order matters: setting the maximum may move the value, and the change that
        // the bar then reports runs with the step still in force.
        if (overflow <= kFineStepLimit) {
            bar.setEnabled(true);
            bar.setMax(toInt16(overflow));
            step = 1;
            bar.setValue(0);
        } else {
            bar.setEnabled(true);
            bar.setMax(toInt16(overflow / kCoarseDivisor));
            step = 10;
            bar.setValue(0);
        }
    } else {
        bar.setEnabled(false);
        step = 0;
    }
}

void PreviewViewport::HScroll1_Change()
{
    const qint16 offset = toInt16(double(m_state.HScrollStep) * m_hScroll1.value());
    m_picture1.setLeft(-float(offset));
}

void PreviewViewport::VScroll1_Change()
{
    const qint16 offset = toInt16(double(m_state.VScrollStep) * m_vScroll1.value());
    m_picture1.setTop(-float(offset));
}

void PreviewViewport::Picture1_MouseDown(qint16 /*button*/, qint16 /*shift*/, float x, float y)
{
    Trap trap(m_reporter, QString::fromUtf16(procedure::Picture1MouseDown));
    trap.step(100, [&] { m_state.GrabX = x; });
    trap.step(102, [&] { m_state.GrabY = y; });
}

void PreviewViewport::Picture1_MouseMove(qint16 button, qint16 /*shift*/, float x, float y)
{
    Trap trap(m_reporter, QString::fromUtf16(procedure::Picture1MouseMove));
    if (trap.test(100, [&] { return button == 0; }))
        return;

    PictureBoxControl* box = nullptr;
    trap.step(102, [&] { box = &m_picture1; });
    auto picture = [&]() -> PictureBoxControl& {
        if (!box)
            throw Failure(QStringLiteral("Object variable not set"));
        return *box;
    };

    float newLeft = 0.0f;
    float newTop = 0.0f;
    trap.step(104, [&] { newLeft = picture().left() - m_state.GrabX + x; });
    if (trap.test(106, [&] { return newLeft > 0.0f; })) {
        trap.step(108, [&] { newLeft = 0.0f; });
    } else if (trap.test(110,
                         [&] { return m_picture2.scaleWidth() - picture().width() > newLeft; })) {
        trap.step(112, [&] { newLeft = m_picture2.scaleWidth() - picture().width(); });
    }
    trap.step(114, [&] { newTop = picture().top() - m_state.GrabY + y; });
    if (trap.test(116, [&] { return newTop > 0.0f; })) {
        trap.step(118, [&] { newTop = 0.0f; });
    } else if (trap.test(120,
                         [&] { return m_picture2.scaleHeight() - picture().height() > newTop; })) {
        trap.step(122, [&] { newTop = m_picture2.scaleHeight() - picture().height(); });
    }
    trap.step(124, [&] { picture().move(newLeft, newTop); });
}

} // namespace vellomark
