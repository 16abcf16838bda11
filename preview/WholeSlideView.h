#pragma once

#include "core/SlideShape.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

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

// A picture larger than the slide in one direction, and the part of it the slide shows.
struct SlideFraming
{
    QImage whole;
    QRect crop; // in the whole picture's pixels, of the slide's proportions

    // The crop of the same size moved by `by` pixels of the whole picture, kept inside it.
    QRect moved(QPoint by) const;
};

// The preview's whole-slide view: the template's title slide, and beside it a content slide
// when it is given one, each scaled to fit the viewport, with its placeholders' frames drawn
// faintly where the template has them and their sample text as the template will show it.
// Where the picture reaches beyond the slide, the person drags it on the title slide to
// choose the part the slides show: while it is dragged, the rest of the picture shows
// faintly around the slide, and when it is let go the view tells the part chosen.
class WholeSlideView final : public QWidget
{
    Q_OBJECT

public:
    explicit WholeSlideView(QWidget* parent = nullptr);

    // The whole picture and the part of it the slides show; none where the picture is all
    // shown (a background, a picture of the slide's proportions) and nothing is dragged.
    void setFraming(std::optional<SlideFraming> framing);
    const std::optional<SlideFraming>& framing() const { return m_framing; }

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

signals:
    // The person let go of the picture, the slide showing `crop` of it (the framing's
    // whole picture's pixels).
    void cropChosen(QRect crop);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Drag
    {
        QPoint start;       // where the button went down, in the view
        QRect cropAtStart;  // the whole picture's pixels
        double scale = 1.0; // view pixels a pixel of the whole picture
        QImage shownWhole;  // the whole picture at that scale
        std::optional<QCursor> cursorBefore;
    };

    void drawSlide(QPainter& painter, const QRect& rect, const SlideSample& slide,
                   const QImage* picture = nullptr) const;
    void drawDragged(QPainter& painter, const QRect& slide) const;
    void endDrag();

    SlideShape m_shape = kDefaultSlideShape;
    SlideSample m_title;
    SlideSample m_content;
    std::optional<SlideFraming> m_framing;
    std::optional<Drag> m_drag;
};

} // namespace vellomark
