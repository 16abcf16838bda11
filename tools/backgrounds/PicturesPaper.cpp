// Paper: Coffee Memo, Flower Memo, Ink Blot, Manuscript, Lucky Note and Green Seal.
#include "tools/backgrounds/Motifs.h"
#include "tools/backgrounds/Pictures.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace bg {

namespace {

constexpr double pi = std::numbers::pi;

// Ruled memo paper: pale blue lines and a red margin rule in the left band.
void ruledPaper(Canvas& c, const QColor& paper, const QColor& rule, const QColor& margin)
{
    // The background fill is drawn first, and the rules and margin are painted over it. The three
    // pale and red lines are drawn in the same pass.
    fill(c, radial(c.at(0.45, 0.4), 0.8 * c.w, {{0.0, tint(paper, 0.5)}, {1.0, paper}}));
    c.p.setPen(QPen(rule, 1.0 * c.u));
    // Rules start at 0.16 of the height and repeat every 0.058 of the height. They stop 4 px short
    // of the bottom edge. For a height of 600 the rules fall at 96, 130.8 and onward, up to 583.2,
    // which gives 15 lines.
    for (double y = 0.16 * c.h; y < c.h - 4; y += 0.058 * c.h)
        c.p.drawLine(QPointF(0, y), QPointF(c.w, y));
    c.p.setPen(QPen(margin, 1.3 * c.u));
    // Two parallel margin rules are drawn, 3 × c.u apart. The first sits at 4.5% of the width.
    c.p.drawLine(QPointF(0.045 * c.w, 0), QPointF(0.045 * c.w, c.h));
    c.p.drawLine(QPointF(0.045 * c.w + 3 * c.u, 0), QPointF(0.045 * c.w + 3 * c.u, c.h));
}

// Paints a rotated oval bean with a shadow, a shaded body, a dark S-shaped crease and a faint
// highlight arc. The shape is built about the origin, so `t` both places the shadow path and is
// applied to the painter for the body.
void drawCoffeeBean(QPainter& p, QPointF centre, double length, double angle)
{
    QPainterPath bean;
    bean.addEllipse(QPointF(0, 0), length / 2, length * 0.34);
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    const QPainterPath placedBean = t.map(bean);
    // The shadow uses the already mapped path because it is drawn before the painter's own
    // transform is changed. Its offset therefore stays in screen axes and does not turn with the
    // bean.
    dropShadow(p, placedBean, QPointF(length * 0.08, length * 0.14), length * 0.12,
               withAlpha(rgb(0x3B2314), 0.4));
    p.save();
    // The transform is combined with the painter's current one, so the bean's local coordinates
    // still sit inside any outer transform. The following restore() removes it again.
    p.setTransform(t, true);
    p.setPen(Qt::NoPen);
    p.setBrush(radial(QPointF(-length * 0.15, -length * 0.12), length * 0.6,
                      {{0.0, rgb(0x8A5A36)}, {0.6, rgb(0x5A3520)}, {1.0, rgb(0x3A2012)}}));
    p.drawPath(bean);
    // The crease down the middle.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(0x2A160A), length * 0.06, Qt::SolidLine, Qt::RoundCap));
    QPainterPath crease(QPointF(-length * 0.42, 0));
    crease.cubicTo(QPointF(-length * 0.1, -length * 0.1), QPointF(length * 0.1, length * 0.1),
                   QPointF(length * 0.42, 0));
    p.drawPath(crease);
    p.setPen(QPen(withAlpha(Qt::white, 0.3), length * 0.03, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are in sixteenths of a degree, so this sweep runs from 30° through 130°.
    p.drawArc(QRectF(-length * 0.4, -length * 0.3, length * 0.8, length * 0.6), 30 * 16, 100 * 16);
    p.restore();
}

// The ring a coffee cup leaves: an uneven band, darker at its rim.
void drawCoffeeRing(QPainter& p, QPointF centre, double radius, Rng& rng)
{
    layer(p, 1.2, [&](QPainter& lp) {
        lp.setPen(Qt::NoPen);
        // Three nested bands are drawn, each 1.5% smaller in radius. Their fill alpha falls from
        // 0.35 to 0.27 to 0.19, so the outermost band is the strongest.
        for (int i = 0; i < 3; ++i) {
            QPainterPath ring;
            const double r = radius * (1.0 - i * 0.015) + rng.spread(0, 2);
            const double phase = rng.uniform() * 6;
            QPainterPath outer, inner;
            // There are 91 samples for k = 0..90, and k = 90 lands back on angle 0. Both outlines
            // therefore close on their starting point.
            for (int k = 0; k <= 90; ++k) {
                const double a = 2 * pi * k / 90;
                const double wobble = 1.0 + 0.015 * std::sin(3 * a + phase);
                // The band width swings with sin(2a) between 0.03 and 0.07 of the radius. For a
                // radius of 62 that is about 1.9 to 4.3 px. The wobble adds a three-lobed ±1.5%
                // change to the outer radius.
                const double width = radius * (0.03 + 0.04 * (0.5 + 0.5 * std::sin(2 * a + phase)));
                const QPointF o = centre + QPointF(std::cos(a), std::sin(a)) * r * wobble;
                const QPointF n = centre + QPointF(std::cos(a), std::sin(a)) * (r * wobble - width);
                if (k == 0) {
                    outer.moveTo(o);
                    inner.moveTo(n);
                } else {
                    outer.lineTo(o);
                    inner.lineTo(n);
                }
            }
            ring = outer.subtracted(inner);
            lp.setBrush(withAlpha(rgb(0x9C6B3E), 0.35 - i * 0.08));
            // Subtracting the inner outline from the outer one leaves only the band, so the paper
            // shows through the middle. The wash on the next lines tints that area separately.
            lp.drawPath(outer.subtracted(inner));
        }
        // A faint wash inside.
        lp.setBrush(withAlpha(rgb(0xB88A5A), 0.1));
        lp.drawEllipse(centre, radius * 0.95, radius * 0.95);
    });
}

// Ink on paper: many round drops merged like liquid. The drops are drawn,
// blurred, and cut at half strength, so touching drops flow together.
void inkStain(Canvas& c, const std::function<void(QPainter&)>& drops, const QColor& ink)
{
    QImage mask(int(c.w), int(c.h), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.setPen(Qt::NoPen);
        mp.setBrush(Qt::black);
        drops(mp);
    }
    blurImage(mask, 4.0 * c.u);
    QImage stain(mask.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(stain.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            // Only the mask's alpha is used; the drops are painted black and their colour is
            // ignored. After blurring, two nearby drops add their alpha in the gap between them.
            // That lets the threshold below join them.
            const double a = qAlpha(in[x]) / 255.0;
            // This smoothstep threshold turns the blurred edge back into a fairly crisp one. Alpha
            // below 0.42 leaves the pixel bare, alpha above 0.58 makes it fully opaque, and the
            // narrow ramp between them anti-aliases the edge.
            const double cut = smoothstep(0.42, 0.58, a);
            // Ink pools darker where it lies thickest.
            const QColor colour = mix(tint(ink, 0.25), ink, smoothstep(0.5, 1.0, a));
            // The image format is premultiplied, so the colour must be scaled by its alpha before
            // it is stored.
            out[x] = qPremultiply(
                qRgba(colour.red(), colour.green(), colour.blue(), int(cut * 255 + 0.5)));
        }
    }
    c.p.drawImage(0, 0, stain);
}

// Draws filled circles with whatever pen and brush the caller set, so it only adds shape to a
// mask. Fourteen core drops lie within half the radius of the centre. Each of the `spikes` arms is
// an 8-drop taper with a detached droplet at its end.
void splatter(QPainter& p, QPointF centre, double radius, Rng& rng, int spikes)
{
    for (int i = 0; i < 14; ++i) {
        const double a = rng.uniform() * 2 * pi, d = rng.uniform() * radius * 0.5;
        const double r = radius * rng.range(0.25, 0.5);
        p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * d, r, r);
    }
    for (int i = 0; i < spikes; ++i) {
        const double a = rng.uniform() * 2 * pi;
        const double len = radius * rng.range(0.9, 2.2);
        // A tapering arm of drops, each smaller, ending in a loose droplet.
        for (int k = 0; k < 8; ++k) {
            const double f = k / 8.0;
            // The drop radius shrinks linearly from 0.2 × radius at k = 0 to 0.06 × radius at k =
            // 7. For a radius of 74 that is 14.8 px down to about 4.4 px.
            const double r = radius * 0.2 * (1.0 - f * 0.8);
            p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * (radius * 0.4 + len * f), r,
                          r);
        }
        const double r = radius * rng.range(0.05, 0.14);
        // The droplet sits at 0.5 × radius + 1.25 × len, past the last arm drop at 0.4 × radius +
        // 0.875 × len. This leaves a gap between the droplet and the arm.
        p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * (radius * 0.5 + len * 1.25), r,
                      r);
    }
}

