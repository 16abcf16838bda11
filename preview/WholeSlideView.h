#pragma once

#include "core/SlideShape.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

namespace vellomark {

// Where the whole slide lies in a viewport of `viewport` pixels: as large as fits, in the
// slide's proportions, centred; empty when the viewport has no room.
QRect wholeSlideRect(QSize viewport, SlideShape shape);

// Where a placeholder's frame lies on the slide drawn at `slide`.
QRectF frameOnSlide(const SlideFrame& frame, const QRect& slide);

// A placeholder's sample text as the template's title slide shows it: in its colour and
// size, over the panel the template puts behind it, if any.
struct SampleText
{
    QRectF area; // where the text sits, in shares (0 to 1) of the slide
    QString text;
    int points = 0; // its size on the slide, which is 540 points tall in both shapes
    bool centredVertically = false; // else from the top of the area
    QColor colour;
    QRectF panel;                // in shares of the slide; empty: no panel
    QColor panelColour;          // its alpha is the panel's opacity
    qreal panelCornerRadius = 0; // a share of the panel's height
};

// The preview's whole-slide view: the picture as the template's slide shows it, scaled to
// fit the viewport, with the title slide's placeholder frames drawn faintly where the template
// has them, and their sample text as the template will show it. It takes no input: nothing
// is scrolled or dragged here.
class WholeSlideView final : public QWidget
{
    Q_OBJECT

public:
    explicit WholeSlideView(QWidget* parent = nullptr);

    // The picture as the slide shows it, already in the slide's proportions.
    void showSlide(const QImage& slidePicture, SlideShape shape);
    void showSampleText(std::vector<SampleText> samples);

    // The picture as the slide shows it, and where the slide lies in the view.
    const QImage& slidePicture() const { return m_slidePicture; }
    QRect slideRect() const { return wholeSlideRect(size(), m_shape); }
    const std::vector<SampleText>& sampleText() const { return m_samples; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_slidePicture;
    SlideShape m_shape = kDefaultSlideShape;
    std::vector<SampleText> m_samples;
};

} // namespace vellomark
