/*
 * Builds the outlines of decorative motifs as QPainterPaths and paints them with shading, shadows
 * and details. Most shapes are defined in a small local unit or around the origin, then placed by
 * a transform that scales, rotates (in degrees, clockwise on the y-down canvas) and moves them to
 * a centre. Each draw function first builds its outline, then paints a drop shadow behind it when
 * a shadow strength is given, and finally paints the filled, shaded shape inside a QPainter
 * save/restore pair so that the caller's pen, brush and clip are kept. Several motifs reuse
 * others: clovers and wax seals use heartPath, notes draw hearts, coins draw a faceted star, and
 * gems add a sparkle. The functions that vary their shapes take an Rng by reference and draw from
 * it in a fixed order, so the same generator state gives the same picture.
 */
#include "tools/backgrounds/Motifs.h"

#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace bg {

namespace {

// The trigonometry below works in radians, while callers and QTransform::rotate use degrees.
constexpr double pi = std::numbers::pi;

// Points are scaled first, then rotated about the origin, then moved to the centre. For example,
// (1,0) with scale 2, angle 90 and centre (10,10) becomes (2,0), then (0,2), then (10,12).
QTransform placed(QPointF centre, double scale, double angle)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    t.scale(scale, scale);
    return t;
}

// Joins the points with straight lines and closes the outline back to the first point. `points`
// must hold at least one point, because front() is read unconditionally.
QPainterPath polygonPath(const std::vector<QPointF>& points)
{
    QPainterPath path(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.closeSubpath();
    return path;
}

} // namespace

