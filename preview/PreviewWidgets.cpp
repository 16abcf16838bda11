#include "preview/PreviewWidgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace vellomark {

namespace {
// The box's size before it shows any picture: 2340 x 3435 twips.
constexpr QSize kDesignSize{156, 229};
} // namespace

qint16 mouseButtonBits(Qt::MouseButtons buttons)
{
    qint16 bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= 1;
    if (buttons & Qt::RightButton)
        bits |= 2;
    if (buttons & Qt::MiddleButton)
        bits |= 4;
    return bits;
}

qint16 modifierBits(Qt::KeyboardModifiers modifiers)
{
    qint16 bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= 1;
    if (modifiers & Qt::ControlModifier)
        bits |= 2;
    if (modifiers & Qt::AltModifier)
        bits |= 4;
    return bits;
}

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
    , m_background(palette().color(QPalette::Base))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor); // the viewport's move pointer shows only beside the picture
    QWidget::resize(kDesignSize);
}

void PictureBox::setMouseHandlers(MouseHandler onDown, MouseHandler onMove)
{
    m_onDown = std::move(onDown);
    m_onMove = std::move(onMove);
}

void PictureBox::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void PictureBox::move(float left, float top)
{
    m_left = left;
    m_top = top;
    QWidget::move(int(std::lround(left)), int(std::lround(top)));
}

void PictureBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    QWidget::resize(picture.isNull() ? kDesignSize : picture.size());
    update();
    emit pictureChanged();
}

QImage PictureBox::boxImage() const
{
    if (!m_picture.isNull())
        return m_picture;
    QImage bare(QWidget::size(), QImage::Format_RGB32);
    bare.fill(m_background);
    return bare;
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    if (m_picture.isNull()) {
        painter.fillRect(area, m_background);
        return;
    }
    painter.drawImage(area.topLeft(), m_picture, area);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (m_onDown) {
        const QPointF at = event->position();
        m_onDown(mouseButtonBits(event->buttons()), modifierBits(event->modifiers()), float(at.x()),
                 float(at.y()));
    }
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_onMove) {
        const QPointF at = event->position();
        m_onMove(mouseButtonBits(event->buttons()), modifierBits(event->modifiers()), float(at.x()),
                 float(at.y()));
    }
}

ViewportFrame::ViewportFrame(QWidget* parent)
    : QFrame(parent)
    , m_client(new QWidget(this))
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setCursor(Qt::SizeAllCursor);
    setFocusPolicy(Qt::TabFocus);
    m_client->setGeometry(contentsRect());
}

void ViewportFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_client->setGeometry(contentsRect());
}

bool ScrollBarAdapter::isEnabled() const
{
    return m_bar.isEnabled();
}

void ScrollBarAdapter::setEnabled(bool enabled)
{
    m_bar.setEnabled(enabled);
}

qint16 ScrollBarAdapter::max() const
{
    return qint16(m_bar.maximum());
}

void ScrollBarAdapter::setMax(qint16 max)
{
    m_bar.setMaximum(max);
}

qint16 ScrollBarAdapter::value() const
{
    return qint16(m_bar.value());
}

void ScrollBarAdapter::setValue(qint16 value)
{
    m_bar.setValue(value);
}

void ScrollBarAdapter::showValue(qint16 value)
{
    const QSignalBlocker quiet(m_bar);
    m_bar.setValue(value);
}

void ScrollBarAdapter::setPageStep(qint16 units)
{
    m_bar.setPageStep(units);
}

} // namespace vellomark
