// Nature: Meadow, Lilac Ice, Orange Still, Pink Butterflies, A Lucky Chance,
// Lime Flower Burst, Life Peace, Blue Butterflies, Autumnal and Spring Down.
#include "tools/backgrounds/Motifs.h"
#include "tools/backgrounds/Pictures.h"

#include <cmath>
#include <numbers>

namespace bg {

namespace {

constexpr double pi = std::numbers::pi;

// Rolling hill: a smooth crest across the width, closed to the bottom.
QPainterPath hill(const Canvas& c, double baseline, const std::vector<Harmonic>& shape)
{
    // The band spans 5 pixels past each side and down to 5 past the bottom, so no background shows
    // at the hill's edges or foot.
    return waveBand(-5, c.w + 5, baseline, c.h + 5, shape);
}

// An ice crystal: a long hexagonal prism with a pointed end, from `base`
// outwards along `angle`, its two visible faces shaded differently.
void drawCrystal(QPainter& p, QPointF base, double length, double width, double angle,
                 const QColor& colour)
{
    p.save();
    p.translate(base);
    p.rotate(angle);
    // The shoulder is where the faces begin to narrow to the point: 0.9 × width short of the tip.
    // For example, a crystal of length 100 and width 25 has its shoulder at 77.5.
    const double tip = length, shoulder = length - width * 0.9;
    QPainterPath left(QPointF(0, 0));
    left.lineTo(0, -width / 2);
    left.lineTo(shoulder, -width / 2);
    left.lineTo(tip, 0);
    left.closeSubpath();
    QPainterPath right(QPointF(0, 0));
    right.lineTo(0, width / 2);
    right.lineTo(shoulder, width / 2);
    right.lineTo(tip, 0);
    right.closeSubpath();
    p.setPen(Qt::NoPen);
    // The upper face is tinted and the lower face shaded, so the prism appears lit from one side
    // along its whole length.
    p.setBrush(linear(
        QPointF(0, 0), QPointF(tip, 0),
        {{0.0, withAlpha(tint(colour, 0.1), 0.95)}, {1.0, withAlpha(tint(colour, 0.55), 0.9)}}));
    p.drawPath(left);
    p.setBrush(
        linear(QPointF(0, 0), QPointF(tip, 0),
               {{0.0, withAlpha(shade(colour, 0.22), 0.95)}, {1.0, withAlpha(colour, 0.9)}}));
    p.drawPath(right);
    // A white ridge runs down the axis where the two faces meet; std::max keeps it at least 0.8
    // pixels wide on thin crystals.
    p.setPen(QPen(withAlpha(Qt::white, 0.8), std::max(0.8, width * 0.04)));
    p.drawLine(QPointF(0, 0), QPointF(tip, 0));
    p.setPen(QPen(withAlpha(Qt::white, 0.5), std::max(0.6, width * 0.03)));
    p.setBrush(Qt::NoBrush);
    // The outline is left open at the base, so only the sides and the point are edged, and the end
    // at base stays unstroked.
    QPainterPath outline(QPointF(0, -width / 2));
    outline.lineTo(shoulder, -width / 2);
    outline.lineTo(tip, 0);
    outline.lineTo(shoulder, width / 2);
    outline.lineTo(0, width / 2);
    p.drawPath(outline);
    p.restore();
}

void drawOrange(QPainter& p, QPointF centre, double r, Rng& rng)
{
    QPainterPath disc;
    disc.addEllipse(centre, r, r * 0.95);
    dropShadow(p, disc, QPointF(r * 0.25, r * 0.22), r * 0.22, withAlpha(rgb(0x8A4A10), 0.35));
    p.save();
    p.setPen(Qt::NoPen);
    // The gradient's focal point is set up and to the left of the centre, so the brightest colour
    // sits off-centre, where the highlight is painted later.
    p.setBrush(radial(centre, r * 1.05, centre - QPointF(r * 0.35, r * 0.4),
                      {{0.0, rgb(0xFFC266)}, {0.45, rgb(0xF7941D)}, {1.0, rgb(0xC25A0A)}}));
    p.drawPath(disc);
    // Pitted peel.
    p.setClipPath(disc);
    for (int i = 0; i < 90; ++i) {
        // Taking the square root of a uniform draw spreads the 90 pits evenly by area; a plain
        // uniform distance would crowd them toward the centre.
        const double a = rng.uniform() * 2 * pi, d = std::sqrt(rng.uniform()) * r;
        p.setBrush(withAlpha(rng.chance(0.5) ? rgb(0xFFD699) : rgb(0xB0500A), 0.22));
        p.drawEllipse(centre + QPointF(std::cos(a) * d, std::sin(a) * d), r * 0.025, r * 0.025);
    }
    p.setBrush(radial(centre - QPointF(r * 0.38, r * 0.42), r * 0.35,
                      {{0.0, withAlpha(Qt::white, 0.65)}, {1.0, withAlpha(Qt::white, 0.0)}}));
    p.drawEllipse(centre - QPointF(r * 0.38, r * 0.42), r * 0.35, r * 0.28);
    p.restore();
}

void drawOrangeHalf(QPainter& p, QPointF centre, double r)
{
    // A cut half lying face up, seen at an angle: an ellipse of flesh in its rind.
    QPainterPath rind;
    // Flattening the rind to 0.62 of its width makes the cut face look as if it is seen at an
    // angle.
    rind.addEllipse(centre, r, r * 0.62);
    dropShadow(p, rind, QPointF(r * 0.2, r * 0.2), r * 0.2, withAlpha(rgb(0x8A4A10), 0.35));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(linear(centre - QPointF(0, r * 0.6), centre + QPointF(0, r * 0.6),
                      {{0.0, rgb(0xF9A23B)}, {1.0, rgb(0xC7600E)}}));
    p.drawPath(rind);
    // The face is raised 0.08 × r, so the rind shows thicker along the bottom edge.
    const QPointF face = centre - QPointF(0, r * 0.08);
    p.setBrush(rgb(0xFFF1D6));
    p.drawEllipse(face, r * 0.9, r * 0.52);
    for (int i = 0; i < 10; ++i) {
        // Each of the ten segments loses 0.05 radians at both ends, leaving pale wedges of the
        // face showing between them as pith.
        const double a0 = 2 * pi * i / 10 + 0.05, a1 = 2 * pi * (i + 1) / 10 - 0.05;
        QPainterPath seg(face);
        // Nine points on a 0.8 × r by 0.45 × r ellipse trace each segment's outer edge, within the
        // 0.9 × r by 0.52 × r face.
        for (int k = 0; k <= 8; ++k) {
            const double a = a0 + (a1 - a0) * k / 8;
            seg.lineTo(face + QPointF(std::cos(a) * r * 0.8, std::sin(a) * r * 0.45));
        }
        seg.closeSubpath();
        p.setBrush(radial(face, r * 0.8, {{0.0, rgb(0xFFD08A)}, {1.0, rgb(0xF79A2A)}}));
        p.drawPath(seg);
    }
    p.setBrush(withAlpha(Qt::white, 0.8));
    p.drawEllipse(face, r * 0.08, r * 0.05);
    p.restore();
}

// A dove in flight facing left, `size` wide.
void drawDove(QPainter& p, QPointF centre, double size, double angle, const QColor& shadowTone)
{
    // Points are scaled first, then rotated, then moved to centre, so shape coordinates from about
    // −1 to 1 span size pixels across.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    t.scale(size / 2, size / 2);
    QPainterPath torso(QPointF(-0.66, -0.22));
    torso.cubicTo(-0.4, -0.2, 0.1, -0.14, 0.6, -0.07);
    torso.quadTo(0.8, -0.13, 1.0, -0.18);
    torso.quadTo(1.1, -0.01, 1.0, 0.15);
    torso.quadTo(0.8, 0.12, 0.56, 0.09);
    torso.cubicTo(0.2, 0.3, -0.42, 0.3, -0.72, 0.02);
    torso.closeSubpath();
    QPainterPath head;
    head.addEllipse(QPointF(-0.64, -0.12), 0.15, 0.14);
    // The head is united into the torso, so the body has a single outline and its stroke does not
    // cross the neck.
    const QPainterPath body = torso.united(head);
    QPainterPath beak(QPointF(-0.77, -0.15));
    beak.lineTo(-0.93, -0.08);
    beak.lineTo(-0.76, -0.05);
    beak.closeSubpath();
    // A raised wing: a sweeping leading edge, then rounded feather tips back
    // to the shoulder.
    const auto wing = [](double lift, double reach) {
        const QPointF tip(0.5 * reach, -1.0 * lift);
        QPainterPath w(QPointF(-0.34, -0.1));
        w.cubicTo(QPointF(-0.3, -0.55 * lift), QPointF(0.0, -0.92 * lift), tip);
        const QPointF ends[] = {{0.44, -0.74}, {0.4, -0.5}, {0.3, -0.28}, {0.12, -0.08}};
        QPointF prev = tip;
        for (const QPointF& e : ends) {
            const QPointF end(e.x() * reach, e.y() * lift);
            const QPointF bulge = (prev + end) / 2 + QPointF(0.16 * reach, 0.02);
            w.quadTo(bulge, end);
            prev = end;
        }
        w.closeSubpath();
        return w;
    };
    // The far wing is smaller and nudged right and down. It is painted first so the body and near
    // wing cover its root.
    const QPainterPath farWing = t.map(wing(0.8, 0.9).translated(0.12, 0.02));
    const QPainterPath nearWing = t.map(wing(1.0, 1.0));
    // This union of body and both wings exists only to cast one combined shadow; each part is
    // still filled separately below.
    QPainterPath all = t.map(body);
    all.addPath(nearWing);
    all.addPath(farWing);
    dropShadow(p, all, QPointF(size * 0.05, size * 0.1), size * 0.06, withAlpha(shadowTone, 0.35));
    p.save();
    p.setPen(QPen(withAlpha(shade(shadowTone, 0.2), 0.5), size * 0.006));
    p.setBrush(
        linear(t.map(QPointF(0, -1)), t.map(QPointF(0, 0.2)),
               {{0.0, mix(Qt::white, shadowTone, 0.45)}, {1.0, mix(Qt::white, shadowTone, 0.6)}}));
    // Painting order is far wing, body, near wing, then feather lines, beak and eye. Each later
    // part covers the earlier ones where they overlap.
    p.drawPath(farWing);
    p.setBrush(linear(t.map(QPointF(0, -0.3)), t.map(QPointF(0, 0.3)),
                      {{0.0, QColor(Qt::white)}, {1.0, mix(Qt::white, shadowTone, 0.3)}}));
    p.drawPath(t.map(body));
    p.setBrush(linear(t.map(QPointF(-0.3, -0.1)), t.map(QPointF(0.5, -0.9)),
                      {{0.0, mix(Qt::white, shadowTone, 0.12)}, {1.0, QColor(Qt::white)}}));
    p.drawPath(nearWing);
    // Feather lines on the near wing.
    p.setPen(QPen(withAlpha(shadowTone, 0.35), size * 0.006));
    // The lines run from near the shoulder to 90% of the first three feather ends. The near wing
    // uses a lift and reach of 1, so these ends fall on its scallops.
    for (const QPointF& e : {QPointF(0.44, -0.74), QPointF(0.4, -0.5), QPointF(0.3, -0.28)})
        p.drawLine(t.map(QPointF(-0.12, -0.14)), t.map(e * 0.9));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xE9A23B));
    p.drawPath(t.map(beak));
    p.setBrush(rgb(0x2B2B2B));
    p.drawEllipse(t.map(QPointF(-0.66, -0.15)), size * 0.014, size * 0.014);
    p.restore();
}