QPainterPath heartPath(QPointF centre, double size, double angle)
{
    // The classic parametric heart, 32 wide and about 29 tall, re-centred.
    QPainterPath path;
    // 96 samples over one turn of t keep the curve smooth at the sizes used here.
    const int steps = 96;
    for (int i = 0; i < steps; ++i) {
        const double t = 2.0 * pi * i / steps;
        const double s = std::sin(t);
        // y is negated so the lobes point up on the y-down canvas. t=0 gives the notch at
        // (0,-7.5), and t=pi gives the tip at (0,14.5); the 2.5 shift balances the lobe tops
        // against the tip.
        const QPointF point(16.0 * s * s * s, -(13.0 * std::cos(t) - 5.0 * std::cos(2 * t) -
                                                2.0 * std::cos(3 * t) - std::cos(4 * t)) -
                                                  2.5);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    // The curve spans x from -16 to 16, so scaling by size/32 makes the heart exactly `size` wide.
    // The angle then turns it about `centre`.
    return placed(centre, size / 32.0, angle).map(path);
}

// Alternates outer and inner corners, so `points` tips give 2*points corners that are pi/points
// apart.
QPainterPath starPath(QPointF centre, double outer, double inner, int points, double angle)
{
    std::vector<QPointF> corners;
    for (int i = 0; i < 2 * points; ++i) {
        // The -90 degree offset puts the first tip straight up when angle is 0. With 5 points, the
        // corners then fall every 36 degrees.
        const double a = (angle - 90.0) * pi / 180.0 + pi * i / points;
        const double r = (i % 2 == 0) ? outer : inner;
        corners.emplace_back(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    }
    return polygonPath(corners);
}

// The leaf runs from `base` along the angle's direction to a tip `length` away. Its two mirrored
// curves meet at both ends, so it is pointed at the base and at the tip.
QPainterPath leafPath(QPointF base, double length, double width, double angle)
{
    QPainterPath path(QPointF(0, 0));
    // At mid-curve this cubic reaches 0.375*(0.62+0.55)*width, about 0.44*width, from the axis.
    // The leaf is therefore roughly 0.88*width across at its widest.
    path.cubicTo(0.25 * length, -width * 0.62, 0.65 * length, -width * 0.55, length, 0);
    path.cubicTo(0.65 * length, width * 0.55, 0.25 * length, width * 0.62, 0, 0);
    return placed(base, 1.0, angle).map(path);
}

QPainterPath mapleLeafPath(QPointF centre, double size, double angle)
{
    // Right half from the top point down to the stem; the left half mirrors it.
    static const std::array<QPointF, 16> half = {{{0.00, -1.00},
                                                  {0.11, -0.80},
                                                  {0.23, -0.87},
                                                  {0.20, -0.50},
                                                  {0.40, -0.62},
                                                  {0.46, -0.74},
                                                  {0.56, -0.55},
                                                  {0.88, -0.56},
                                                  {0.72, -0.36},
                                                  {0.80, -0.25},
                                                  {0.44, -0.10},
                                                  {0.56, 0.06},
                                                  {0.28, 0.04},
                                                  {0.06, 0.16},
                                                  {0.03, 0.16},
                                                  {0.03, 0.50}}};
    // The 16 right-hand points run from the top down to the stem. Walking them backwards and
    // mirroring x continues the outline up the left side.
    std::vector<QPointF> points(half.begin(), half.end());
    for (auto it = half.rbegin(); it != half.rend(); ++it) {
        // Only the top point has x = 0. Skipping it stops the top from being added twice, so the
        // outline has 31 corners.
        if (it->x() != 0.0)
            points.emplace_back(-it->x(), it->y());
    }
    QPainterPath path = polygonPath(points);
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    t.scale(size / 1.5, size / 1.5);
    // The unit leaf spans y from -1 to 0.5. Shifting it by 0.25 first centres it on -0.75..0.75,
    // and scaling by size/1.5 then makes it `size` tall.
    t.translate(0, 0.25);
    return t.map(path);
}

// `base` is the bottom centre of the cloud. The flat rounded bar is 0.22*width tall, and the puffs
// sit on it.
QPainterPath cloudPath(QPointF base, double width, Rng& rng)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const double height = width * 0.22;
    path.addRoundedRect(QRectF(base.x() - width / 2, base.y() - height, width, height), height / 2,
                        height / 2);
    // The number of puffs is the first draw from rng, and each puff then makes one further draw.
    // The order of calls therefore fixes the sequence of draws.
    const int puffs = 4 + rng.below(3);
    for (int i = 0; i < puffs; ++i) {
        // Puffs are spread evenly by their midpoints. bulge is sin(f*pi), largest in the middle,
        // so with 4 puffs the first gets f=0.125 and bulge 0.38, giving a radius near 0.15*width
        // before the random factor.
        const double f = (i + 0.5) / puffs;
        const double bulge = std::sin(f * pi);
        const double r = width * (0.1 + 0.14 * bulge) * rng.range(0.85, 1.15);
        // Puff centres run from 0.12 to 0.88 of the width. Each is lifted by 0.55 of its radius,
        // so larger puffs rise higher.
        const QPointF c(base.x() - width / 2 + width * (0.12 + 0.76 * f),
                        base.y() - height * 0.55 - r * 0.55);
        path.addEllipse(c, r, r);
    }
    // Winding fill plus simplified() merges the bar and the overlapping circles into one outline,
    // so later fills and clips show no inner edges.
    return path.simplified();
}

// Adds one sine per harmonic to the baseline; with no harmonics, the result is the flat baseline.
// The wavelength is in the same units as x, and the phase is in radians.
double waveY(double x, double baseline, const std::vector<Harmonic>& harmonics)
{
    double y = baseline;
    for (const Harmonic& h : harmonics)
        y += h.amplitude * std::sin(2.0 * pi * x / h.wavelength + h.phase);
    return y;
}

// Samples the wave every 3 units and clamps the last sample to x1. For example, x0=0 and x1=10
// give samples at 0, 3, 6, 9 and 10, while x1=9 ends at 9 with no repeated point.
QPainterPath waveLine(double x0, double x1, double baseline, const std::vector<Harmonic>& harmonics)
{
    QPainterPath path(QPointF(x0, waveY(x0, baseline, harmonics)));
    const double step = 3.0;
    for (double x = x0 + step; x < x1 + step; x += step) {
        const double xx = std::min(x, x1);
        path.lineTo(xx, waveY(xx, baseline, harmonics));
    }
    return path;
}

// Closes the wave down to `bottom` at both ends, giving a filled band between the curve and that
// y.
QPainterPath waveBand(double x0, double x1, double baseline, double bottom,
                      const std::vector<Harmonic>& harmonics)
{
    QPainterPath path = waveLine(x0, x1, baseline, harmonics);
    path.lineTo(x1, bottom);
    path.lineTo(x0, bottom);
    path.closeSubpath();
    return path;
}

// `shadow` is the opacity of the drop shadow, and 0 skips it. The shadow is painted before save(),
// so it lies under the heart.
void drawHeart(QPainter& p, QPointF centre, double size, double angle, const QColor& colour,
               double shadow)
{
    const QPainterPath path = heartPath(centre, size, angle);
    if (shadow > 0)
        dropShadow(p, path, QPointF(size * 0.04, size * 0.08), size * 0.12,
                   withAlpha(shade(colour, 0.6), shadow));
    p.save();
    p.setPen(Qt::NoPen);
    const QPointF light = centre + QPointF(-size * 0.2, -size * 0.25);
    // The gradient is centred on a light point up and to the left of the centre, so the upper-left
    // lobe is palest and the edges furthest from it are darkest.
    p.setBrush(radial(light, size * 0.85,
                      {{0.0, tint(colour, 0.35)}, {0.55, colour}, {1.0, shade(colour, 0.28)}}));
    p.drawPath(path);
    // A soft highlight on the upper left lobe.
    p.setClipPath(path);
    // The clip set just before confines this highlight ellipse to the heart; the restore() below
    // removes the clip again.
    p.setBrush(radial(light, size * 0.22,
                      {{0.0, withAlpha(Qt::white, 0.55)}, {1.0, withAlpha(Qt::white, 0.0)}}));
    p.drawEllipse(light, size * 0.22, size * 0.16);
    p.restore();
}

// A single solid fill with no gradient or shadow.
void drawFlatHeart(QPainter& p, QPointF centre, double size, double angle, const QColor& colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(heartPath(centre, size, angle));
    p.restore();
}

void drawFacetedStar(QPainter& p, QPointF centre, double radius, double angle, const QColor& colour,
                     double shadow)
{
    // An inner radius of 0.46 sets how deep the star's notches are.
    const double inner = radius * 0.46;
    const QPainterPath outline = starPath(centre, radius, inner, 5, angle);
    if (shadow > 0)
        dropShadow(p, outline, QPointF(radius * 0.06, radius * 0.12), radius * 0.18,
                   withAlpha(shade(colour, 0.6), shadow));
    p.save();
    p.setPen(Qt::NoPen);
    // Ten triangles from the centre; light comes from the upper left, so each
    // facet's shade follows the direction its surface faces.
    for (int i = 0; i < 10; ++i) {
        // Triangle i runs from the corner at a0 to the next corner at a1. An even i starts at an
        // outer tip and ends at an inner notch, and an odd i does the reverse, which matches
        // starPath's corners.
        const double a0 = (angle - 90.0) * pi / 180.0 + pi * i / 5;
        const double a1 = (angle - 90.0) * pi / 180.0 + pi * (i + 1) / 5;
        const double r0 = (i % 2 == 0) ? radius : inner;
        const double r1 = (i % 2 == 0) ? inner : radius;
        const QPointF p0 = centre + QPointF(r0 * std::cos(a0), r0 * std::sin(a0));
        const QPointF p1 = centre + QPointF(r1 * std::cos(a1), r1 * std::sin(a1));
        const double mid = (a0 + a1) / 2;
        // The light comes from -3pi/4, which is up and to the left in y-down coordinates. With
        // angle 0, the first facet has its middle at -72 degrees, 63 degrees from the light, so
        // facing is about 0.45 and the facet is tinted by about 0.17.
        const double facing = std::cos(mid - (-3.0 * pi / 4.0)); // 1 faces the light
        const QColor c = facing > 0 ? tint(colour, 0.38 * facing) : shade(colour, -0.25 * facing);
        QPainterPath tri(centre);
        tri.lineTo(p0);
        tri.lineTo(p1);
        tri.closeSubpath();
        p.setBrush(c);
        p.drawPath(tri);
        // Hairline seam between facets so they do not show a gap.
        p.setPen(QPen(c, 0.6));
        // The same triangle is stroked in its own colour at 0.6 width. This covers the antialiased
        // gaps where neighbouring triangles meet.
        p.drawPath(tri);
        p.setPen(Qt::NoPen);
    }
    p.restore();
}

// `turn` scales the left wings' x: 1 mirrors the right side fully, and smaller values narrow the
// left wings. `edge` colours the rims, the veins and the body.
void drawButterfly(QPainter& p, QPointF centre, double span, double angle, const QColor& wing,
                   const QColor& edge, double turn, double shadow)
{
    // Wings in a unit where the wing tips reach x = +-1; the body lies along y.
    QPainterPath upper(QPointF(0.03, -0.02));
    // The upper wing starts and ends next to the body at (0.03,-0.02) and reaches its tip near x =
    // 1. The lower wing below it is smaller.
    upper.cubicTo(0.22, -0.72, 0.72, -0.98, 0.95, -0.80);
    upper.cubicTo(1.08, -0.62, 0.90, -0.28, 0.58, -0.06);
    upper.cubicTo(0.38, 0.04, 0.12, 0.04, 0.03, -0.02);
    QPainterPath lower(QPointF(0.03, 0.02));
    lower.cubicTo(0.42, -0.02, 0.76, 0.20, 0.70, 0.50);
    lower.cubicTo(0.64, 0.78, 0.36, 0.84, 0.22, 0.64);
    lower.cubicTo(0.12, 0.48, 0.05, 0.22, 0.03, 0.02);

    // The unit tips at x = +-1 become span/2 either side of the centre, so `span` is the full
    // wingspan.
    const double scale = span / 2.0;
    QTransform base = placed(centre, scale, angle);
    // t * base applies the sideways scale in unit space before the placement, so the narrowing
    // stays across the butterfly's own axis whatever the angle.
    const auto side = [&](double sx) {
        QTransform t;
        t.scale(sx, 1.0);
        return t * base;
    };
    const QTransform right = side(1.0);
    const QTransform left = side(-turn);

    QPainterPath all;
    all.setFillRule(Qt::WindingFill);
    // The shadow is cast by the four wings only.
    for (const QTransform* t : {&right, &left}) {
        all.addPath(t->map(upper));
        all.addPath(t->map(lower));
    }
    if (shadow > 0)
        dropShadow(p, all, QPointF(span * 0.05, span * 0.09), span * 0.06,
                   withAlpha(shade(edge, 0.5), shadow));

    p.save();
    p.setPen(Qt::NoPen);
    // Lower wings are drawn before upper ones, and the right side before the left. Each later wing
    // covers where they overlap.
    for (const QTransform* t : {&right, &left}) {
        for (const QPainterPath* part : {&lower, &upper}) {
            const QPainterPath w = t->map(*part);
            const bool isUpper = part == &upper;
            p.save();
            p.setClipPath(w);
            // The gradient runs outward from the body: darker at the root, the plain wing colour
            // at 0.45 and pale at the tips. The upper wings get the larger radius because they
            // reach further.
            p.setBrush(radial(centre, span * (isUpper ? 0.55 : 0.4),
                              {{0.0, shade(wing, 0.3)}, {0.45, wing}, {1.0, tint(wing, 0.5)}}));
            p.drawPath(w);
            // Veins running out from the body.
            p.setPen(QPen(withAlpha(shade(edge, 0.2), 0.28), span * 0.008));
            // Four veins per wing run from just beside the body to tips given in unit space. Each
            // is mapped by the wing's transform, so the veins narrow with the wing.
            for (int v = 0; v < 4; ++v) {
                const QPointF tip = isUpper ? QPointF(0.35 + 0.2 * v, -0.9 + 0.22 * v)
                                            : QPointF(0.68 - 0.12 * v, 0.3 + 0.16 * v);
                QPainterPath vein(QPointF(0.04, 0));
                vein.quadTo(QPointF(tip.x() * 0.5, tip.y() * 0.3), tip);
                p.drawPath(t->map(vein));
            }
            // A dark rim with pale spots along the outer edge.
            p.setPen(QPen(edge, span * 0.055));
            p.setBrush(Qt::NoBrush);
            // The wing is still the clip here, so only the inner half of this rim pen shows, about
            // 0.0275*span wide.
            p.drawPath(w);
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(tint(wing, 0.8), 0.9));
            if (isUpper) {
                for (const QPointF& s : {QPointF(0.86, -0.74), QPointF(0.93, -0.58),
                                         QPointF(0.76, -0.86), QPointF(0.86, -0.42)})
                    p.drawEllipse(t->map(s), span * 0.018, span * 0.018);
                p.setBrush(withAlpha(tint(wing, 0.7), 0.55));
                p.drawEllipse(t->map(QPointF(0.5, -0.45)), span * 0.06, span * 0.06);
            } else {
                for (const QPointF& s : {QPointF(0.62, 0.56), QPointF(0.48, 0.72)})
                    p.drawEllipse(t->map(s), span * 0.016, span * 0.016);
            }
            p.restore();
        }
    }
    // Body, head and antennae.
    const QColor bodyColour = shade(edge, 0.35);
    // From here, coordinates are in the butterfly's unit space, and pen widths scale with it. The
    // outer restore() at the end undoes this transform. The body ignores `turn`, so it is never
    // narrowed.
    p.setTransform(base, true);
    p.setBrush(linear(QPointF(-0.05, 0), QPointF(0.05, 0),
                      {{0.0, bodyColour}, {0.5, tint(bodyColour, 0.35)}, {1.0, bodyColour}}));
    // The body ellipse spans y from -0.30 to 0.54. The head sits just above it at -0.33, and the
    // antennae start at -0.37.
    p.drawEllipse(QPointF(0, 0.12), 0.045, 0.42);
    p.drawEllipse(QPointF(0, -0.33), 0.06, 0.06);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(bodyColour, 0.018, Qt::SolidLine, Qt::RoundCap));
    // The antennae are mirrored by sx. Each ends in a filled dot, and the brush is cleared again
    // so the next curve is only stroked.
    for (double sx : {1.0, -1.0}) {
        QPainterPath antenna(QPointF(0.02 * sx, -0.37));
        antenna.quadTo(QPointF(0.06 * sx, -0.6), QPointF(0.2 * sx, -0.72));
        p.drawPath(antenna);
        p.setBrush(bodyColour);
        p.drawEllipse(QPointF(0.2 * sx, -0.72), 0.025, 0.025);
        p.setBrush(Qt::NoBrush);
    }
    p.restore();
}

