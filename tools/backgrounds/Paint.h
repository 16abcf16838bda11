// Painting basics shared by every background: a seeded random source, colour
// arithmetic, gradients, blurred layers for shadows and glows, and the canvas
// each picture paints on.
#pragma once

#include <QColor>
#include <QGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace bg {

// A small deterministic random source (splitmix64), so the pictures come out
// byte for byte the same on every machine and library version.
class Rng
{
public:
    explicit Rng(std::uint64_t seed)
        : m_state(seed)
    {}

    std::uint64_t next();
    double uniform();                      // [0, 1)
    double range(double low, double high); // [low, high)
    int below(int count);                  // 0 .. count - 1
    bool chance(double probability) { return uniform() < probability; }
    double spread(double centre, double half) { return range(centre - half, centre + half); }

private:
    std::uint64_t m_state;
};

// Where a picture paints. The unit u is 1/600 of the shorter side, so a motif
// drawn in units keeps its proportion on every picture size.
//
// designWidth is the width the picture's 4:3 rendition has at this height: w
// itself on the 4:3 rendition, narrower than w on the widescreen one. A
// painter re-composes for the wider frame through the placement helpers below:
// what sits in a corner or a side band keeps its distance from that side in
// proportion to the height, bands and patterns run on across the whole width,
// and nothing is scaled in one direction only. On the 4:3 rendition every
// helper gives exactly the plain fraction of the width (fx * w).
struct Canvas
{
    QPainter& p;
    double w;
    double h;
    double u;
    double designWidth;

    bool wide() const { return w > designWidth; }
    QPointF at(double fx, double fy) const { return {fx * w, fy * h}; }
    QRectF rect() const { return {0, 0, w, h}; }

    // x of a point given as a fraction of the 4:3 design's width, measured
    // from the left edge, from the right edge, or from the nearer of the two.
    double leftX(double fx) const { return wide() ? fx * designWidth : fx * w; }
    double rightX(double fx) const { return wide() ? w - (1.0 - fx) * designWidth : fx * w; }
    double sideX(double fx) const { return fx <= 0.5 ? leftX(fx) : rightX(fx); }
    QPointF side(double fx, double fy) const { return {sideX(fx), fy * h}; }
    // x of a point in the gap that opens in the middle of the wide picture when
    // its halves keep to their sides (side()): g runs from 0 to 1 across it.
    double gapX(double g) const { return 0.5 * designWidth + g * (w - designWidth); }
    // x of a point of a drawing that stays whole, its shape kept, in the middle
    // of the picture.
    double centredX(double fx) const
    {
        return wide() ? 0.5 * (w - designWidth) + fx * designWidth : fx * w;
    }
    // x of a motif in a row along a band: the first and last fifth of the row
    // keep their distance from the corners, the middle spreads over the rest.
    double bandX(double fx) const
    {
        constexpr double end = 0.2;
        if (!wide() || fx <= end || fx >= 1.0 - end)
            return sideX(fx);
        return end * designWidth + (fx - end) / (1.0 - 2 * end) * (w - 2 * end * designWidth);
    }
    // How many of `n` things scattered over the 4:3 design's width keep the
    // same density over this picture's width.
    int count(int n) const;
};

QColor rgb(QRgb value);
QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(const QColor& colour, double opacity);
QColor tint(const QColor& colour, double towardsWhite);
QColor shade(const QColor& colour, double towardsBlack);

QLinearGradient linear(QPointF from, QPointF to, std::initializer_list<QGradientStop> stops);
QRadialGradient radial(QPointF centre, double radius, std::initializer_list<QGradientStop> stops);
QRadialGradient radial(QPointF centre, double radius, QPointF focus,
                       std::initializer_list<QGradientStop> stops);

void fill(Canvas& c, const QBrush& brush);

// Blurs an ARGB32 premultiplied image in place (three box passes, close to a
// Gaussian of the given radius).
void blurImage(QImage& image, double radius);

// Draws through a layer the size of the canvas: `draw` paints into the layer
// with the same transform as the painter, the layer is blurred by `radius`
// (none if 0), its alpha multiplied by `opacity(x, y)` if given, and the result
// composed onto the painter.
using Draw = std::function<void(QPainter&)>;
using OpacityField = std::function<double(double x, double y)>;
void layer(QPainter& p, double radius, const Draw& draw, const OpacityField& opacity = {});

// A soft shadow of `path` offset by `offset`.
void dropShadow(QPainter& p, const QPainterPath& path, QPointF offset, double radius,
                const QColor& colour);

// How strongly a bold motif may show at a point: 1 in the margins kept free
// for motifs (bottom band, side bands, top strip), falling smoothly over `ramp`
// pixels to `field` in the area where slide text sits.
double marginStrength(const Canvas& c, double x, double y, double ramp, double field);
OpacityField marginFade(const Canvas& c, double ramp, double field);

// Low-frequency blotchy texture (paper, parchment, frost): random cells of
// `cell` pixels, smoothly enlarged, drawn in `colour` at up to `opacity`.
void mottle(Canvas& c, Rng& rng, const QColor& colour, double cell, double opacity);

// Fine horizontal paper fibres.
void fibres(Canvas& c, Rng& rng, const QColor& colour, int count, double opacity);

double smoothstep(double edge0, double edge1, double x);

} // namespace bg
