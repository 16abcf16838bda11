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
struct Canvas
{
    QPainter& p;
    double w;
    double h;
    double u;

    QPointF at(double fx, double fy) const { return {fx * w, fy * h}; }
    QRectF rect() const { return {0, 0, w, h}; }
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