// Certificate guilloche: phase-shifted waves woven along a straight band.
void guillocheBand(QPainter& p, QPointF from, QPointF to, double width, const QColor& colour,
                   double u)
{
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // `across` is `along` turned 90°, so the offsets below push points sideways from the straight
    // band. A zero-length band would divide by zero here.
    const QPointF along = d / len, across(-along.y(), along.x());
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 6; ++k) {
        QPainterPath path(from);
        // The band is sampled every 1.5 px along its length. Each strand's wave has a period of 14
        // × u, and each strand is shifted a further 60° in phase.
        for (double s = 0; s <= len; s += 1.5) {
            // The cosine factor swings between 0.4 and 1.0 on a slower period of 70 × u. It is
            // offset by k radians per strand, so the strands swell and pinch at different places.
            const double off = width / 2 * std::sin(2 * pi * s / (14 * u) + k * pi / 3) *
                               (0.7 + 0.3 * std::cos(2 * pi * s / (70 * u) + k));
            const QPointF q = from + along * s + across * off;
            if (s == 0)
                path.moveTo(q);
            else
                path.lineTo(q);
        }
        p.setPen(QPen(withAlpha(colour, 0.6), 0.6 * u));
        p.drawPath(path);
    }
    p.restore();
}

// A guilloche rosette: overlapping hypotrochoid loops.
void rosette(QPainter& p, QPointF centre, double radius, const QColor& colour, double u)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int layerIndex = 0; layerIndex < 2; ++layerIndex) {
        // These are the parameters of a hypotrochoid with a fixed circle of radius 1. Layer 0 has
        // rolling radius 0.18 and pen offset 0.3, and layer 1 has 0.26 and 0.22, which gives two
        // different loop patterns.
        const double R = 1.0, r = layerIndex == 0 ? 0.18 : 0.26, dd = layerIndex == 0 ? 0.3 : 0.22;
        QPainterPath path;
        const int steps = 1400;
        for (int i = 0; i <= steps; ++i) {
            // The parameter runs over five full turns of 2π, sampled in 1400 steps.
            const double t = 2 * pi * 5.0 * i / steps * (layerIndex == 0 ? 1.0 : 1.0);
            const double x = (R - r) * std::cos(t) + dd * std::cos((R - r) / r * t);
            const double y = (R - r) * std::sin(t) - dd * std::sin((R - r) / r * t);
            // The curve reaches at most (R − r) + d from the centre, so dividing by that sum makes
            // the outermost loops touch `radius`. For layer 0 the divisor is 0.82 + 0.3 = 1.12.
            const QPointF q = centre + QPointF(x, y) * radius / (R - r + dd);
            if (i == 0)
                path.moveTo(q);
            else
                path.lineTo(q);
        }
        p.setPen(QPen(withAlpha(layerIndex ? tint(colour, 0.3) : colour, 0.65), 0.6 * u));
        p.drawPath(path);
    }
    p.restore();
}

