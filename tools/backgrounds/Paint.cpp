/*
 * Implements the shared painting helpers. uniform, range and below all draw from the splitmix64
 * step in next, and tint and shade are built from mix and withAlpha. layer paints a callback into
 * an offscreen image, then blurs it, fades it and composes it back; dropShadow uses it. blurImage
 * runs three pairs of sliding-window box passes. marginStrength feeds layer a per-pixel opacity
 * that keeps bold motifs out of the text area, and mottle and fibres paint paper textures straight
 * onto the canvas painter.
 */
#include "tools/backgrounds/Paint.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

namespace bg {

std::uint64_t Rng::next()
{
    // Each call advances the state by a fixed step and scrambles a copy, so a given seed always
    // yields the same sequence.
    m_state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Rng::uniform()
{
    // Keeps the high bits after dropping 11 and scales them by the constant so the result stays
    // below 1.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::range(double low, double high)
{
    return low + (high - low) * uniform();
}

int Rng::below(int count)
{
    // Plain modulo of the raw value: for count 6, a draw of 20 gives 2.
    return int(next() % std::uint64_t(count));
}

int Canvas::count(int n) const
{
    // Scales only on the widescreen rendition; n = 12 with w = 1920 and designWidth = 1440 gives
    // 16.
    return wide() ? int(std::lround(n * w / designWidth)) : n;
}

QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    // Every channel, alpha included, moves from a towards b by t, so t = 0.5 gives the midpoint.
    const auto lerp = [t](double x, double y) {
        return x + (y - x) * t;
    };
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF())), float(lerp(a.greenF(), b.greenF())),
                            float(lerp(a.blueF(), b.blueF())), float(lerp(a.alphaF(), b.alphaF())));
}

QColor withAlpha(const QColor& colour, double opacity)
{
    QColor result = colour;
    // Out-of-range opacities are clamped, so 1.3 becomes fully opaque.
    result.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return result;
}

QColor tint(const QColor& colour, double towardsWhite)
{
    // White takes the source's alpha, so only the colour lightens and the transparency is kept;
    // shade does the same towards black.
    return mix(colour, withAlpha(Qt::white, colour.alphaF()), towardsWhite);
}

QColor shade(const QColor& colour, double towardsBlack)
{
    return mix(colour, withAlpha(Qt::black, colour.alphaF()), towardsBlack);
}

QLinearGradient linear(QPointF from, QPointF to, std::initializer_list<QGradientStop> stops)
{
    QLinearGradient gradient(from, to);
    for (const auto& stop : stops)
        gradient.setColorAt(stop.first, stop.second);
    return gradient;
}

QRadialGradient radial(QPointF centre, double radius, std::initializer_list<QGradientStop> stops)
{
    return radial(centre, radius, centre, stops);
}

QRadialGradient radial(QPointF centre, double radius, QPointF focus,
                       std::initializer_list<QGradientStop> stops)
{
    QRadialGradient gradient(centre, radius, focus);
    for (const auto& stop : stops)
        gradient.setColorAt(stop.first, stop.second);
    return gradient;
}

void fill(Canvas& c, const QBrush& brush)
{
    c.p.fillRect(c.rect(), brush);
}

namespace {

// One box pass along rows (or columns when `vertical`), on the four 8-bit
// channels of a premultiplied ARGB32 image.
void boxPass(QImage& image, int radius, bool vertical)
{
    const int width = image.width();
    const int height = image.height();
    const int lines = vertical ? width : height;
    const int length = vertical ? height : width;
    const int window = 2 * radius + 1;
    // The line is copied out first because results are written back into pixels the window still
    // has to read.
    std::vector<QRgb> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto pixel = [&](int i) -> QRgb& {
            return vertical ? reinterpret_cast<QRgb*>(image.scanLine(i))[l]
                            : reinterpret_cast<QRgb*>(image.scanLine(l))[i];
        };
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = pixel(i);
        const auto at = [&](int i) {
            // Indices past either end repeat the edge pixel, so borders do not fade towards
            // transparent.
            return line[std::size_t(std::clamp(i, 0, length - 1))];
        };
        int sa = 0, sr = 0, sg = 0, sb = 0;
        for (int i = -radius; i <= radius; ++i) {
            const QRgb v = at(i);
            sa += qAlpha(v), sr += qRed(v), sg += qGreen(v), sb += qBlue(v);
        }
        for (int i = 0; i < length; ++i) {
            // Adding radius before dividing rounds to nearest: with radius 1 the window is 3, and
            // a sum of 5 gives 2.
            pixel(i) = qRgba((sr + radius) / window, (sg + radius) / window, (sb + radius) / window,
                             (sa + radius) / window);
            // The window slides by one pixel, adding the one entering and removing the one
            // leaving, so each output costs the same whatever the radius.
            const QRgb in = at(i + radius + 1);
            const QRgb out = at(i - radius);
            sa += qAlpha(in) - qAlpha(out);
            sr += qRed(in) - qRed(out);
            sg += qGreen(in) - qGreen(out);
            sb += qBlue(in) - qBlue(out);
        }
    }
}

} // namespace