// A sprig of olive: a curved twig with paired leaves and a few olives.
void drawOliveSprig(QPainter& p, QPointF from, QPointF to, double size, const QColor& leaf,
                    const QColor& olive)
{
    QPainterPath twig(from);
    // The control point is pushed 0.12 × size down from the midpoint, so the twig sags.
    const QPointF mid = (from + to) / 2 + QPointF(0, size * 0.12);
    twig.quadTo(mid, to);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shade(leaf, 0.35), size * 0.02, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(twig);
    for (int i = 1; i <= 6; ++i) {
        // Dividing by 6.5 instead of 6 keeps the last pair of leaves short of the twig's tip: f
        // runs from about 0.15 to 0.92.
        const double f = i / 6.5;
        const QPointF at = twig.pointAtPercent(f);
        // angleAtPercent measures degrees counter-clockwise, while the painter rotates clockwise
        // in y-down space, so the sign is flipped to align leaves with the twig.
        const double a = -twig.angleAtPercent(f);
        // Leaves shrink along the twig, from 0.33 × size for the first pair to 0.18 × size for the
        // last. Each pair splays at −38 and +40 degrees, and the tints alternate from pair to
        // pair.
        const double len = size * (0.36 - 0.03 * i);
        drawLeaf(p, at, len, len * 0.32, a - 38, (i % 2) ? leaf : tint(leaf, 0.15));
        drawLeaf(p, at, len * 0.9, len * 0.3, a + 40, (i % 2) ? tint(leaf, 0.1) : leaf);
    }
    p.setPen(Qt::NoPen);
    for (double f : {0.3, 0.62}) {
        // The olives hang 0.1 × size below the twig at 30% and 62% of its length.
        const QPointF at = twig.pointAtPercent(f) + QPointF(size * 0.02, size * 0.1);
        p.setBrush(radial(at - QPointF(size * 0.02, size * 0.02), size * 0.07,
                          {{0.0, tint(olive, 0.4)}, {1.0, shade(olive, 0.25)}}));
        p.drawEllipse(at, size * 0.05, size * 0.065);
    }
    p.restore();
}