void drawQuill(QPainter& p, QPointF nib, double length, double angle)
{
    p.save();
    p.translate(nib);
    p.rotate(angle);
    // Along +x from the nib; the vane starts a third of the way up.
    QPainterPath vane(QPointF(length * 0.3, 0));
    vane.cubicTo(QPointF(length * 0.45, -length * 0.13), QPointF(length * 0.8, -length * 0.14),
                 QPointF(length * 1.02, -length * 0.03));
    vane.cubicTo(QPointF(length * 0.85, length * 0.05), QPointF(length * 0.55, length * 0.09),
                 QPointF(length * 0.36, length * 0.03));
    vane.closeSubpath();
    dropShadow(p, vane, QPointF(length * 0.02, length * 0.05), length * 0.03,
               withAlpha(rgb(0x5A4020), 0.35));
    p.setPen(Qt::NoPen);
    p.setBrush(linear(QPointF(length * 0.3, 0), QPointF(length, 0),
                      {{0.0, rgb(0xD8C9A8)}, {0.4, rgb(0xF7F0E0)}, {1.0, rgb(0xE9DDC2)}}));
    p.drawPath(vane);
    // This save/restore pair limits the clip to the barbs and splits. The shaft and nib drawn
    // afterwards are not clipped by the vane.
    p.save();
    p.setClipPath(vane);
    p.setPen(QPen(withAlpha(rgb(0x9C8660), 0.45), length * 0.003));
    // Barb pairs start every 0.012 × length from 0.32 × length, which gives 57 pairs. Each line
    // runs past the vane edge and is trimmed by the clip path.
    for (double s = 0.32; s < 1.0; s += 0.012) {
        const double x = length * s;
        p.drawLine(QPointF(x, 0), QPointF(x + length * 0.08, -length * 0.15));
        p.drawLine(QPointF(x, 0), QPointF(x + length * 0.07, length * 0.12));
    }
    // A few splits in the vane.
    p.setPen(QPen(rgb(0xFBF6EA), length * 0.006));
    for (double s : {0.52, 0.71, 0.84})
        p.drawLine(QPointF(length * s, 0), QPointF(length * (s + 0.09), -length * 0.16));
    p.restore();
    // Shaft and nib.
    p.setPen(QPen(rgb(0xB89F72), length * 0.012, Qt::SolidLine, Qt::RoundCap));
    // The shaft starts at 0.06 × length, inside the nib triangle that ends at 0.08 × length. The
    // nib therefore covers the shaft's start.
    p.drawLine(QPointF(length * 0.06, 0), QPointF(length * 0.98, -length * 0.02));
    QPainterPath tip(QPointF(0, 0));
    tip.lineTo(QPointF(length * 0.08, -length * 0.012));
    tip.lineTo(QPointF(length * 0.08, length * 0.012));
    tip.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x2F2A24));
    p.drawPath(tip);
    p.restore();
}