void blurImage(QImage& image, double radius)
{
    // Three box blurs of this width give a Gaussian of standard deviation about radius / 2.
    const int box = std::max(1, int(std::lround(radius * 0.58)));
    // box is at least 1, so a radius of 0.348 still blurs with a 3-pixel window; radius 10 gives
    // box 6 and a 13-pixel window.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, box, false);
        boxPass(image, box, true);
    }
}

void layer(QPainter& p, double radius, const Draw& draw, const OpacityField& opacity)
{
    QPaintDevice* device = p.device();
    QImage image(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter lp(&image);
        lp.setRenderHints(p.renderHints());
        // The copied transform lets draw use the same coordinates it would use on p.
        lp.setTransform(p.transform());
        // The inner painter ends with this scope, finishing its painting before the image is
        // blurred or read.
        draw(lp);
    }
    if (radius > 0.0)
        blurImage(image, radius);
    if (opacity) {
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(row[x]) == 0)
                    continue;
                // Sampled at pixel centres; because the image is premultiplied, all four channels
                // scale by k so colour and alpha fade together.
                const double k = std::clamp(opacity(x + 0.5, y + 0.5), 0.0, 1.0);
                const QRgb v = row[x];
                row[x] = qRgba(int(qRed(v) * k + 0.5), int(qGreen(v) * k + 0.5),
                               int(qBlue(v) * k + 0.5), int(qAlpha(v) * k + 0.5));
            }
        }
    }
    p.save();
    // The layer already carries the transform, so it is drawn in device pixels; restore brings
    // back the caller's transform.
    p.resetTransform();
    p.drawImage(0, 0, image);
    p.restore();
}

void dropShadow(QPainter& p, const QPainterPath& path, QPointF offset, double radius,
                const QColor& colour)
{
    layer(p, radius, [&](QPainter& lp) {
        lp.setPen(Qt::NoPen);
        lp.setBrush(colour);
        lp.drawPath(path.translated(offset));
    });
}

double smoothstep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double marginStrength(const Canvas& c, double x, double y, double ramp, double field)
{
    // Depth into the text area: negative inside a free margin.
    const double depth = std::min({x - 0.05 * c.w, 0.95 * c.w - x, y - 0.04 * c.h, 0.87 * c.h - y});
    // The text area spans 5% to 95% of the width and 4% to 87% of the height, and outside it the
    // result is 1. With ramp 40, depth 20 and field 0.2, smoothstep gives 0.5 and the result is
    // 0.6.
    return 1.0 - (1.0 - field) * smoothstep(0.0, ramp, depth);
}

OpacityField marginFade(const Canvas& c, double ramp, double field)
{
    return [c, ramp, field](double x, double y) {
        return marginStrength(c, x, y, ramp, field);
    };
}

void mottle(Canvas& c, Rng& rng, const QColor& colour, double cell, double opacity)
{
    // Two spare cells per axis let the grid still cover the canvas after the half-cell shift
    // below.
    const int cw = std::max(2, int(c.w / cell) + 2);
    const int ch = std::max(2, int(c.h / cell) + 2);
    QImage small(cw, ch, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            const QColor v = withAlpha(colour, opacity * rng.uniform());
            // Premultiplied because the image format expects it.
            small.setPixel(x, y, qPremultiply(v.rgba()));
        }
    }
    // Smooth enlargement turns each cell into a soft blotch, and the blur hides the remaining
    // grid.
    QImage big = small.scaled(int(cw * cell), int(ch * cell), Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation);
    blurImage(big, cell * 0.35);
    c.p.save();
    c.p.resetTransform();
    c.p.drawImage(QPointF(-cell / 2, -cell / 2), big);
    c.p.restore();
}

void fibres(Canvas& c, Rng& rng, const QColor& colour, int count, double opacity)
{
    c.p.save();
    c.p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        // Starts may lie up to a tenth of the width left of the canvas, so fibres also enter from
        // the left edge.
        const QPointF start(rng.range(-0.1, 1.0) * c.w, rng.uniform() * c.h);
        const double length = rng.range(20, 90) * c.u;
        const double bend = rng.spread(0, 3) * c.u;
        QPainterPath path(start);
        path.quadTo(start + QPointF(length / 2, bend),
                    start + QPointF(length, rng.spread(0, 2) * c.u));
        c.p.setPen(
            QPen(withAlpha(colour, opacity * rng.range(0.3, 1.0)), rng.range(0.4, 1.0) * c.u));
        c.p.drawPath(path);
    }
    c.p.restore();
}

} // namespace bg