void drawClover(QPainter& p, QPointF centre, double size, double angle, const QColor& leaf,
                int leaves, double shadow)
{
    // size is the clover's width; each leaf is a heart with its tip at the centre.
    const double leafSize = size * 0.48;
    QPainterPath stem(centre);
    // The stem is given as offsets from the centre, turned by `angle`. It curves down and to the
    // side, ending 0.78*size from the centre.
    const QTransform rot = placed(centre, 1.0, angle);
    stem = QPainterPath(centre);
    stem.cubicTo(rot.map(QPointF(size * 0.05, size * 0.35)),
                 rot.map(QPointF(size * 0.25, size * 0.5)),
                 rot.map(QPointF(size * 0.18, size * 0.78)));
    QPainterPath all;
    all.setFillRule(Qt::WindingFill);
    std::vector<QPainterPath> parts;
    for (int i = 0; i < leaves; ++i) {
        // Leaves are spread evenly. Four leaves are turned by an extra 45 degrees so they form an
        // X rather than a plus. This formula is repeated in the painting loop below and must stay
        // the same there, because parts[i] is matched by index.
        const double a = angle + 360.0 * i / leaves + (leaves == 4 ? 45.0 : 0.0);
        const double rad = (a - 90.0) * pi / 180.0;
        // The heart's tip lies 14.5/32, about 0.453, of its width below its centre. Placing the
        // centre 0.47*leafSize out along the leaf's direction therefore brings the tip within
        // 0.017*leafSize of the clover's centre.
        const QPointF c = centre + QPointF(std::cos(rad), std::sin(rad)) * leafSize * 0.47;
        parts.push_back(heartPath(c, leafSize, a));
        all.addPath(parts.back());
    }
    // The stroke of the stem is added as a filled outline so the shadow includes the stem.
    QPainterPathStroker stroker;
    stroker.setWidth(size * 0.045);
    stroker.setCapStyle(Qt::RoundCap);
    all.addPath(stroker.createStroke(stem));
    if (shadow > 0)
        dropShadow(p, all, QPointF(size * 0.04, size * 0.07), size * 0.07,
                   withAlpha(shade(leaf, 0.6), shadow));
    // The stem is stroked before the leaves so that they cover its root at the centre.
    p.save();
    p.setPen(QPen(shade(leaf, 0.2), size * 0.045, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
    for (int i = 0; i < leaves; ++i) {
        const double a = angle + 360.0 * i / leaves + (leaves == 4 ? 45.0 : 0.0);
        const double rad = (a - 90.0) * pi / 180.0;
        const QPointF dir(std::cos(rad), std::sin(rad));
        p.setPen(Qt::NoPen);
        // Each leaf's gradient is centred 0.8*leafSize out along the leaf's direction, so each
        // leaf is shaded from its outer end toward the middle.
        p.setBrush(radial(centre + dir * leafSize * 0.8, leafSize,
                          {{0.0, tint(leaf, 0.25)}, {0.6, leaf}, {1.0, shade(leaf, 0.3)}}));
        p.drawPath(parts[std::size_t(i)]);
        // The pale chevron clover leaves carry, and the mid vein.
        p.save();
        p.setClipPath(parts[std::size_t(i)]);
        p.setBrush(Qt::NoBrush);
        p.setPen(
            QPen(withAlpha(tint(leaf, 0.7), 0.55), leafSize * 0.07, Qt::SolidLine, Qt::RoundCap));
        // The chevron's ends lie 0.3*leafSize to each side and 0.12 further out than its middle
        // point, giving a V that opens away from the centre. It is clipped to the leaf.
        const QPointF mid = centre + dir * leafSize * 0.5;
        const QPointF side(-dir.y(), dir.x());
        QPainterPath chevron(mid + side * leafSize * 0.3 + dir * leafSize * 0.12);
        chevron.quadTo(mid, mid - side * leafSize * 0.3 + dir * leafSize * 0.12);
        p.drawPath(chevron);
        p.setPen(QPen(withAlpha(shade(leaf, 0.35), 0.5), leafSize * 0.025));
        p.drawLine(centre, centre + dir * leafSize * 0.78);
        p.restore();
    }
    p.restore();
}

void drawFlower(QPainter& p, QPointF centre, double radius, int petals, double angle,
                const QColor& petal, const QColor& heart, double petalWidth, double shadow)
{
    QPainterPath petalShape(QPointF(0, 0));
    const double w = petalWidth;
    // A petal runs from the centre to a tip at (0,-1) in radius units. petalWidth scales the
    // control points' x, so at mid-curve each side lies about 0.77*petalWidth from the axis.
    petalShape.cubicTo(w * 0.9, -0.15, w * 1.15, -0.78, 0.0, -1.0);
    petalShape.cubicTo(-w * 1.15, -0.78, -w * 0.9, -0.15, 0.0, 0.0);
    QPainterPath all;
    all.setFillRule(Qt::WindingFill);
    std::vector<QPainterPath> shapes;
    for (int i = 0; i < petals; ++i) {
        // Each petal is turned 360/petals degrees from the one before, and its length equals
        // `radius`. A count of zero or less draws only the centre.
        shapes.push_back(placed(centre, radius, angle + 360.0 * i / petals).map(petalShape));
        all.addPath(shapes.back());
    }
    if (shadow > 0)
        dropShadow(p, all, QPointF(radius * 0.06, radius * 0.1), radius * 0.12,
                   withAlpha(shade(petal, 0.6), shadow));
    p.save();
    // One brush centred on the flower serves all the petals: darker at their bases, the plain
    // colour from 0.35 of the radius and paler toward the tips. Later petals are drawn over
    // earlier ones.
    p.setBrush(radial(centre, radius,
                      {{0.0, shade(petal, 0.25)}, {0.35, petal}, {1.0, tint(petal, 0.45)}}));
    p.setPen(QPen(withAlpha(shade(petal, 0.25), 0.45), radius * 0.02));
    for (const QPainterPath& s : shapes)
        p.drawPath(s);
    p.setPen(QPen(withAlpha(shade(petal, 0.2), 0.3), radius * 0.015));
    // A faint midline runs along each petal, from 0.25 to 0.7 of its length.
    for (int i = 0; i < petals; ++i) {
        const QTransform t = placed(centre, radius, angle + 360.0 * i / petals);
        p.drawLine(t.map(QPointF(0, -0.25)), t.map(QPointF(0, -0.7)));
    }
    p.setPen(Qt::NoPen);
    const double hr = radius * 0.24;
    p.setBrush(radial(centre - QPointF(hr * 0.3, hr * 0.3), hr * 1.3,
                      {{0.0, tint(heart, 0.45)}, {0.6, heart}, {1.0, shade(heart, 0.35)}}));
    p.drawEllipse(centre, hr, hr);
    p.setBrush(withAlpha(shade(heart, 0.45), 0.7));
    for (int i = 0; i < 9; ++i) {
        const double a = i * 2.39996; // golden angle spreads the dots evenly
        // The square root gives each dot an equal share of area in a Vogel spiral: dot 0 lies at
        // 0.17*hr and dot 8 at 0.70*hr. All nine dots stay inside the centre disc of radius hr.
        const double r = hr * 0.72 * std::sqrt((i + 0.5) / 9.0);
        p.drawEllipse(centre + QPointF(r * std::cos(a), r * std::sin(a)), hr * 0.08, hr * 0.08);
    }
    p.restore();
}

void drawLeaf(QPainter& p, QPointF base, double length, double width, double angle,
              const QColor& colour)
{
    const QPainterPath path = leafPath(base, length, width, angle);
    const double rad = angle * pi / 180.0;
    // Qt's rotate and this cos/sin direction both turn clockwise on the y-down canvas, so `tip`
    // lands where leafPath puts the leaf's point.
    const QPointF tip = base + QPointF(std::cos(rad), std::sin(rad)) * length;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(
        linear(base, tip, {{0.0, shade(colour, 0.2)}, {0.6, colour}, {1.0, tint(colour, 0.3)}}));
    p.drawPath(path);
    p.setPen(QPen(withAlpha(tint(colour, 0.6), 0.6), std::max(0.6, width * 0.06)));
    // The midrib stops at 85% of the length, short of the tip. Its width never drops below 0.6.
    p.drawLine(base, base + (tip - base) * 0.85);
    p.restore();
}

void drawMapleLeaf(QPainter& p, QPointF centre, double size, double angle, const QColor& colour,
                   double shadow)
{
    const QPainterPath path = mapleLeafPath(centre, size, angle);
    if (shadow > 0)
        dropShadow(p, path, QPointF(size * 0.05, size * 0.09), size * 0.08,
                   withAlpha(shade(colour, 0.6), shadow));
    // This must be the same transform that mapleLeafPath builds, so that the gradient centre and
    // the veins line up with the outline.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    t.scale(size / 1.5, size / 1.5);
    t.translate(0, 0.25);
    p.save();
    p.setPen(QPen(shade(colour, 0.15), size * 0.012, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The gradient centre is the leaf's upper left in unit space, so the leaf is lit from that
    // side.
    p.setBrush(radial(t.map(QPointF(-0.25, -0.55)), size * 0.9,
                      {{0.0, tint(colour, 0.3)}, {0.6, colour}, {1.0, shade(colour, 0.25)}}));
    p.drawPath(path);
    p.setClipPath(path);
    p.setPen(QPen(withAlpha(shade(colour, 0.35), 0.6), size * 0.016, Qt::SolidLine, Qt::RoundCap));
    const QPointF root = t.map(QPointF(0, 0.1));
    // The five veins point toward the top point, the two side lobes and the two lower lobes. They
    // are shortened to 0.92 and clipped to the leaf.
    for (const QPointF& tip : {QPointF(0, -0.95), QPointF(0.84, -0.54), QPointF(-0.84, -0.54),
                               QPointF(0.52, 0.04), QPointF(-0.52, 0.04)})
        p.drawLine(root, t.map(tip * 0.92));
    p.restore();
}

void drawCloud(QPainter& p, QPointF base, double width, Rng& rng, const QColor& shadowColour,
               double opacity)
{
    const QPainterPath path = cloudPath(base, width, rng);
    const QRectF box = path.boundingRect();
    // The cloud is painted through `layer` with a value proportional to the width. Any painter
    // settings needed inside must be set on lp, not p.
    layer(p, width * 0.012, [&](QPainter& lp) {
        lp.setPen(Qt::NoPen);
        lp.setOpacity(opacity);
        // The fill runs from white at the top of the bounding box, through a quarter mix at 0.55,
        // to shadowColour at the bottom.
        lp.setBrush(linear(box.topLeft(), box.bottomLeft(),
                           {{0.0, QColor(Qt::white)},
                            {0.55, mix(Qt::white, shadowColour, 0.25)},
                            {1.0, shadowColour}}));
        lp.drawPath(path);
        // Light catching the tops of the puffs.
        lp.setClipPath(path);
        lp.setBrush(radial(QPointF(box.center().x() - width * 0.1, box.top()), width * 0.45,
                           {{0.0, withAlpha(Qt::white, 0.9)}, {1.0, withAlpha(Qt::white, 0.0)}}));
        // The whole box is filled, but the clip confines the highlight to the cloud.
        lp.drawRect(box);
    });
}

void drawGem(QPainter& p, QPointF centre, double size, double angle, const QColor& colour,
             double shadow)
{
    // A side view: a crown of five triangles between the table and the girdle,
    // a pavilion of four converging on the culet.
    const QTransform t = placed(centre, size / 2.0, angle);
    // These are the girdle points at y = -0.2, spread across x from -1 to 1. With the scale of
    // size/2, the gem is `size` wide.
    const QPointF g[5] = {{-1, -0.2}, {-0.5, -0.2}, {0, -0.2}, {0.5, -0.2}, {1, -0.2}};
    // The table corners sit 0.35 units above the girdle and the culet 1.05 below it, so the gem is
    // 1.4 units, or 0.7*size, tall.
    const QPointF t0(-0.55, -0.55), t1(0.55, -0.55), culet(0, 0.85);
    struct Facet
    {
        std::vector<QPointF> corners;
        double light; // > 0 lighter, < 0 darker
    };
    // There are five crown facets and four pavilion facets. The table facet {t0,t1,g2} is the
    // lightest at 0.6, and the right-hand facets are darker, so the light reads as coming from the
    // left.
    const std::vector<Facet> facets = {
        {{g[0], t0, g[1]}, 0.15},    {{t0, g[1], g[2]}, 0.45},     {{t0, t1, g[2]}, 0.6},
        {{t1, g[2], g[3]}, 0.3},     {{t1, g[3], g[4]}, -0.1},     {{g[0], g[1], culet}, 0.05},
        {{g[1], g[2], culet}, 0.35}, {{g[2], g[3], culet}, -0.05}, {{g[3], g[4], culet}, -0.3},
    };
    // The outline follows only the silhouette, girdle end to table to girdle end to culet, and is
    // used just for the shadow.
    QPainterPath outline(t.map(g[0]));
    for (const QPointF& q : {t0, t1, g[4], culet})
        outline.lineTo(t.map(q));
    outline.closeSubpath();
    if (shadow > 0)
        dropShadow(p, outline, QPointF(size * 0.05, size * 0.1), size * 0.1,
                   withAlpha(shade(colour, 0.55), shadow));
    p.save();
    for (const Facet& f : facets) {
        std::vector<QPointF> mapped;
        for (const QPointF& q : f.corners)
            mapped.push_back(t.map(q));
        const QColor c = f.light > 0 ? tint(colour, f.light) : shade(colour, -f.light);
        // Each facet's gradient runs from its first corner to its third, easing from the facet's
        // own shade toward the base colour.
        p.setBrush(linear(mapped[0], mapped[2], {{0.0, c}, {1.0, mix(c, colour, 0.35)}}));
        p.setPen(QPen(withAlpha(tint(colour, 0.7), 0.8), size * 0.008, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPath(polygonPath(mapped));
    }
    p.restore();
    // The sparkle is painted after restore() and sits on the upper-left crown.
    drawSparkle(p, t.map(QPointF(-0.3, -0.45)), size * 0.16, withAlpha(Qt::white, 0.9));
}

void drawSparkle(QPainter& p, QPointF centre, double size, const QColor& colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath path(centre + QPointF(0, -size));
    // All four curves pass close to the centre through control points at k = 0.12*size, which
    // makes the sides concave between the four points. Each point lies `size` from the centre.
    const double k = size * 0.12;
    path.quadTo(centre + QPointF(k, -k), centre + QPointF(size, 0));
    path.quadTo(centre + QPointF(k, k), centre + QPointF(0, size));
    path.quadTo(centre + QPointF(-k, k), centre + QPointF(-size, 0));
    path.quadTo(centre + QPointF(-k, -k), centre + QPointF(0, -size));
    p.drawPath(path);
    p.restore();
}

void drawNote(QPainter& p, QPointF head, double size, const QColor& colour, bool heartHead,
              bool flag)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The stem stands on the head's right, 0.46*size from its centre.
    const double stemX = head.x() + size * 0.46;
    if (heartHead) {
        // drawHeart restores the painter state when it returns, so the colour brush set above
        // still applies afterwards. A colour with alpha of 0.9 or less gets no shadow.
        drawHeart(p, head, size * 1.05, -12, colour, colour.alphaF() > 0.9 ? 0.2 : 0.0);
    } else {
        p.save();
        p.translate(head);
        p.rotate(-22);
        // A plain head is an ellipse tilted 22 degrees anticlockwise, 0.52 by 0.36 of size.
        p.drawEllipse(QPointF(0, 0), size * 0.52, size * 0.36);
        p.restore();
    }
    // The flat cap ends the stem exactly at its two end points.
    p.setPen(QPen(colour, size * 0.11, Qt::SolidLine, Qt::FlatCap));
    // The stem rises 2.6*size above the head's centre, and the flag hangs from its top.
    const double top = head.y() - size * 2.6;
    p.drawLine(QPointF(stemX, head.y() - size * 0.05), QPointF(stemX, top));
    if (flag) {
        p.setPen(Qt::NoPen);
        // The flag leaves the stem at the top, swings right to a point 1.7*size below the top,
        // then curves back to rejoin the stem 0.75*size below the top.
        QPainterPath f(QPointF(stemX - size * 0.05, top));
        f.cubicTo(QPointF(stemX + size * 0.1, top + size * 0.6),
                  QPointF(stemX + size * 0.9, top + size * 0.8),
                  QPointF(stemX + size * 0.55, top + size * 1.7));
        f.cubicTo(QPointF(stemX + size * 0.7, top + size * 1.0),
                  QPointF(stemX + size * 0.2, top + size * 0.9),
                  QPointF(stemX - size * 0.05, top + size * 0.75));
        f.closeSubpath();
        p.drawPath(f);
    }
    p.restore();
}

void drawCoin(QPainter& p, QPointF centre, double radius, const QColor& gold, double shadow)
{
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    if (shadow > 0)
        dropShadow(p, disc, QPointF(radius * 0.08, radius * 0.14), radius * 0.16,
                   withAlpha(shade(gold, 0.6), shadow));
    p.save();
    p.setPen(Qt::NoPen);
    // The rim is lit from the top left: the gradient goes from tint to shade along the diagonal.
    p.setBrush(linear(centre - QPointF(radius, radius), centre + QPointF(radius, radius),
                      {{0.0, tint(gold, 0.45)}, {0.5, gold}, {1.0, shade(gold, 0.3)}}));
    p.drawPath(disc);
    // The inner face runs the other way, dark at the top left, so it reads as recessed within the
    // rim.
    p.setBrush(linear(centre - QPointF(radius, radius), centre + QPointF(radius, radius),
                      {{0.0, shade(gold, 0.15)}, {0.5, tint(gold, 0.15)}, {1.0, tint(gold, 0.4)}}));
    p.drawEllipse(centre, radius * 0.8, radius * 0.8);
    p.setPen(QPen(withAlpha(shade(gold, 0.25), 0.6), radius * 0.03, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius * 0.9, radius * 0.9);
    p.restore();
    // The star is half the coin's radius, upright and without a shadow, and is drawn over the
    // finished face.
    drawFacetedStar(p, centre, radius * 0.5, 0, gold, 0.0);
}

// A wax seal: an uneven disc with a raised rim and an embossed heart.
void drawWaxSeal(QPainter& p, QPointF centre, double radius, const QColor& wax, Rng& rng,
                 bool heart)
{
    // The edge is sampled at 72 angles, and each sample draws once from rng. The 5- and 9-lobed
    // sines give a fixed unevenness, and the draw adds a little jitter.
    QPainterPath blob;
    const int steps = 72;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * pi * i / steps;
        const double r = radius * (1.0 + 0.05 * std::sin(a * 5 + 0.7) + 0.03 * std::sin(a * 9) +
                                   rng.spread(0, 0.01));
        const QPointF q = centre + QPointF(std::cos(a), std::sin(a)) * r;
        if (i == 0)
            blob.moveTo(q);
        else
            blob.lineTo(q);
    }
    blob.closeSubpath();
    // Unlike the other motifs, the seal always casts its shadow, at a fixed strength of 0.45.
    dropShadow(p, blob, QPointF(radius * 0.08, radius * 0.14), radius * 0.18,
               withAlpha(shade(wax, 0.7), 0.45));
    p.save();
    p.setPen(Qt::NoPen);
    // This radial overload takes a separate focal point, placed up and to the left, so the wax is
    // palest there.
    p.setBrush(radial(centre, radius * 1.1, centre - QPointF(radius * 0.4, radius * 0.4),
                      {{0.0, tint(wax, 0.3)}, {0.6, wax}, {1.0, shade(wax, 0.35)}}));
    p.drawPath(blob);
    // The pressed face: a sunken disc lit from the other side.
    p.setBrush(radial(centre, radius * 0.72, centre + QPointF(radius * 0.3, radius * 0.3),
                      {{0.0, tint(wax, 0.12)}, {1.0, shade(wax, 0.28)}}));
    p.drawEllipse(centre, radius * 0.7, radius * 0.7);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(tint(wax, 0.35), 0.7), radius * 0.04));
    p.drawEllipse(centre, radius * 0.6, radius * 0.6);
    p.setPen(Qt::NoPen);
    if (heart) {
        // heartPath is called with its angle left to the default. The heart is 0.78*radius wide,
        // so its lobes stay inside the 0.6*radius ring.
        const QPainterPath h = heartPath(centre + QPointF(0, radius * 0.03), radius * 0.78);
        p.setBrush(withAlpha(shade(wax, 0.5), 0.8));
        // A darker copy of the heart, nudged down and to the right, is painted first and shows as
        // the heart's embossed edge.
        p.drawPath(h.translated(radius * 0.03, radius * 0.04));
        p.setBrush(linear(centre - QPointF(radius * 0.3, radius * 0.3),
                          centre + QPointF(radius * 0.3, radius * 0.3),
                          {{0.0, tint(wax, 0.35)}, {1.0, wax}}));
        p.drawPath(h);
    }
    p.restore();
}

// A satin ribbon following `path`, `width` wide, with a light and a dark face.
void drawRibbon(QPainter& p, const QPainterPath& path, double width, const QColor& colour)
{
    // The ribbon twists as it runs: its visible width follows |cos| of the
    // twist, and the face turned to the light is paler than the back.
    const double length = path.length();
    // Samples are taken every 0.12 of the width, but never less than 1 unit apart. The last sample
    // can fall up to one step short of the path's end.
    const double step = std::max(1.0, width * 0.12);
    // For a width of 20, one half twist takes 140 units of path.
    const double turn = width * 7.0; // length of one half twist
    std::vector<QPointF> upper, lower;
    std::vector<double> twist;
    for (double d = 0; d <= length; d += step) {
        const double f = path.percentAtLength(d);
        const QPointF at = path.pointAtPercent(f);
        // angleAtPercent measures degrees anticlockwise, so it is negated to match the y-down
        // canvas before the normal is taken.
        const double a = -path.angleAtPercent(f) * pi / 180.0;
        const QPointF normal(-std::sin(a), std::cos(a));
        // phase goes from 1 through 0 to -1 over each half twist, and its sign tells which face is
        // turned toward the viewer.
        const double phase = std::cos(pi * d / turn);
        // The visible half-width shrinks to 30% where the ribbon is edge-on. With a width of 20,
        // it is 10 at d=0 and 3 at d=70.
        const double half = width / 2 * (0.3 + 0.7 * std::abs(phase));
        upper.push_back(at + normal * half);
        lower.push_back(at - normal * half);
        twist.push_back(phase);
    }
    // The outline goes along the upper edge and back along the lower one, and is used only for the
    // shadow.
    QPainterPath band(upper.front());
    for (const QPointF& q : upper)
        band.lineTo(q);
    for (auto it = lower.rbegin(); it != lower.rend(); ++it)
        band.lineTo(*it);
    band.closeSubpath();
    dropShadow(p, band, QPointF(width * 0.2, width * 0.4), width * 0.5,
               withAlpha(shade(colour, 0.6), 0.3));
    p.save();
    // Each quad between neighbouring samples takes its colour from the twist at its first sample.
    // The same-coloured 0.6 pen hides the seams between quads.
    for (std::size_t i = 0; i + 1 < upper.size(); ++i) {
        QPainterPath piece(upper[i]);
        piece.lineTo(upper[i + 1]);
        piece.lineTo(lower[i + 1]);
        piece.lineTo(lower[i]);
        piece.closeSubpath();
        const double k = twist[i];
        // The front face (k > 0) is tinted and the back face shaded, each more strongly where it
        // faces fully.
        const QColor c = k > 0 ? tint(colour, 0.3 * k) : shade(colour, -0.25 * k);
        p.setPen(QPen(c, 0.6));
        p.setBrush(c);
        p.drawPath(piece);
    }
    // Fine edges.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(shade(colour, 0.35), 0.6), std::max(0.6, width * 0.04)));
    // The two edges are stroked as open lines, so the ribbon's ends get no line across them.
    QPainterPath top(upper.front()), bottom(lower.front());
    for (const QPointF& q : upper)
        top.lineTo(q);
    for (const QPointF& q : lower)
        bottom.lineTo(q);
    p.drawPath(top);
    p.drawPath(bottom);
    p.restore();
}

} // namespace bg