void drawHorseshoe(QPainter& p, QPointF centre, double size, double angle, const QColor& metal)
{
    // A U open at the top: an arc stroke with flared heels.
    QPainterPath arc;
    // The arc is built unrotated around `centre`. Its heels sit at ±0.92r horizontally and 0.9r
    // above the centre, and its bottom at 1.15r below. For a size of 100, r = 36 and the stroke is
    // 20 px wide.
    const double r = size * 0.36;
    arc.moveTo(centre + QPointF(-r * 0.92, -r * 0.9));
    arc.cubicTo(centre + QPointF(-r * 1.25, r * 0.4), centre + QPointF(-r * 0.7, r * 1.15),
                centre + QPointF(0, r * 1.15));
    arc.cubicTo(centre + QPointF(r * 0.7, r * 1.15), centre + QPointF(r * 1.25, r * 0.4),
                centre + QPointF(r * 0.92, -r * 0.9));
    QPainterPathStroker stroker;
    stroker.setWidth(size * 0.2);
    stroker.setCapStyle(Qt::FlatCap);
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    // Translating to `centre`, rotating, then translating back turns the shoe about its own centre
    // rather than about the origin.
    t.translate(-centre.x(), -centre.y());
    // The stroked outline is simplified into one fill path before it is rotated. The same
    // transform `t` is then applied to the groove and the nail holes so that all three line up.
    const QPainterPath shoe = t.map(stroker.createStroke(arc).simplified());
    dropShadow(p, shoe, QPointF(size * 0.04, size * 0.08), size * 0.06,
               withAlpha(shade(metal, 0.6), 0.4));
    p.save();
    p.setPen(QPen(shade(metal, 0.3), size * 0.012));
    p.setBrush(linear(t.map(centre + QPointF(-r, -r)), t.map(centre + QPointF(r, r)),
                      {{0.0, tint(metal, 0.5)}, {0.5, metal}, {1.0, shade(metal, 0.3)}}));
    p.drawPath(shoe);
    // The groove with its nail holes.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(shade(metal, 0.35), 0.7), size * 0.035, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(t.map(arc));
    p.setPen(Qt::NoPen);
    p.setBrush(shade(metal, 0.55));
    // Six holes sit along the groove, three on each side. No hole is at the 0.5 point, which is
    // the bottom of the U.
    for (double f : {0.1, 0.24, 0.38, 0.62, 0.76, 0.9})
        p.drawEllipse(t.map(arc.pointAtPercent(f)), size * 0.022, size * 0.022);
    p.restore();
}

} // namespace