// A dandelion seed: seed, beak and a parachute of fine hairs.
void drawDandelionSeed(QPainter& p, QPointF seed, double size, double angle, const QColor& colour,
                       double opacity)
{
    p.save();
    p.translate(seed);
    p.rotate(angle);
    // The opacity, like the translation and rotation, is undone by the restore, so it does not
    // leak to later drawing.
    p.setOpacity(opacity);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, size * 0.018, Qt::SolidLine, Qt::RoundCap));
    // The beak runs up local −y, so an angle of 0 points the parachute straight up.
    const QPointF crown(0, -size * 0.62);
    p.drawLine(QPointF(0, 0), crown);
    p.setPen(QPen(withAlpha(colour, 0.75), size * 0.011, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 15; ++i) {
        // 15 hairs fan across angles from 1.1π to 1.9π, where the sine is negative, so every hair
        // points upward. The vertical reach is flattened to 0.78, and each hair bows a further
        // 0.04 × size upward.
        const double a = pi * (1.1 + 0.8 * i / 14.0);
        const QPointF end = crown + QPointF(std::cos(a), std::sin(a) * 0.78) * size * 0.42;
        QPainterPath hair(crown);
        hair.quadTo(crown + (end - crown) * 0.5 + QPointF(0, -size * 0.04), end);
        p.drawPath(hair);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(shade(colour, 0.2));
    p.drawEllipse(QPointF(0, size * 0.03), size * 0.025, size * 0.07);
    p.restore();
}

void butterflyField(Canvas& c, Rng& rng, const QColor& field, const QColor& glow)
{
    // The field is brightest just above the centre and darkens by 0.03 at the rim. The glow spots
    // below are drawn on top at an alpha of at most 0.12.
    fill(c, radial(c.at(0.5, 0.42), 0.72 * c.w,
                   {{0.0, tint(field, 0.6)}, {0.7, field}, {1.0, shade(field, 0.03)}}));
    c.p.setPen(Qt::NoPen);
    for (int i = 0; i < c.count(16); ++i) {
        const QPointF at(rng.uniform() * c.w, rng.uniform() * c.h);
        const double r = rng.range(20, 70) * c.u;
        c.p.setBrush(radial(at, r, {{0.0, withAlpha(glow, 0.12)}, {1.0, withAlpha(glow, 0.0)}}));
        c.p.drawEllipse(at, r, r);
    }
}

// A dotted looping trail a butterfly left behind.
void flightTrail(QPainter& p, const QPainterPath& path, const QColor& colour, double dot)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double length = path.length();
    // Dots are spaced four dot-sizes apart along the path's length. percentAtLength converts each
    // distance into a fraction, so the dots grow from half size at the start to full size at the
    // end. With dot = 1.6 units, the spacing is 6.4 units.
    for (double d = 0; d < length; d += dot * 4) {
        const double f = path.percentAtLength(d);
        p.drawEllipse(path.pointAtPercent(f), dot * (0.5 + 0.5 * f), dot * (0.5 + 0.5 * f));
    }
    p.restore();
}

} // namespace

