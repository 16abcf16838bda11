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

void WholeSlideView::showSlide(const QImage& slidePicture, SlideShape shape)
{
    m_shape = shape;
    m_slidePicture = slidePicture;
    update();
}

void WholeSlideView::showSampleText(std::vector<SampleText> samples)
{
    m_samples = std::move(samples);
    update();
}

void WholeSlideView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A grey surround shows where the slide ends, whatever its picture.
    painter.fillRect(rect(), QColor(0xd9, 0xdc, 0xe0));
    const QRect slide = slideRect();
    if (slide.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(slide, m_slidePicture);

    // The title slide's placeholders, faint enough to leave the picture in charge.
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0, 0, 0, 90), 1, Qt::DashLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const SlideFrame& frame : {kCentredTitleFrame, kSubtitleFrame})
        painter.drawRect(frameOnSlide(frame, slide).adjusted(0.5, 0.5, -0.5, -0.5));

    // The sample text and its panels, drawn in the slide's points.
    const QSizeF points(slidePoints(m_shape).width, slidePoints(m_shape).height);
    painter.translate(slide.topLeft());
    painter.scale(slide.width() / points.width(), slide.height() / points.height());
    const auto onSlide = [&points](const QRectF& share) {
        return QRectF(share.x() * points.width(), share.y() * points.height(),
                      share.width() * points.width(), share.height() * points.height());
    };
    for (const SampleText& sample : m_samples) {
        if (!sample.panel.isEmpty()) {
            const QRectF panel = onSlide(sample.panel);
            const qreal radius = sample.panelCornerRadius * panel.height();
            painter.setPen(Qt::NoPen);
            painter.setBrush(sample.panelColour);
            painter.drawRoundedRect(panel, radius, radius);
        }
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(sample.points);
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(sample.colour);
        painter.drawText(onSlide(sample.area),
                         Qt::AlignHCenter | Qt::TextWordWrap |
                             (sample.centredVertically ? Qt::AlignVCenter : Qt::AlignTop),
                         sample.text);
    }
}

} // namespace vellomark