void paintCoffeeMemo(Canvas& c)
{
    ruledPaper(c, rgb(0xFBF7EC), withAlpha(rgb(0x9DB9D8), 0.5), withAlpha(rgb(0xD9534F), 0.55));
    // One generator with a constant seed feeds the rings, the splashes and the bean sizes in that
    // order. Reordering or adding draws therefore changes every value that comes after.
    Rng rng(2020);
    // A torn-off top edge: a coffee coloured strip with perforations.
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(linear(QPointF(0, 0), QPointF(0, 0.04 * c.h),
                        {{0.0, rgb(0x9C6B45)}, {1.0, rgb(0xB9855A)}}));
    c.p.drawRect(QRectF(0, 0, c.w, 0.035 * c.h));
    c.p.setBrush(rgb(0xFBF7EC));
    // Circles in the paper colour, centred on the strip's lower edge every 16 × c.u, bite scallops
    // into it. The strip's edge then looks perforated.
    for (double x = 8 * c.u; x < c.w; x += 16 * c.u)
        c.p.drawEllipse(QPointF(x, 0.035 * c.h), 3.2 * c.u, 3.2 * c.u);
    drawCoffeeRing(c.p, QPointF(c.w - 70 * c.u, c.h - 6 * c.u), 62 * c.u, rng);
    drawCoffeeRing(c.p, QPointF(c.w - 18 * c.u, c.h - 96 * c.u), 48 * c.u, rng);
    // A few splashes and a scatter of beans in the bottom left corner.
    c.p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        c.p.setBrush(withAlpha(rgb(0x9C6B3E), 0.3));
        const double r = rng.range(1.5, 4) * c.u;
        c.p.drawEllipse(QPointF(c.w - rng.range(20, 200) * c.u, c.h - rng.range(10, 60) * c.u), r,
                        r);
    }
    // Offsets are in multiples of c.u. The x values are measured from the left edge, and the
    // negative y values rise from the bottom edge.
    const QPointF beans[] = {{26, -30}, {58, -16}, {92, -28}, {40, -66}, {16, -104}, {130, -14}};
    for (std::size_t i = 0; i < std::size(beans); ++i)
        drawCoffeeBean(c.p, QPointF(beans[i].x() * c.u, c.h + beans[i].y() * c.u),
                       rng.range(24, 30) * c.u, rng.range(0, 180));
}

void paintFlowerMemo(Canvas& c)
{
    fill(c, radial(c.at(0.5, 0.45), 0.8 * c.w, {{0.0, rgb(0xFFFDF8)}, {1.0, rgb(0xFBF3EA)}}));
    Rng rng(3535);
    const QColor coral = rgb(0xF28C7A), peach = rgb(0xF7B89B), cream = rgb(0xFFF1E0),
                 leaf = rgb(0x86B07A), yellow = rgb(0xF6C453);
    // Dotted grid.
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(withAlpha(rgb(0xD9C3B0), 0.5));
    // The dotted grid covers 8–93% of the width and 20–87% of the height, with dots every 22 ×
    // c.u.
    for (double y = 0.2 * c.h; y < 0.87 * c.h; y += 22 * c.u)
        for (double x = 0.08 * c.w; x < 0.93 * c.w; x += 22 * c.u)
            c.p.drawEllipse(QPointF(x, y), 1.0 * c.u, 1.0 * c.u);
    // A vine of flowers and leaves round the edge.
    const double inset = 18 * c.u;
    QPainterPath frame;
    // The vine follows a rounded rectangle inset by 18 × c.u. Leaves and flowers are then placed
    // by arc length along it, so the spacing stays even round the corners.
    frame.addRoundedRect(QRectF(inset, inset, c.w - 2 * inset, c.h - 2 * inset), 30 * c.u,
                         30 * c.u);
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(withAlpha(leaf, 0.8), 1.6 * c.u));
    c.p.drawPath(frame);
    const double length = frame.length();
    for (double d = 0; d < length; d += 34 * c.u) {
        const double f = frame.percentAtLength(d);
        const QPointF at = frame.pointAtPercent(f);
        // angleAtPercent measures angles counter-clockwise, so the value is negated for the
        // painter's downward y axis. Each leaf then leans 50° to one side of that tangent,
        // depending on whether int(d) is odd or even.
        const double a = -frame.angleAtPercent(f);
        drawLeaf(c.p, at, rng.range(12, 18) * c.u, 7 * c.u, a + (int(d) % 2 ? -50 : 50), leaf);
    }
    const QColor petals[] = {coral, peach, cream};
    // Flowers start at 17 × c.u and repeat every 68 × c.u, which puts them halfway between leaves
    // placed at 0, 34 and 68 × c.u.
    for (double d = 17 * c.u; d < length; d += 68 * c.u) {
        const double f = frame.percentAtLength(d);
        const QPointF at = frame.pointAtPercent(f);
        // Flowers on the lower edge of the frame, below 85% of the height, get larger radii: 15–22
        // instead of 11–16 × c.u.
        const bool bottom = at.y() > 0.85 * c.h;
        const double r = (bottom ? rng.range(15, 22) : rng.range(11, 16)) * c.u;
        const QColor petal = petals[rng.below(3)];
        drawFlower(c.p, at, r, 5, rng.range(0, 72), petal, petal == cream ? coral : yellow, 0.55,
                   0.2);
    }
    // A spray of bigger blooms in the bottom corners.
    drawFlower(c.p, QPointF(30, c.h / c.u - 32) * c.u, 32 * c.u, 5, 10, coral, yellow, 0.55);
    drawFlower(c.p, QPointF(72, c.h / c.u - 16) * c.u, 22 * c.u, 5, 40, peach, coral, 0.55);
    drawFlower(c.p, QPointF(c.w / c.u - 34, c.h / c.u - 30) * c.u, 30 * c.u, 5, 30, peach, coral,
               0.55);
    drawFlower(c.p, QPointF(c.w / c.u - 78, c.h / c.u - 14) * c.u, 20 * c.u, 5, 0, coral, yellow,
               0.55);
}