void paintMeadow(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(0, c.h),
                   {{0.0, rgb(0xDDEFF9)},
                    {0.5, rgb(0xEFF8F8)},
                    {0.85, rgb(0xF8FBEE)},
                    {1.0, rgb(0xEEF6D8)}}));
    Rng rng(505);
    c.p.setPen(Qt::NoPen);
    // The glow is centred above the top edge (y = −0.1) and painted over the whole rect, so only
    // its lower half lightens the sky.
    c.p.setBrush(
        radial(c.at(0.18, -0.1), 0.5 * c.w,
               {{0.0, withAlpha(rgb(0xFFF7D6), 0.8)}, {1.0, withAlpha(rgb(0xFFF7D6), 0.0)}}));
    c.p.drawRect(c.rect());
    const double u = c.u;
    struct Hill
    {
        double baseline;
        QColor top, bottom;
        std::vector<Harmonic> shape;
    };
    // The hills are listed back to front by baseline (0.885, 0.915, 0.95 of the height), so each
    // nearer hill is painted over the one behind it.
    const Hill hills[] = {
        {0.885, rgb(0xC4E29A), rgb(0xA9D27A), {{22 * u, 900 * u, 1.2}, {8 * u, 330 * u, 0.4}}},
        {0.915, rgb(0x9ACB64), rgb(0x7DB24A), {{20 * u, 760 * u, 3.0}, {7 * u, 260 * u, 2.0}}},
        {0.95, rgb(0x6FAE3E), rgb(0x558F2C), {{16 * u, 640 * u, 0.2}, {6 * u, 210 * u, 1.0}}},
    };
    int index = 0;
    for (const Hill& h : hills) {
        const QPainterPath path = hill(c, h.baseline * c.h, h.shape);
        // The shadow is offset upward, so it darkens the strip just above each crest and sets it
        // apart from the hill behind.
        dropShadow(c.p, path, QPointF(0, -3 * u), 8 * u, withAlpha(rgb(0x3C6E1E), 0.18));
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(linear(QPointF(0, (h.baseline - 0.04) * c.h), QPointF(0, c.h),
                            {{0.0, h.top}, {1.0, h.bottom}}));
        c.p.drawPath(path);
        // Tiny flowers scattered over each hill, smaller on the far ones.
        const QColor petals[] = {rgb(0xFFFFFF), rgb(0xFFE066), rgb(0xF7A8C4), rgb(0xC9B6F2)};
        // index counts the hills, so the base counts are 30, 55 and 80 before c.count adjusts
        // them.
        const int count = c.count(30 + 25 * index);
        for (int i = 0; i < count; ++i) {
            const double x = rng.uniform() * c.w;
            const double top = waveY(x, h.baseline * c.h, h.shape);
            // Flowers fall 5–30 units below the crest, stretched by 0.6, 1.2 or 1.8 for the back,
            // middle and front hills. Those that would land below the canvas are skipped; they
            // still use up their random draws for x and depth first.
            const double y = top + rng.range(5, 30) * u * (index + 1) * 0.6;
            if (y > c.h)
                continue;
            // The base radius grows from 1.4 to 2.3 to 3.2 units toward the front, which makes the
            // far hills' flowers smaller.
            const double r = (1.4 + index * 0.9) * u * rng.range(0.8, 1.3);
            const QColor petal = petals[rng.below(4)];
            c.p.setBrush(petal);
            // Five petals are set round the flower's centre, squashed to 0.8 vertically. The
            // yellow centre is drawn last so it covers the petals' inner ends.
            for (int k = 0; k < 5; ++k) {
                const double a = 2 * pi * k / 5;
                c.p.drawEllipse(QPointF(x + std::cos(a) * r, y + std::sin(a) * r * 0.8), r * 0.8,
                                r * 0.7);
            }
            c.p.setBrush(rgb(0xF2B632));
            c.p.drawEllipse(QPointF(x, y), r * 0.55, r * 0.5);
        }
        ++index;
    }
    // A couple of soft clouds high in the corners.
    drawCloud(c.p, c.side(0.07, 0.1), 130 * u, rng, rgb(0xC7DDEB), 0.9);
    drawCloud(c.p, c.side(0.92, 0.085), 100 * u, rng, rgb(0xC7DDEB), 0.9);
}

void paintLilacIce(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(c.w, c.h),
                   {{0.0, rgb(0xF1ECFA)}, {0.5, rgb(0xF8F6FD)}, {1.0, rgb(0xEEE7F8)}}));
    Rng rng(707);
    mottle(c, rng, rgb(0xFFFFFF), 26 * c.u, 0.5);
    const QColor lilac = rgb(0xA98BDB), pale = rgb(0xCDBDF0), deep = rgb(0x7D62BF);
    // Frost sparkles.
    for (int i = 0; i < c.count(40); ++i) {
        const QPointF at(rng.uniform() * c.w, rng.uniform() * c.h);
        drawSparkle(
            c.p, at, rng.range(2, 6) * c.u,
            withAlpha(rgb(0xB7A5E0), 0.5 * marginStrength(c, at.x(), at.y(), 90 * c.u, 0.3)));
    }
    struct Cluster
    {
        QPointF corner;
        double direction; // degrees, pointing into the page
        double scale;
    };
    // Each cluster is rooted 6 pixels outside a corner, with its direction aimed into the page.
    // Scale runs from 2.0 at the lower right down to 0.75 at the upper right, so the crystals are
    // largest there and smallest at the top.
    const Cluster clusters[] = {{{c.w + 6, c.h + 6}, 218, 2.0},
                                {{-6, c.h + 6}, 318, 1.5},
                                {{-6, -6}, 45, 0.9},
                                {{c.w + 6, -6}, 135, 0.75}};
    for (const Cluster& cl : clusters) {
        layer(
            c.p, 0,
            [&](QPainter& p) {
                for (int i = 0; i < 9; ++i) {
                    // The nine crystals fan out at 10-degree steps from −40 to +40 about the
                    // cluster's direction, each jittered at random.
                    const double spread = (i - 4) * 10.0 + rng.spread(0, 4);
                    // Length drops by 9% for each step away from the middle crystal, so the
                    // outermost crystals reach 0.64 of full length and the fan has a pointed
                    // shape.
                    const double length =
                        cl.scale * rng.range(70, 150) * c.u * (1.0 - std::abs(i - 4) * 0.09);
                    // Colours cycle deep, lilac, pale, so the middle crystal (i = 4) is lilac.
                    const QColor col = i % 3 == 0 ? deep : (i % 3 == 1 ? lilac : pale);
                    drawCrystal(p, cl.corner, length, length * rng.range(0.22, 0.3),
                                cl.direction + spread, col);
                }
            },
            marginFade(c, 90 * c.u, 0.3));
    }
}

