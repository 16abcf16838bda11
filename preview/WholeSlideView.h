#pragma once

#include "core/SlideShape.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;
#include <utility>
#include <vector>

namespace vellomark {

// Where the whole slide lies in a viewport of `viewport` pixels: as large as fits, in the
// slide's proportions, centred; empty when the viewport has no room.
QRect wholeSlideRect(QSize viewport, SlideShape shape);

// Where two slides lie side by side in the viewport, a gap between them: as large as fit,
// centred together.
std::pair<QRect, QRect> twoSlidesRects(QSize viewport, SlideShape shape);

// Where a placeholder's frame lies on the slide drawn at `slide`.
QRectF frameOnSlide(const SlideFrame& frame, const QRect& slide);

// A placeholder's sample text as the template's slide shows it: in its font, colour and
// size, over the panel the template puts behind it, if any.
struct SampleText
{
    QRectF area;    // where the text sits, in shares (0 to 1) of the slide
    QString text;   // lines apart by '\n'
    int points = 0; // its size on the slide, which is 540 points tall in both shapes
    bool centredVertically = false; // else from the top of the area, or its bottom
    bool fromBottom = false;
    QString family = QStringLiteral("Arial");
    bool bold = false;
    bool leftAligned = false; // else centred
    bool bullets = false;     // each line a bullet, its text hanging from it
    QColor colour;
    QRectF panel;                // in shares of the slide; empty: no panel
    QColor panelColour;          // its alpha is the panel's opacity
    qreal panelCornerRadius = 0; // a share of the panel's height
};

// One slide as the view draws it: its background picture (in the slide's proportions), the
// frames of its placeholders, faint, and their sample text.
struct SlideSample
{
    QImage picture;
    std::vector<QRectF> frames; // shares of the slide
    std::vector<SampleText> texts;
};

// The preview's whole-slide view: the template's title slide, and beside it a content slide
// when it is given one, each scaled to fit the viewport, with its placeholders' frames drawn
// faintly where the template has them and their sample text as the template will show it.
// It takes no input: nothing is scrolled or dragged here.
class WholeSlideView final : public QWidget
{
    Q_OBJECT

public:
    explicit WholeSlideView(QWidget* parent = nullptr);

    // The title slide and the content slide of the shape; a content slide without a
    // picture leaves the title slide alone in the view.
    void showSlides(SlideShape shape, SlideSample title, SlideSample content);
    // The title slide's picture, already in the slide's proportions, and its sample text.
    void showSlide(const QImage& slidePicture, SlideShape shape);
    void showSampleText(std::vector<SampleText> samples);

    // The title slide's picture, where it lies in the view, and its sample text; the content
    // slide, and where it lies (empty when there is none).
    const QImage& slidePicture() const { return m_title.picture; }
    QRect slideRect() const;
    const std::vector<SampleText>& sampleText() const { return m_title.texts; }
    const SlideSample& contentSlide() const { return m_content; }
    QRect contentSlideRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawSlide(QPainter& painter, const QRect& rect, const SlideSample& slide) const;

    SlideShape m_shape = kDefaultSlideShape;
    SlideSample m_title;
    SlideSample m_content;
};

} // namespace vellomark
