#include "preview/WholeSlideView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace vellomark {

QRect wholeSlideRect(QSize viewport, SlideShape shape)
{
    if (viewport.width() <= 0 || viewport.height() <= 0)
        return {};
    const double aspect = slideAspect(shape);
    int width = viewport.width();
    int height = int(std::lround(width / aspect));
    if (height > viewport.height()) {
        height = viewport.height();
        width = int(std::lround(height * aspect));
    }
    return {(viewport.width() - width) / 2, (viewport.height() - height) / 2, width, height};
}

std::pair<QRect, QRect> twoSlidesRects(QSize viewport, SlideShape shape)
{
    constexpr int gap = 8;
    const QRect one = wholeSlideRect(QSize((viewport.width() - gap) / 2, viewport.height()), shape);
    if (one.isEmpty())
        return {};
    const int left = (viewport.width() - 2 * one.width() - gap) / 2;
    const int top = (viewport.height() - one.height()) / 2;
    return {QRect(left, top, one.width(), one.height()),
            QRect(left + one.width() + gap, top, one.width(), one.height())};
}

QRectF frameOnSlide(const SlideFrame& frame, const QRect& slide)
{
    const QRectF share = frame.share();
    return {slide.x() + share.x() * slide.width(), slide.y() + share.y() * slide.height(),
            share.width() * slide.width(), share.height() * slide.height()};
}

QRect SlideFraming::moved(QPoint by) const
{
    const QRect area = whole.rect();
    QRect result = crop.translated(by);
    result.moveLeft(std::clamp(result.left(), area.left(), area.right() + 1 - result.width()));
    result.moveTop(std::clamp(result.top(), area.top(), area.bottom() + 1 - result.height()));
    return result;
}

WholeSlideView::WholeSlideView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WholeSlideView::setFraming(std::optional<SlideFraming> framing)
{
    if (framing && (framing->whole.isNull() || framing->crop.isEmpty() ||
                    framing->crop == framing->whole.rect()))
        framing.reset();
    if (m_drag)
        endDrag();
    m_framing = std::move(framing);
    setToolTip(m_framing ? QStringLiteral("Drag the picture on the title slide to choose the part "
                                          "of it that the slides show")
                         : QString());
    update();
}

void WholeSlideView::showSlides(SlideShape shape, SlideSample title, SlideSample content)
{
    m_shape = shape;
    m_title = std::move(title);
    m_content = std::move(content);
    update();
}

void WholeSlideView::showSlide(const QImage& slidePicture, SlideShape shape)
{
    m_shape = shape;
    m_title.picture = slidePicture;
    if (m_title.frames.empty()) {
        for (const SlideFrame& frame : {kCentredTitleFrame, kSubtitleFrame})
            m_title.frames.push_back(frame.share());
    }
    update();
}

void WholeSlideView::showSampleText(std::vector<SampleText> samples)
{
    m_title.texts = std::move(samples);
    update();
}

QRect WholeSlideView::slideRect() const
{
    if (m_content.picture.isNull())
        return wholeSlideRect(size(), m_shape);
    return twoSlidesRects(size(), m_shape).first;
}

QRect WholeSlideView::contentSlideRect() const
{
    if (m_content.picture.isNull())
        return {};
    return twoSlidesRects(size(), m_shape).second;
}

void WholeSlideView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A grey surround shows where the slides end, whatever their pictures.
    painter.fillRect(rect(), QColor(0xd9, 0xdc, 0xe0));
    if (!m_content.picture.isNull())
        drawSlide(painter, contentSlideRect(), m_content);
    if (m_drag && m_framing)
        drawDragged(painter, slideRect());
    else
        drawSlide(painter, slideRect(), m_title);
}

// While the picture is dragged: all of it, faint beyond the slide and whole within it, under
// the title slide's frames and text.
void WholeSlideView::drawDragged(QPainter& painter, const QRect& slide) const
{
    const QPoint origin =
        slide.topLeft() - QPoint(int(std::lround(m_framing->crop.left() * m_drag->scale)),
                                 int(std::lround(m_framing->crop.top() * m_drag->scale)));
    painter.save();
    painter.setOpacity(0.45);
    painter.drawImage(origin, m_drag->shownWhole);
    painter.restore();
    const QImage part = m_drag->shownWhole.copy(QRect(slide.topLeft() - origin, slide.size()));
    drawSlide(painter, slide, m_title, &part);
}