void paintOrangeStill(Canvas& c)
{
    fill(c, radial(c.at(0.3, 0.3), c.w,
                   {{0.0, rgb(0xFFF8EE)}, {0.6, rgb(0xFEEBD4)}, {1.0, rgb(0xFBD7AE)}}));
    Rng rng(1313);
    // The table top: a warm band along the bottom.
    const double table = 0.9 * c.h;
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(linear(QPointF(0, table), QPointF(0, c.h),
                        {{0.0, rgb(0xE9A968)}, {0.08, rgb(0xD98E4C)}, {1.0, rgb(0xB8672C)}}));
    c.p.drawRect(QRectF(0, table, c.w, c.h - table));
    c.p.setBrush(withAlpha(Qt::white, 0.35));
    // A strip 1.5 units deep, in translucent white, lights the table's front edge.
    c.p.drawRect(QRectF(0, table, c.w, 1.5 * c.u));
    // Wood grain.
    c.p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 9; ++i) {
        c.p.setPen(QPen(withAlpha(rgb(0x8C4A1A), 0.3), rng.range(0.8, 1.6) * c.u));
        // The grain lines are 8 units apart, starting 8 units below the table's edge, and each
        // gets its own random harmonic, so no two lines wave alike.
        c.p.drawPath(waveLine(0, c.w, table + (8 + i * 8) * c.u,
                              {{1.5 * c.u, rng.range(150, 400) * c.u, rng.uniform() * 6}}));
    }
    c.p.setPen(Qt::NoPen);
    // A warm glow behind the fruit.
    c.p.setBrush(
        radial(QPointF(c.rightX(0.86), table), 0.35 * c.designWidth,
               {{0.0, withAlpha(rgb(0xFFB65C), 0.35)}, {1.0, withAlpha(rgb(0xFFB65C), 0.0)}}));
    c.p.drawRect(c.rect());
    const double u = c.u;
    // Leaves tucked behind the fruit.
    drawLeaf(c.p, QPointF(c.w - 95 * u, table - 6 * u), 70 * u, 26 * u, -150, rgb(0x4E8A2E));
    drawLeaf(c.p, QPointF(c.w - 95 * u, table - 6 * u), 60 * u, 22 * u, -118, rgb(0x67A03A));
    // Drawing order sets the overlap, with later fruit in front. Every orange takes its pits from
    // the same rng, so each is pitted differently.
    drawOrange(c.p, QPointF(c.w - 70 * u, table - 12 * u), 38 * u, rng);
    drawOrange(c.p, QPointF(c.w - 140 * u, table - 2 * u), 30 * u, rng);
    drawOrange(c.p, QPointF(c.w - 24 * u, table + 6 * u), 32 * u, rng);
    drawOrangeHalf(c.p, QPointF(c.w - 205 * u, table + 14 * u), 30 * u);
    // A single orange on the left of the table balances the group.
    drawOrange(c.p, QPointF(60 * u, table + 6 * u), 22 * u, rng);
}

void paintPinkButterflies(Canvas& c)
{
    Rng rng(1818);
    butterflyField(c, rng, rgb(0xFCEFF4), rgb(0xF7B6CF));
    const QColor wing = rgb(0xF06A9B), soft = rgb(0xF7A3C0), edge = rgb(0x9C1B4F);
    QPainterPath trail(c.side(0.1, 0.97));
    trail.cubicTo(c.side(0.2, 0.86), c.side(0.14, 0.8), c.side(0.24, 0.92));
    trail.cubicTo(c.side(0.3, 0.99), c.side(0.38, 0.9), c.side(0.42, 0.95));
    // The trail is drawn before the butterflies, so any butterfly that lands on it covers the
    // dots.
    flightTrail(c.p, trail, withAlpha(wing, 0.35), 1.6 * c.u);
    struct B
    {
        double fx, fy, span, angle, turn;
        bool soft;
    };
    const B flock[] = {{0.055, 0.075, 78, -25, 0.75, false}, {0.14, 0.03, 36, 15, 0.9, true},
                       {0.955, 0.08, 60, 20, 0.7, true},     {0.975, 0.3, 34, -10, 0.9, false},
                       {0.03, 0.45, 38, 30, 0.8, true},      {0.965, 0.6, 44, -30, 0.85, false},
                       {0.05, 0.88, 70, 12, 0.8, false},     {0.46, 0.955, 40, -8, 0.9, true},
                       {0.7, 0.94, 52, 20, 0.8, false},      {0.93, 0.91, 82, -18, 0.75, true}};
    // Positions go through c.side as fractions; span is in units, and soft picks the paler wing
    // colour.
    for (const B& b : flock)
        drawButterfly(c.p, c.side(b.fx, b.fy), b.span * c.u, b.angle, b.soft ? soft : wing, edge,
                      b.turn);
    // One more along the bottom, between the wide picture's halves.
    if (c.wide())
        drawButterfly(c.p, QPointF(c.gapX(0.55), 0.95 * c.h), 38 * c.u, 14, wing, edge, 0.85);
}

