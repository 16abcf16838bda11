#include "preview/WholeSlideView.h"

#include <QPainter>
#include <QPainterPath>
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

WholeSlideView::WholeSlideView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
    drawSlide(painter, slideRect(), m_title);
    if (!m_content.picture.isNull())
        drawSlide(painter, contentSlideRect(), m_content);
}

void WholeSlideView::drawSlide(QPainter& painter, const QRect& slide,
                               const SlideSample& sample) const
{
    if (slide.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(slide, sample.picture);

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