void paintInkBlot(Canvas& c)
{
    fill(c, radial(c.at(0.5, 0.45), 0.8 * c.w, {{0.0, rgb(0xF7F7F5)}, {1.0, rgb(0xE6E6E2)}}));
    Rng rng(3636);
    mottle(c, rng, rgb(0xBDBDB8), 18 * c.u, 0.22);
    fibres(c, rng, rgb(0x9A9A95), 160, 0.07);
    const QColor ink = rgb(0x1E1E22);
    // All splatters and loose drops are painted into a single mask, so blots that touch in the
    // blur merge into one stain.
    inkStain(
        c,
        [&](QPainter& p) {
            splatter(p, QPointF(22, c.h / c.u - 18) * c.u, 74 * c.u, rng, 10);
            splatter(p, QPointF(c.w / c.u - 16, 14) * c.u, 50 * c.u, rng, 8);
            splatter(p, QPointF(c.w / c.u - 70, c.h / c.u + 4) * c.u, 36 * c.u, rng, 7);
            // Loose drops flung from the blots.
            for (int i = 0; i < 40; ++i) {
                // The 40 drops alternate between regions. Even indices land near the lower-left
                // blot and odd ones near the upper-right blot, so each region gets 20.
                const bool low = i % 2 == 0;
                const QPointF at =
                    low ? QPointF(rng.range(0, 170), c.h / c.u - rng.range(0, 80)) * c.u
                        : QPointF(c.w / c.u - rng.range(0, 110), rng.range(0, 60)) * c.u;
                const double r = rng.range(1.2, 4.5) * c.u;
                p.drawEllipse(at, r, r);
            }
        },
        ink);
}

void paintManuscript(Canvas& c)
{
    fill(c, radial(c.at(0.5, 0.45), 0.75 * c.w,
                   {{0.0, rgb(0xF8EED6)}, {0.75, rgb(0xF0E0BC)}, {1.0, rgb(0xDCC191)}}));
    Rng rng(3737);
    mottle(c, rng, rgb(0xC9A66B), 22 * c.u, 0.25);
    mottle(c, rng, rgb(0xFFF8E6), 9 * c.u, 0.25);
    fibres(c, rng, rgb(0xA88A58), 180, 0.15);
    // Burnt, darker edges.
    layer(c.p, 14 * c.u, [&](QPainter& p) {
        p.setPen(QPen(withAlpha(rgb(0x8A6434), 0.55), 22 * c.u));
        p.setBrush(Qt::NoBrush);
        p.drawRect(c.rect());
    });
    // Lines of faded script: rows of looping pen strokes, too faint to read.
    c.p.setBrush(Qt::NoBrush);
    for (double y = 0.1 * c.h; y < 0.86 * c.h; y += 0.052 * c.h) {
        double x = 0.08 * c.w;
        // Each row ends at a random point up to 20% of the width short of 92%, which gives the
        // lines ragged right ends.
        const double end = 0.92 * c.w - rng.range(0, 0.2) * c.w;
        while (x < end) {
            // A word: a looping cursive line (a prolate cycloid), its letters
            // of random height, some rising into ascenders.
            const int letters = 3 + rng.below(6);
            const double advance = rng.range(5.5, 7.0) * c.u;
            QPainterPath stroke;
            double wordEnd = x;
            for (int l = 0; l < letters; ++l) {
                // There is a one-in-five chance that a letter's height is doubled, which forms an
                // ascender.
                const double height = rng.range(5, 8) * c.u * (rng.chance(0.2) ? 2.0 : 1.0);
                for (int k = 0; k <= 12; ++k) {
                    const double theta = 2 * pi * (l + k / 12.0);
                    const double a = advance / (2 * pi);
                    // a = advance / 2π makes each letter, one 2π span of θ, move right by
                    // `advance`. The sine term's factor of 1.5 is greater than 1, so x runs
                    // backward part of the time and the stroke forms a loop. The height term is 0
                    // at θ = 0 and reaches `height` at θ = π.
                    const QPointF q(x + a * theta - 1.5 * a * std::sin(theta),
                                    y - height * (0.5 - 0.5 * std::cos(theta)));
                    if (l == 0 && k == 0)
                        stroke.moveTo(q);
                    else
                        stroke.lineTo(q);
                    wordEnd = q.x();
                }
            }
            c.p.setPen(
                QPen(withAlpha(rgb(0x6B4A24), 0.12), 1.1 * c.u, Qt::SolidLine, Qt::RoundCap));
            c.p.drawPath(stroke);
            // `wordEnd` holds the x of the last sample, so the next word starts 10–18 × c.u after
            // the real end of this one. The starting x does not matter here.
            x = wordEnd + rng.range(10, 18) * c.u;
        }
    }
    // The quill lying across the lower right corner, and a drop of ink at its nib.
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(withAlpha(rgb(0x2A1E12), 0.85));
    // The ink drop is painted before the quill, and 2 × c.u below its nib, so the quill lies over
    // the pool.
    c.p.drawEllipse(QPointF(c.rightX(0.5), c.h - 18 * c.u), 8 * c.u, 5 * c.u);
    drawQuill(c.p, QPointF(c.rightX(0.5), c.h - 20 * c.u), 390 * c.u, -10);
}