void paintBlueButterflies(Canvas& c)
{
    Rng rng(3030);
    butterflyField(c, rng, rgb(0xEEF5FC), rgb(0xA9CEF2));
    const QColor wing = rgb(0x3D86DB), pale = rgb(0x7CC3F2), edge = rgb(0x0E2E6E);
    QPainterPath trail(c.side(0.6, 0.97));
    trail.cubicTo(c.side(0.75, 0.85), c.side(0.82, 1.0), c.side(0.88, 0.88));
    trail.cubicTo(c.side(0.93, 0.78), c.side(0.98, 0.7), c.side(0.97, 0.55));
    flightTrail(c.p, trail, withAlpha(wing, 0.35), 1.6 * c.u);
    // A flight rising from the lower right up the right edge, one pair in the top left.
    struct B
    {
        double fx, fy, span, angle, turn;
        bool pale;
    };
    // The first six rise from the lower right up the right edge; the last three sit in the top
    // left.
    const B flight[] = {{0.92, 0.92, 96, -20, 0.8, false},  {0.8, 0.96, 48, 10, 0.85, true},
                        {0.66, 0.955, 34, -12, 0.9, false}, {0.97, 0.72, 50, -35, 0.75, true},
                        {0.965, 0.47, 36, -20, 0.9, false}, {0.975, 0.27, 28, -5, 0.9, true},
                        {0.04, 0.07, 64, 28, 0.75, true},   {0.12, 0.03, 30, 50, 0.85, false},
                        {0.025, 0.32, 26, 20, 0.9, false}};
    for (const B& b : flight)
        drawButterfly(c.p, c.side(b.fx, b.fy), b.span * c.u, b.angle, b.pale ? pale : wing, edge,
                      b.turn);
}

void paintALuckyChance(Canvas& c)
{
    fill(c, radial(c.at(0.5, 0.4), 0.75 * c.w,
                   {{0.0, rgb(0xFBFCF3)}, {0.7, rgb(0xF1F6E4)}, {1.0, rgb(0xE2EDCD)}}));
    Rng rng(2121);
    const QColor green = rgb(0x2F9A4A), light = rgb(0x5DBB63), gold = rgb(0xE0B43A);
    // Gold dust drifting over the page.
    c.p.setPen(Qt::NoPen);
    // Each mote's alpha, between 0.2 and 0.5, is scaled by marginStrength with a floor of 0.5, so
    // dust over the middle of the page is dimmed by up to half.
    for (int i = 0; i < c.count(70); ++i) {
        const QPointF at(rng.uniform() * c.w, rng.uniform() * c.h);
        const double r = rng.range(0.8, 2.4) * c.u;
        c.p.setBrush(withAlpha(gold, rng.range(0.2, 0.5) *
                                         marginStrength(c, at.x(), at.y(), 80 * c.u, 0.5)));
        c.p.drawEllipse(at, r, r);
    }
    // A gold hairline frame.
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(withAlpha(gold, 0.7), 1.2 * c.u));
    // The frame is inset 12 units on every side.
    c.p.drawRect(QRectF(12 * c.u, 12 * c.u, c.w - 24 * c.u, c.h - 24 * c.u));
    // Clovers and coins.
    drawCoin(c.p, QPointF(c.w - 156 * c.u, c.h - 18 * c.u), 18 * c.u, gold);
    drawCoin(c.p, QPointF(c.w - 112 * c.u, c.h - 28 * c.u), 24 * c.u, gold);
    drawCoin(c.p, QPointF(c.w - 58 * c.u, c.h - 44 * c.u), 33 * c.u, gold);
    struct Clover
    {
        double fx, fy, size, angle;
        bool light;
    };
    const Clover clovers[] = {{0.075, 0.905, 104, -18, false}, {0.185, 0.95, 62, 24, true},
                              {0.03, 0.72, 46, 10, true},      {0.27, 0.975, 38, -30, false},
                              {0.4, 0.985, 26, 12, true},      {0.62, 0.975, 30, -8, false},
                              {0.97, 0.7, 40, -12, false},     {0.962, 0.07, 56, 25, true},
                              {0.9, 0.03, 30, -20, false},     {0.035, 0.06, 36, -20, false}};
    for (const Clover& cl : clovers)
        drawClover(c.p, c.side(cl.fx, cl.fy), cl.size * c.u, cl.angle, cl.light ? light : green);
    // One more along the bottom, between the wide picture's halves.
    if (c.wide())
        drawClover(c.p, QPointF(c.gapX(0.45), 0.98 * c.h), 28 * c.u, 18, light);
}

