#include "preview/WholeSlideView.h"

#include "picture/PictureFit.h"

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

void WholeSlideView::showSlide(const QImage& picture, SlideShape shape)
{
    m_shape = shape;
    m_slidePicture = picture::cropToProportions(picture, slidePixels(shape));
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
}

} // namespace vellomark