void paintLuckyNote(Canvas& c)
{
    fill(c, QColor(rgb(0xDCE8CF)));
    Rng rng(3838);
    // A square-ruled note card lying on a soft green desk.
    const double m = 16 * c.u;
    const QRectF card(m, m, c.w - 2 * m, c.h - 2 * m);
    QPainterPath cardPath;
    cardPath.addRect(card);
    // The card shadow is drawn before the card fill, which covers it everywhere except its offset
    // edge.
    dropShadow(c.p, cardPath, QPointF(2, 5) * c.u, 9 * c.u, withAlpha(rgb(0x4E6B3C), 0.4));
    c.p.fillRect(card, linear(card.topLeft(), card.bottomRight(),
                              {{0.0, rgb(0xFDFEF8)}, {1.0, rgb(0xF6F8EC)}}));
    c.p.setPen(QPen(withAlpha(rgb(0xA9CFA0), 0.45), 0.9 * c.u));
    for (double x = card.left() + 20 * c.u; x < card.right(); x += 20 * c.u)
        c.p.drawLine(QPointF(x, card.top()), QPointF(x, card.bottom()));
    for (double y = card.top() + 20 * c.u; y < card.bottom(); y += 20 * c.u)
        c.p.drawLine(QPointF(card.left(), y), QPointF(card.right(), y));
    // A strip of tape holding the card at the top.
    c.p.setPen(Qt::NoPen);
    c.p.save();
    // The tape is centred on the card's top edge and tilted 3°, so half of its 20 × c.u height
    // lies over the desk. save/restore keeps this transform away from the clovers.
    c.p.translate(c.w / 2, m);
    c.p.rotate(-3);
    c.p.setBrush(withAlpha(rgb(0xF3E9C6), 0.85));
    c.p.drawRect(QRectF(-50 * c.u, -10 * c.u, 100 * c.u, 20 * c.u));
    c.p.restore();
    // Horseshoe and clovers in the lower right corner, a sprig top left.
    const QColor green = rgb(0x3E9B4F), light = rgb(0x6CC070);
    // The first clover is drawn before the horseshoe and the later ones after it, so the shoe
    // overlaps some clovers and lies under others.
    drawClover(c.p, QPointF(c.w - 150 * c.u, c.h - 34 * c.u), 46 * c.u, -20, light);
    drawHorseshoe(c.p, QPointF(c.w - 62 * c.u, c.h - 58 * c.u), 100 * c.u, 18, rgb(0xC9A24A));
    drawClover(c.p, QPointF(c.w - 28 * c.u, c.h - 150 * c.u), 40 * c.u, 30, green);
    drawClover(c.p, QPointF(c.w - 104 * c.u, c.h - 20 * c.u), 34 * c.u, 10, green);
    drawClover(c.p, QPointF(30 * c.u, 30 * c.u), 40 * c.u, -15, green);
    drawClover(c.p, QPointF(68 * c.u, 18 * c.u), 26 * c.u, 25, light);
}