void paintLimeFlowerBurst(Canvas& c)
{
    fill(c, radial(c.at(1.0, 1.0), 1.2 * c.w,
                   {{0.0, rgb(0xF1F8D8)}, {0.5, rgb(0xFAFCEF)}, {1.0, rgb(0xFDFEF8)}}));
    Rng rng(2525);
    const QColor lime = rgb(0xA8CF2E), yellow = rgb(0xF4D03F), deep = rgb(0x6E9F1A),
                 white = rgb(0xFAFFF0);
    // The origin sits 1% past the bottom-right corner, so the burst appears to come from just off
    // the page.
    const QPointF origin(c.w * 1.01, c.h * 1.01);
    // Burst rays and flying petals from the lower right corner.
    layer(
        c.p, 0.8 * c.u,
        [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            // Rays fan from 182 to 272 degrees, with random steps of 5–9, which gives from about
            // ten to eighteen rays. Each is a wedge 1.2–2.6 degrees wide, from the origin to an
            // arc 1.3 times the width away.
            for (double a = 182; a < 272; a += rng.range(5, 9)) {
                const double width = rng.range(1.2, 2.6);
                QPainterPath ray(origin);
                const double reach = c.w * 1.3;
                ray.arcTo(QRectF(origin.x() - reach, origin.y() - reach, 2 * reach, 2 * reach), -a,
                          -width);
                ray.closeSubpath();
                // The ray fades from alpha 0.5 at the origin, through 0.12 at 40% of its reach, to
                // clear at its end.
                p.setBrush(radial(origin, reach,
                                  {{0.0, withAlpha(lime, 0.5)},
                                   {0.4, withAlpha(lime, 0.12)},
                                   {1.0, withAlpha(lime, 0.0)}}));
                p.drawPath(ray);
            }
        },
        marginFade(c, 100 * c.u, 0.5));
    for (int i = 0; i < 40; ++i) {
        const double a = rng.range(185, 268) * pi / 180.0;
        const double d = rng.range(0.12, 0.7) * c.designWidth;
        // Each petal is placed along a direction between 185 and 268 degrees, at a distance from
        // the origin of 0.12–0.7 × designWidth, then turned to lie along that direction.
        const QPointF at = origin + QPointF(std::cos(a) * d, std::sin(a) * d);
        const double k = marginStrength(c, at.x(), at.y(), 70 * c.u, 0.35);
        c.p.save();
        c.p.translate(at);
        c.p.rotate(a * 180 / pi);
        c.p.setPen(Qt::NoPen);
        // Every third petal (i = 0, 3, 6, …) is yellow and the rest are lime, faded by their
        // margin strength k.
        c.p.setBrush(withAlpha(i % 3 ? lime : yellow, 0.8 * k));
        c.p.drawEllipse(QPointF(0, 0), rng.range(3, 7) * c.u, rng.range(1.5, 3) * c.u);
        c.p.restore();
    }
    struct F
    {
        double dx, dy, r;
        int petals;
        QColor petal, heart;
    };
    const double u = c.u;
    // The offsets are in units from the origin. All are negative, so the flowers spread up and to
    // the left along the two edges, getting smaller the farther they are from the corner.
    const F flowers[] = {
        {-50, -45, 58, 8, lime, yellow},  {-140, -25, 36, 6, white, lime},
        {-30, -125, 34, 6, yellow, deep}, {-215, -30, 26, 8, lime, yellow},
        {-25, -200, 24, 8, lime, yellow}, {-105, -90, 22, 5, yellow, deep},
        {-290, -18, 18, 6, white, lime},  {-20, -265, 16, 6, white, lime},
        {-360, -22, 12, 8, lime, yellow}, {-18, -325, 11, 8, lime, yellow},
    };
    for (const F& f : flowers)
        drawFlower(c.p, origin + QPointF(f.dx, f.dy) * u, f.r * u, f.petals, rng.range(0, 60),
                   f.petal, f.heart);
    // A lone small bloom answering from the opposite corner.
    drawFlower(c.p, QPointF(26, 22) * u, 18 * u, 8, 10, lime, yellow);
}

void paintLifePeace(Canvas& c)
{
    fill(c, radial(c.at(0.4, 0.35), 0.8 * c.w,
                   {{0.0, rgb(0xF6F8F1)}, {0.7, rgb(0xEBF0E3)}, {1.0, rgb(0xDCE5D1)}}));
    Rng rng(2626);
    const QColor sage = rgb(0x8FA980), leaf = rgb(0x6E8F4E), olive = rgb(0x55603A);
    mottle(c, rng, rgb(0xFFFFFF), 30 * c.u, 0.35);
    // Sage deepening along the bottom, so the white dove stands out.
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(linear(QPointF(0, 0.84 * c.h), QPointF(0, c.h),
                        {{0.0, withAlpha(sage, 0.0)},
                         {0.5, withAlpha(sage, 0.35)},
                         {1.0, withAlpha(shade(sage, 0.1), 0.75)}}));
    c.p.drawRect(QRectF(0, 0.84 * c.h, c.w, 0.16 * c.h));
    // The dove carries its sprig in its beak.
    const QPointF dove(c.w - 96 * c.u, c.h - 56 * c.u);
    // The beak is 78 units left of the dove's centre and 2 units below it. The sprig ends there,
    // coming from 170 units further left and 36 units lower, and it is drawn before the dove, so
    // the dove's head covers the twig's end.
    const QPointF beak = dove + QPointF(-78, 2) * c.u;
    drawOliveSprig(c.p, beak - QPointF(170, -36) * c.u, beak, 170 * c.u, leaf, olive);
    drawDove(c.p, dove, 172 * c.u, -8, sage);
    // A second, smaller sprig runs along the top-left corner, ending at leftX(0.2).
    drawOliveSprig(c.p, QPointF(10 * c.u, 40 * c.u), QPointF(c.leftX(0.2), 14 * c.u), 110 * c.u,
                   leaf, olive);
}

