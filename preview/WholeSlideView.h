#pragma once

#include "core/SlideShape.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace vellomark {

// Where the whole slide lies in a viewport of `viewport` pixels: as large as fits, in the
// slide's proportions, centred; empty when the viewport has no room.
QRect wholeSlideRect(QSize viewport, SlideShape shape);

// Where a placeholder's frame lies on the slide drawn at `slide`.
QRectF frameOnSlide(const SlideFrame& frame, const QRect& slide);

// The preview's whole-slide view: the picture as the template's slide shows it (cropped
// around its centre to the slide's proportions where they differ), scaled to fit the
// viewport, with the title slide's placeholder frames drawn faintly where the template
// has them. It takes no input: nothing is scrolled or dragged here.
class WholeSlideView final : public QWidget
{
    Q_OBJECT

public:
    explicit WholeSlideView(QWidget* parent = nullptr);

    void showSlide(const QImage& picture, SlideShape shape);

    // The picture as the slide shows it, and where the slide lies in the view.
    const QImage& slidePicture() const { return m_slidePicture; }
    QRect slideRect() const { return wholeSlideRect(size(), m_shape); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_slidePicture;
    SlideShape m_shape = kDefaultSlideShape;
};

} // namespace vellomark