void WholeSlideView::mousePressEvent(QMouseEvent* event)
{
    const QRect slide = slideRect();
    if (!m_framing || event->button() != Qt::LeftButton ||
        !slide.contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    Drag drag;
    drag.start = event->position().toPoint();
    drag.cropAtStart = m_framing->crop;
    drag.scale = double(slide.width()) / m_framing->crop.width();
    drag.shownWhole =
        m_framing->whole.scaled(QSize(int(std::lround(m_framing->whole.width() * drag.scale)),
                                      int(std::lround(m_framing->whole.height() * drag.scale))),
                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (testAttribute(Qt::WA_SetCursor))
        drag.cursorBefore = cursor();
    m_drag = std::move(drag);
    setCursor(Qt::ClosedHandCursor);
    update();
    event->accept();
}

void WholeSlideView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drag || !m_framing) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The picture follows the pointer: the slide's part of it moves the other way.
    const QPoint moved = event->position().toPoint() - m_drag->start;
    SlideFraming started = *m_framing;
    started.crop = m_drag->cropAtStart;
    const QRect crop = started.moved(QPoint(-int(std::lround(moved.x() / m_drag->scale)),
                                            -int(std::lround(moved.y() / m_drag->scale))));
    if (crop != m_framing->crop) {
        m_framing->crop = crop;
        update();
    }
    event->accept();
}

void WholeSlideView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drag || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool moved = m_framing && m_framing->crop != m_drag->cropAtStart;
    endDrag();
    event->accept();
    if (moved)
        emit cropChosen(m_framing->crop);
}

void WholeSlideView::endDrag()
{
    if (m_drag->cursorBefore)
        setCursor(*m_drag->cursorBefore);
    else
        unsetCursor();
    m_drag.reset();
    update();
}

void WholeSlideView::drawSlide(QPainter& painter, const QRect& slide, const SlideSample& sample,
                               const QImage* picture) const
{
    if (slide.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(slide, picture ? *picture : sample.picture);

    // The placeholders, faint enough to leave the picture in charge.
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0, 0, 0, 90), 1, Qt::DashLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& share : sample.frames) {
        const QRectF frame(slide.x() + share.x() * slide.width(),
                           slide.y() + share.y() * slide.height(), share.width() * slide.width(),
                           share.height() * slide.height());
        painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    }

    // The sample text and its panels, drawn in the slide's points.
    const QSizeF points(slidePoints(m_shape).width, slidePoints(m_shape).height);
    painter.translate(slide.topLeft());
    painter.scale(slide.width() / points.width(), slide.height() / points.height());
    painter.setClipRect(QRectF(QPointF(0, 0), points));
    const auto onSlide = [&points](const QRectF& share) {
        return QRectF(share.x() * points.width(), share.y() * points.height(),
                      share.width() * points.width(), share.height() * points.height());
    };
    for (const SampleText& text : sample.texts) {
        if (!text.panel.isEmpty()) {
            const QRectF panel = onSlide(text.panel);
            const qreal radius = text.panelCornerRadius * panel.height();
            painter.setPen(Qt::NoPen);
            painter.setBrush(text.panelColour);
            painter.drawRoundedRect(panel, radius, radius);
        }
        QFont font(text.family);
        font.setPixelSize(text.points);
        font.setBold(text.bold);
        painter.setFont(font);
        painter.setPen(text.colour);
        // A placeholder keeps its text a tenth of an inch from its frame's sides.
        const QRectF area = onSlide(text.area).adjusted(7.2, 3.6, -7.2, -3.6);
        const Qt::Alignment vertical = text.centredVertically ? Qt::AlignVCenter
                                       : text.fromBottom      ? Qt::AlignBottom
                                                              : Qt::AlignTop;
        if (!text.bullets) {
            painter.drawText(area,
                             (text.leftAligned ? Qt::AlignLeft : Qt::AlignHCenter) | vertical |
                                 Qt::TextWordWrap,
                             text.text);
            continue;
        }
        // Bullets hang to the left of their lines' text, a line apart.
        const qreal indent = text.points * 0.8;
        qreal y = area.top();
        for (const QString& line : text.text.split(u'\n')) {
            const QRectF lineArea(area.left() + indent, y, area.width() - indent,
                                  area.bottom() - y);
            const QRectF used =
                painter.boundingRect(lineArea, Qt::AlignLeft | Qt::TextWordWrap, line);
            painter.drawText(QRectF(area.left(), y, indent, used.height()), Qt::AlignLeft,
                             QStringLiteral("\u2022"));
            painter.drawText(lineArea, Qt::AlignLeft | Qt::TextWordWrap, line);
            y += used.height() + text.points * 0.25;
        }
    }
    painter.restore();
}

} // namespace vellomark