void paintAutumnal(Canvas& c)
{
    fill(c, radial(c.at(0.5, 0.4), 0.8 * c.w,
                   {{0.0, rgb(0xFFFAF0)}, {0.7, rgb(0xFBF0DD)}, {1.0, rgb(0xF3DFC0)}}));
    Rng rng(3131);
    const QColor colours[] = {rgb(0xE3782A), rgb(0xC0392B), rgb(0x8E5A2B), rgb(0xE3A72F)};
    // Faint leaves drifting across the page.
    for (int i = 0; i < c.count(12); ++i) {
        const QPointF at(rng.range(0.1, 0.9) * c.w, rng.range(0.1, 0.85) * c.h);
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(withAlpha(colours[rng.below(4)], 0.08));
        c.p.drawPath(mapleLeafPath(at, rng.range(20, 40) * c.u, rng.range(-60, 60)));
    }
    // A drift of leaves along the bottom, more falling down the sides.
    for (int i = 0; i < c.count(26); ++i) {
        const double x = rng.uniform() * c.w;
        const double y = c.h - rng.range(2, 40) * c.u;
        drawMapleLeaf(c.p, QPointF(x, y), rng.range(30, 54) * c.u, rng.range(-80, 80),
                      colours[rng.below(4)]);
    }
    struct L
    {
        double fx, fy, size, angle;
        int colour;
    };
    // colour is an index into colours. The first five leaves fall down the left side and the last
    // five down the right.
    const L falling[] = {{0.03, 0.07, 46, -20, 1},  {0.1, 0.025, 30, 30, 3},
                         {0.025, 0.3, 36, 40, 0},   {0.035, 0.55, 42, -35, 2},
                         {0.02, 0.76, 30, 15, 1},   {0.97, 0.06, 40, 25, 0},
                         {0.88, 0.025, 26, -40, 2}, {0.975, 0.25, 30, -15, 3},
                         {0.965, 0.47, 44, 50, 1},  {0.98, 0.68, 32, -25, 0}};
    for (const L& l : falling)
        drawMapleLeaf(c.p, c.side(l.fx, l.fy), l.size * c.u, l.angle, colours[l.colour]);
}

void paintSpringDown(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(c.w * 0.3, c.h),
                   {{0.0, rgb(0xF4FAEE)}, {0.6, rgb(0xEAF4DF)}, {1.0, rgb(0xD6E9C2)}}));
    Rng rng(3232);
    const QColor stalk = rgb(0x7E9C6A);
    c.p.setPen(Qt::NoPen);
    // A white glow near the top right, painted over the whole rect, lightens that corner.
    c.p.setBrush(radial(c.side(0.85, 0.1), 0.5 * c.designWidth,
                        {{0.0, withAlpha(Qt::white, 0.7)}, {1.0, withAlpha(Qt::white, 0.0)}}));
    c.p.drawRect(c.rect());
    // Grass blades along the bottom.
    for (int i = 0; i < c.count(140); ++i) {
        const double x = rng.uniform() * c.w;
        const double hgt = rng.range(18, 55) * c.u;
        // Each blade is a closed shape 4 units wide at the base, rising to a tip that leans up to
        // 14 units either way and curving back down.
        QPainterPath blade(QPointF(x - 2 * c.u, c.h));
        const double lean = rng.spread(0, 14) * c.u;
        blade.quadTo(QPointF(x + lean * 0.3, c.h - hgt * 0.6), QPointF(x + lean, c.h - hgt));
        blade.quadTo(QPointF(x + lean * 0.3 + 2 * c.u, c.h - hgt * 0.6), QPointF(x + 2 * c.u, c.h));
        c.p.setBrush(mix(rgb(0x7DB356), rgb(0xA9D27E), rng.uniform()));
        c.p.drawPath(blade);
    }
    // A seed head in the lower left corner, its seeds drifting away up and right.
    const QPointF head(56 * c.u, c.h - 66 * c.u);
    c.p.setPen(QPen(rgb(0x6F9A4C), 3 * c.u, Qt::SolidLine, Qt::RoundCap));
    c.p.setBrush(Qt::NoBrush);
    QPainterPath stem(QPointF(40 * c.u, c.h + 2));
    stem.quadTo(QPointF(44 * c.u, c.h - 30 * c.u), head);
    c.p.drawPath(stem);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(radial(head, 70 * c.u,
                        {{0.0, withAlpha(Qt::white, 0.85)}, {1.0, withAlpha(Qt::white, 0.0)}}));
    c.p.drawEllipse(head, 70 * c.u, 70 * c.u);
    // Two rings of seeds: the first pass is larger, stalk-coloured and at 0.55 opacity; the second
    // is smaller, white, nearly opaque and turned 0.08 radians, so the first shows behind it as a
    // darker fringe.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 40; ++i) {
            // Skipping i = 6 to 9 leaves 36 seeds per pass and a gap in the lower left, where the
            // directions run from 144 to 171 degrees.
            if (i > 5 && i < 10)
                continue; // the seeds already blown away
            // 40 directions, 9 degrees apart, run all the way round; i = 20 points straight up.
            // Adding 90 degrees to the rotation turns the seed's upward axis toward that
            // direction.
            const double a = -pi / 2 + (i - 20) * (2 * pi / 40) + (pass ? 0.08 : 0.0);
            drawDandelionSeed(c.p, head, (pass ? 50 : 58) * c.u, a * 180 / pi + 90,
                              pass ? QColor(Qt::white) : stalk, pass ? 0.9 : 0.55);
        }
    }
    c.p.setPen(Qt::NoPen);
    // The seed head's centre is painted after both rings, so it covers the seeds' inner ends.
    c.p.setBrush(radial(head, 7 * c.u, {{0.0, rgb(0xC9B27A)}, {1.0, rgb(0x8E7A44)}}));
    c.p.drawEllipse(head, 6 * c.u, 6 * c.u);
    // Drifting seeds: bold at the edges, faint over the page.
    for (int i = 0; i < c.count(34); ++i) {
        const QPointF at(rng.range(0.02, 0.98) * c.w, rng.range(0.02, 0.95) * c.h);
        // Seeds with a margin strength above 0.6 take the plain stalk colour; the rest are tinted
        // paler. All are drawn at opacity 0.3 + 0.7 × k, which ranges from about 0.5 at the floor
        // of 0.3 to 1 at the edges.
        const double k = marginStrength(c, at.x(), at.y(), 60 * c.u, 0.3);
        drawDandelionSeed(c.p, at, rng.range(30, 56) * c.u, rng.range(-35, 35),
                          k > 0.6 ? stalk : tint(stalk, 0.45), 0.3 + 0.7 * k);
    }
}

} // namespace bg