void paintGreenSeal(Canvas& c)
{
    fill(c, radial(c.at(0.5, 0.45), 0.8 * c.w, {{0.0, rgb(0xFFFEF8)}, {1.0, rgb(0xF5F1E2)}}));
    Rng rng(3939);
    const QColor green = rgb(0x1F6B4A), pale = rgb(0x6FA98A);
    // Border: a guilloche band between two rules, rosettes in the corners.
    const double outer = 10 * c.u, band = 16 * c.u;
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(green, 2.0 * c.u));
    c.p.drawRect(QRectF(outer, outer, c.w - 2 * outer, c.h - 2 * outer));
    c.p.setPen(QPen(green, 0.8 * c.u));
    c.p.drawRect(
        QRectF(outer + band, outer + band, c.w - 2 * (outer + band), c.h - 2 * (outer + band)));
    c.p.drawRect(QRectF(outer + band + 4 * c.u, outer + band + 4 * c.u,
                        c.w - 2 * (outer + band + 4 * c.u), c.h - 2 * (outer + band + 4 * c.u)));
    // The guilloche runs midway between the outer rule at 10 × c.u and the inner rule at 26 × c.u.
    // Its width of 12.8 × c.u lets the waves swing from 11.6 to 24.4 × c.u, inside both rules.
    const double mid = outer + band / 2;
    guillocheBand(c.p, QPointF(mid, mid), QPointF(c.w - mid, mid), band * 0.8, pale, c.u);
    guillocheBand(c.p, QPointF(mid, c.h - mid), QPointF(c.w - mid, c.h - mid), band * 0.8, pale,
                  c.u);
    guillocheBand(c.p, QPointF(mid, mid), QPointF(mid, c.h - mid), band * 0.8, pale, c.u);
    guillocheBand(c.p, QPointF(c.w - mid, mid), QPointF(c.w - mid, c.h - mid), band * 0.8, pale,
                  c.u);
    // The four bands cross at the corners. A paper-coloured disc of 22 × c.u hides each crossing,
    // and the rosette is drawn on top at a slightly smaller radius.
    for (const QPointF& corner : {QPointF(mid, mid), QPointF(c.w - mid, mid),
                                  QPointF(mid, c.h - mid), QPointF(c.w - mid, c.h - mid)}) {
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(rgb(0xFFFEF8));
        c.p.drawEllipse(corner, 22 * c.u, 22 * c.u);
        rosette(c.p, corner, 21 * c.u, green, c.u);
    }
    // A faint guilloche medallion behind the page centre.
    layer(
        c.p, 0, [&](QPainter& p) { rosette(p, c.at(0.5, 0.5), 0.3 * c.h, pale, c.u * 1.5); },
        [](double, double) { return 0.18; });
    // The seal with its ribbon tails in the lower right.
    const QPointF seal(c.w - 78 * c.u, c.h - 62 * c.u);
    // Both ribbon tails start at the seal's centre and mirror each other in x. They are drawn
    // before the wax seal, so the seal covers where they join.
    for (double side : {-1.0, 1.0}) {
        QPainterPath tail(seal);
        tail.cubicTo(seal + QPointF(side * 14, 30) * c.u, seal + QPointF(side * 22, 50) * c.u,
                     seal + QPointF(side * 30, 66) * c.u);
        drawRibbon(c.p, tail, 18 * c.u, side < 0 ? rgb(0x2E7D57) : rgb(0x256B4A));
    }
    drawWaxSeal(c.p, seal, 44 * c.u, rgb(0x2A7A52), rng, false);
    // The seal's face: a laurel ring and a star.
    c.p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        // The 14 leaves span 0.65π to 2.35π. That leaves a 54° gap centred at 90°, which is
        // straight down on screen, open at the bottom of the ring.
        const double a = pi * (0.65 + 1.7 * i / 13.0);
        const QPointF at = seal + QPointF(std::cos(a), std::sin(a)) * 22 * c.u;
        // Leaves on the first half turn 110° from their radial angle and those on the second half
        // turn 70°. The two halves therefore lean symmetrically toward the gap.
        drawLeaf(c.p, at, 9 * c.u, 4 * c.u, a * 180 / pi + (i < 7 ? 110 : 70), rgb(0x5FAF85));
    }
    drawFacetedStar(c.p, seal, 12 * c.u, 0, rgb(0x4E9E74), 0.0);
}

} // namespace bg
