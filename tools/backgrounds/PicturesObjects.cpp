// Things: Industry, How To Survive and All Aboard.
#include "tools/backgrounds/Motifs.h"
#include "tools/backgrounds/Pictures.h"

#include <cmath>
#include <numbers>

namespace bg {

namespace {

constexpr double pi = std::numbers::pi;

QPainterPath gearPath(QPointF centre, double radius, int teeth, double angle)
{
    // The tooth root sits at 0.84 of the outer radius, so the teeth are 16% of the radius deep.
    // The spoke windows reach at most 0.5 + 0.15 = 0.65 of the radius, so they stay inside the
    // solid rim.
    const double root = radius * 0.84;
    QPainterPath path;
    const int steps = teeth * 4;
    // The loop runs to steps inclusive. At i = steps the angle is a full turn past i = 0, and the
    // radius is again the root, so the last vertex lands on the first and the outline is complete
    // before closeSubpath.
    for (int i = 0; i <= steps; ++i) {
        // Each tooth: rise, top, fall, bottom land.
        const double a0 = angle * pi / 180.0 + 2 * pi * i / steps;
        const double r = (i % 4 == 1 || i % 4 == 2) ? radius : root;
        // The two tip vertices of each tooth are pulled towards each other by a quarter step. With
        // 16 teeth there are 64 steps, and the tip points sit at steps 1.25 and 1.75. That gives a
        // flat top half a step wide, flanks 1.25 steps wide, and a bottom land from step 3 to step
        // 4.
        const double skew = (i % 4 == 1) ? 0.25 : (i % 4 == 2 ? -0.25 : 0.0);
        const double a = a0 + skew * 2 * pi / steps;
        const QPointF q = centre + QPointF(std::cos(a), std::sin(a)) * r;
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    path.closeSubpath();
    // Hub hole and spoke windows.
    QPainterPath holes;
    holes.addEllipse(centre, radius * 0.16, radius * 0.16);
    for (int k = 0; k < 5; ++k) {
        // The windows start at the same angle as the teeth, so changing the angle turns the holes
        // and teeth together.
        const double a = angle * pi / 180.0 + 2 * pi * k / 5;
        holes.addEllipse(centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.5, radius * 0.15,
                         radius * 0.15);
    }
    return path.subtracted(holes);
}

void drawGear(QPainter& p, QPointF centre, double radius, int teeth, double angle,
              const QColor& steel)
{
    const QPainterPath gear = gearPath(centre, radius, teeth, angle);
    // The shadow is painted before the body so the gear covers it. Its offset grows with size: a
    // radius of 64 gives an offset of (3.2, 5.12).
    dropShadow(p, gear, QPointF(radius * 0.05, radius * 0.08), radius * 0.08,
               withAlpha(shade(steel, 0.6), 0.4));
    // save and restore keep this function's pen, brush and clip from leaking into the caller's
    // painter.
    p.save();
    p.setPen(QPen(shade(steel, 0.35), 1.0));
    p.setBrush(linear(centre - QPointF(radius, radius), centre + QPointF(radius, radius),
                      {{0.0, tint(steel, 0.45)}, {0.5, steel}, {1.0, shade(steel, 0.3)}}));
    p.drawPath(gear);
    p.setPen(Qt::NoPen);
    // The clip keeps the dark band between 0.7 and 0.76 of the radius inside the gear outline. The
    // band lies inside the 0.84 root, clear of the teeth and of the windows.
    p.setClipPath(gear);
    p.setBrush(withAlpha(shade(steel, 0.25), 0.4));
    QPainterPath ring;
    ring.addEllipse(centre, radius * 0.76, radius * 0.76);
    QPainterPath inner;
    inner.addEllipse(centre, radius * 0.7, radius * 0.7);
    p.drawPath(ring.subtracted(inner));
    p.restore();
}

void drawGirder(QPainter& p, QRectF box, const QColor& steel)
{
    // Top and bottom chords with a Warren truss between them.
    const double chord = box.height() * 0.16;
    QPainterPath truss;
    // The chords and the stroked diagonals overlap. Winding fill plus simplified() merges them
    // into one outline, so the pen traces only the outer edge and the shadow is cast once.
    truss.setFillRule(Qt::WindingFill);
    truss.addRect(QRectF(box.left(), box.top(), box.width(), chord));
    truss.addRect(QRectF(box.left(), box.bottom() - chord, box.width(), chord));
    QPainterPathStroker stroker;
    stroker.setWidth(chord * 0.8);
    // Each bay is one inverted V: up from the bottom chord to the middle of the top chord, then
    // down again. A box 34 high gives chords 5.44 thick and bays 37.4 wide.
    const double bay = box.height() * 1.1;
    QPainterPath diagonals;
    for (double x = box.left(); x < box.right(); x += bay) {
        diagonals.moveTo(x, box.bottom() - chord / 2);
        diagonals.lineTo(x + bay / 2, box.top() + chord / 2);
        // Only the falling leg's end is clamped to the box's right edge.
        diagonals.lineTo(std::min(x + bay, box.right()), box.bottom() - chord / 2);
    }
    truss.addPath(stroker.createStroke(diagonals));
    truss = truss.simplified();
    dropShadow(p, truss, QPointF(0, chord * 0.5), chord * 0.6, withAlpha(shade(steel, 0.6), 0.35));
    p.save();
    p.setPen(QPen(shade(steel, 0.3), 0.8));
    p.setBrush(linear(box.topLeft(), box.bottomLeft(),
                      {{0.0, tint(steel, 0.3)}, {1.0, shade(steel, 0.15)}}));
    p.drawPath(truss);
    // Rivets along the chords.
    p.setPen(Qt::NoPen);
    p.setBrush(tint(steel, 0.5));
    // Rivets start a quarter bay in and repeat every half bay. That puts them midway between the
    // foot and the apex of each diagonal on both chords.
    for (double x = box.left() + bay / 4; x < box.right(); x += bay / 2) {
        p.drawEllipse(QPointF(x, box.top() + chord / 2), chord * 0.16, chord * 0.16);
        p.drawEllipse(QPointF(x, box.bottom() - chord / 2), chord * 0.16, chord * 0.16);
    }
    p.restore();
}

// Topographic contours: nested wobbly rings round a few summits.
void contours(Canvas& c, Rng& rng, const QColor& colour)
{
    // With no brush, the closed rings are only stroked.
    c.p.setBrush(Qt::NoBrush);
    // The map's middle stays whole on the wide picture, with one more summit
    // on its left.
    std::vector<QPointF> summits = {{c.centredX(0.25), 0.3 * c.h},
                                    {c.centredX(0.72), 0.62 * c.h},
                                    {c.centredX(0.85), 0.1 * c.h}};
    // The fourth summit is added only when c.wide() is true.
    if (c.wide())
        summits.push_back(c.side(0.02, 0.8));
    for (const QPointF& centre : summits) {
        // The three phases are drawn once per summit and shared by its seven rings. All rings of
        // one summit therefore keep the same wobble at growing sizes; only the three-lobe term
        // shifts by ring × 0.2.
        const double phase[3] = {rng.uniform() * 6, rng.uniform() * 6, rng.uniform() * 6};
        for (int ring = 1; ring <= 7; ++ring) {
            QPainterPath path;
            // Ring radii step by 28 units, so the seventh ring has a base of 196 units. The sine
            // terms change it by at most ±33%.
            const double base = ring * 28 * c.u;
            // 121 points from angle 0 to a full turn; the last point equals the first, which
            // closes the ring without closeSubpath.
            for (int i = 0; i <= 120; ++i) {
                const double a = 2 * pi * i / 120;
                const double r = base * (1.0 + 0.18 * std::sin(2 * a + phase[0]) +
                                         0.1 * std::sin(3 * a + phase[1] + ring * 0.2) +
                                         0.05 * std::sin(5 * a + phase[2]));
                // Stretching x by 1.15 makes every ring a slightly wide oval.
                const QPointF q = centre + QPointF(std::cos(a) * r * 1.15, std::sin(a) * r);
                if (i == 0)
                    path.moveTo(q);
                else
                    path.lineTo(q);
            }
            // Among rings 1 to 7, only ring 5 meets ring % 5 == 0. It gets alpha 0.24 and a
            // 1.4-unit pen, against 0.13 and 0.9 for the others.
            c.p.setPen(QPen(withAlpha(colour, ring % 5 == 0 ? 0.24 : 0.13),
                            (ring % 5 == 0 ? 1.4 : 0.9) * c.u));
            c.p.drawPath(path);
        }
    }
}

// A twisted rope along a path: slanted strands alternating light and dark.
void rope(QPainter& p, const QPainterPath& path, double width, const QColor& colour)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    // The body is the outline of the path widened to the rope's width. The shadow and the dark
    // base fill use it, and the strands are laid over it.
    const QPainterPath body = stroker.createStroke(path);
    dropShadow(p, body, QPointF(width * 0.15, width * 0.3), width * 0.4,
               withAlpha(shade(colour, 0.6), 0.35));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(shade(colour, 0.25));
    p.drawPath(body);
    const double length = path.length();
    const double pitch = width * 0.9;
    // A strand is placed every 0.9 × width of arc length. The distance is turned into the fraction
    // that pointAtPercent and angleAtPercent take.
    for (double d = 0; d < length; d += pitch) {
        const double f = path.percentAtLength(d);
        const QPointF at = path.pointAtPercent(f);
        // angleAtPercent measures counter-clockwise, while rotate turns clockwise in the painter's
        // y-down space, so the angle is negated. The extra 35° slants each strand across the rope.
        const double a = -path.angleAtPercent(f);
        p.save();
        p.translate(at);
        p.rotate(a + 35);
        // In the rotated frame the gradient runs across the strand's short axis. Each ellipse is
        // 1.24 × width long and 0.6 × width thick.
        p.setBrush(linear(QPointF(0, -width * 0.3), QPointF(0, width * 0.3),
                          {{0.0, tint(colour, 0.4)}, {0.5, colour}, {1.0, shade(colour, 0.2)}}));
        p.drawEllipse(QPointF(0, 0), width * 0.62, width * 0.3);
        p.restore();
    }
    p.restore();
}

void compassRose(QPainter& p, QPointF centre, double radius, const QColor& dark,
                 const QColor& light)
{
    p.save();
    QPainterPath disc;
    disc.addEllipse(centre, radius * 0.82, radius * 0.82);
    dropShadow(p, disc, QPointF(radius * 0.04, radius * 0.07), radius * 0.08,
               withAlpha(shade(dark, 0.5), 0.35));
    p.setPen(QPen(dark, radius * 0.02));
    p.setBrush(radial(centre, radius * 0.82, {{0.0, tint(light, 0.5)}, {1.0, light}}));
    p.drawPath(disc);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(dark, radius * 0.008));
    p.drawEllipse(centre, radius * 0.72, radius * 0.72);
    // 72 ticks, one every 5°. Every ninth tick, one per 45°, starts further in at 0.64 of the
    // radius.
    for (int i = 0; i < 72; ++i) {
        const double a = 2 * pi * i / 72;
        const double inner = (i % 9 == 0) ? 0.64 : 0.68;
        p.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * radius * inner,
                   centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.72);
    }
    // Points: each split in a light and a dark half, long for the cardinals.
    for (int i = 0; i < 8; ++i) {
        // Points start pointing up, since y grows downwards, and step 45°. Even i are the four
        // cardinals: full radius long and 0.13 half-width. Odd i are 0.58 long and 0.1 wide.
        const double a = -pi / 2 + pi * i / 4;
        const double len = radius * (i % 2 == 0 ? 1.0 : 0.58);
        const double half = radius * (i % 2 == 0 ? 0.13 : 0.1);
        const QPointF tip = centre + QPointF(std::cos(a), std::sin(a)) * len;
        const QPointF side1 = centre + QPointF(std::cos(a + pi / 2), std::sin(a + pi / 2)) * half;
        const QPointF side2 = centre + QPointF(std::cos(a - pi / 2), std::sin(a - pi / 2)) * half;
        // Each point is two triangles from the centre to the tip, one on each side of its axis, so
        // the halves can be filled differently.
        QPainterPath one(centre), two(centre);
        one.lineTo(side1);
        one.lineTo(tip);
        one.closeSubpath();
        two.lineTo(side2);
        two.lineTo(tip);
        two.closeSubpath();
        p.setPen(QPen(shade(dark, 0.2), radius * 0.006));
        p.setBrush(i % 2 == 0 ? dark : tint(dark, 0.25));
        p.drawPath(one);
        // The second half of the first, upward point gets a fixed colour of its own. Every other
        // point uses the lighter tint.
        p.setBrush(i == 0 ? rgb(0xB5452F) : tint(light, 0.3));
        p.drawPath(two);
    }
    p.setBrush(radial(centre, radius * 0.06, {{0.0, tint(light, 0.5)}, {1.0, dark}}));
    p.drawEllipse(centre, radius * 0.05, radius * 0.05);
    p.restore();
}

void drawWheel(QPainter& p, QPointF centre, double r, const QColor& colour)
{
    p.save();
    // The tyre is a pen 0.22 × r wide on a circle of 0.88 × r. Its outer edge reaches 0.88 + 0.11
    // = 0.99 of r.
    p.setPen(QPen(shade(colour, 0.4), r * 0.22));
    p.setBrush(tint(colour, 0.2));
    p.drawEllipse(centre, r * 0.88, r * 0.88);
    p.setPen(QPen(shade(colour, 0.3), r * 0.1));
    for (int i = 0; i < 4; ++i) {
        // Four lines through the centre, 45° apart and offset by 0.3 rad, give eight spoke ends.
        const double a = pi * i / 4 + 0.3;
        p.drawLine(centre - QPointF(std::cos(a), std::sin(a)) * r * 0.8,
                   centre + QPointF(std::cos(a), std::sin(a)) * r * 0.8);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xE8C25A));
    p.drawEllipse(centre, r * 0.2, r * 0.2);
    p.restore();
}

void drawPuff(QPainter& p, QPointF centre, double r, double opacity)
{
    p.save();
    p.setPen(Qt::NoPen);
    // The gradient centre is shifted up and left by 0.3 × r, which puts the bright spot there. The
    // opacity is applied to every stop.
    p.setBrush(radial(centre - QPointF(r * 0.3, r * 0.3), r * 1.3,
                      {{0.0, withAlpha(Qt::white, opacity)},
                       {0.7, withAlpha(rgb(0xF3EDE4), opacity)},
                       {1.0, withAlpha(rgb(0xDCD2C4), opacity)}}));
    p.drawEllipse(centre, r, r);
    p.restore();
}

} // namespace

void paintIndustry(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(0, c.h),
                   {{0.0, rgb(0xF1F5F8)}, {0.8, rgb(0xE9EEF2)}, {1.0, rgb(0xDCE3E9)}}));
    // The blueprint grid.
    const double cell = 24 * c.u;
    int i = 0;
    for (double x = 0; x < c.w; x += cell, ++i) {
        c.p.setPen(QPen(withAlpha(rgb(0x7FA3C4), i % 5 == 0 ? 0.28 : 0.13),
                        c.u * (i % 5 == 0 ? 1.1 : 0.8)));
        c.p.drawLine(QPointF(x, 0), QPointF(x, c.h));
    }
    i = 0;
    for (double y = 0; y < c.h; y += cell, ++i) {
        c.p.setPen(QPen(withAlpha(rgb(0x7FA3C4), i % 5 == 0 ? 0.28 : 0.13),
                        c.u * (i % 5 == 0 ? 1.1 : 0.8)));
        c.p.drawLine(QPointF(0, y), QPointF(c.w, y));
    }
    // A faint drafting circle and dimension line.
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(withAlpha(rgb(0x5E86AD), 0.16), 1.2 * c.u, Qt::DashLine));
    c.p.drawEllipse(c.at(0.78, 0.3), 120 * c.u, 120 * c.u);
    // The dimension line is 300 units long through the circle's centre. It sticks out 30 units
    // past the 120-unit circle on each side.
    c.p.drawLine(c.at(0.78, 0.3) - QPointF(150, 0) * c.u, c.at(0.78, 0.3) + QPointF(150, 0) * c.u);
    const QColor steel = rgb(0x7E8C99), dark = rgb(0x56636F), rust = rgb(0xB0693A);
    // The girder runs 10 px past both edges so its ends stay off canvas. Its box ends at h − 36
    // units, exactly where the ground strip begins. The ground is painted next and covers the
    // shadow below.
    drawGirder(c.p, QRectF(-10, c.h - 70 * c.u, c.w + 20, 34 * c.u), dark);
    c.p.fillRect(QRectF(0, c.h - 36 * c.u, c.w, 36 * c.u),
                 linear(QPointF(0, c.h - 36 * c.u), QPointF(0, c.h),
                        {{0.0, rgb(0x66727D)}, {1.0, rgb(0x46515B)}}));
    // Positions are given in design units: c.h / c.u converts the height to units, then everything
    // is scaled by c.u. The first two centres are about 91 units apart. That is less than the tip
    // radii summed (102) and more than the roots summed (85.8), so their teeth interleave.
    drawGear(c.p, QPointF(60, c.h / c.u - 40) * c.u, 64 * c.u, 16, 6, steel);
    drawGear(c.p, QPointF(150, c.h / c.u - 26) * c.u, 38 * c.u, 11, 12, rust);
    drawGear(c.p, QPointF(c.w / c.u - 70, c.h / c.u - 50) * c.u, 74 * c.u, 18, 0, steel);
    drawGear(c.p, QPointF(c.w / c.u - 178, c.h / c.u - 24) * c.u, 44 * c.u, 12, 9, dark);
    drawGear(c.p, QPointF(c.w / c.u - 16, 30) * c.u, 40 * c.u, 12, 4, steel);
}

void paintHowToSurvive(Canvas& c)
{
    fill(c, radial(c.at(0.45, 0.4), 0.8 * c.w,
                   {{0.0, rgb(0xF4EEDA)}, {0.7, rgb(0xECE3C6)}, {1.0, rgb(0xDDD0AC)}}));
    // The fixed seed gives the same map on every render. mottle and contours share rng, so the
    // contour shapes depend on how many draws mottle makes first.
    Rng rng(1414);
    mottle(c, rng, rgb(0xC8B78A), 26 * c.u, 0.25);
    contours(c, rng, rgb(0x7A6A3E));
    // A dotted trail across the map, ending at a cross.
    const auto map = [&c](double fx, double fy) {
        return QPointF(c.centredX(fx), fy * c.h);
    };
    QPainterPath trail(map(0.12, 0.75));
    trail.cubicTo(map(0.3, 0.55), map(0.5, 0.8), map(0.62, 0.55));
    trail.cubicTo(map(0.7, 0.38), map(0.82, 0.5), map(0.86, 0.3));
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(withAlpha(rgb(0xA0522D), 0.25), 2.2 * c.u, Qt::DashLine, Qt::RoundCap));
    c.p.drawPath(trail);
    // The cross is centred on the trail's final end point, with diagonal arms 8 units each way.
    const QPointF x = map(0.86, 0.3);
    c.p.setPen(QPen(withAlpha(rgb(0xA0522D), 0.3), 3 * c.u, Qt::SolidLine, Qt::RoundCap));
    c.p.drawLine(x - QPointF(8, 8) * c.u, x + QPointF(8, 8) * c.u);
    c.p.drawLine(x - QPointF(8, -8) * c.u, x + QPointF(8, -8) * c.u);
    // The rope border.
    const double inset = 14 * c.u;
    QPainterPath border;
    border.addRoundedRect(QRectF(inset, inset, c.w - 2 * inset, c.h - 2 * inset), 18 * c.u,
                          18 * c.u);
    // The rope centre line is 14 units in and the rope is 11 wide, so it spans 8.5 to 19.5 units
    // from each edge. The compass rose is drawn afterwards and overlaps it.
    rope(c.p, border, 11 * c.u, rgb(0xB08D57));
    compassRose(c.p, QPointF(c.w - 82 * c.u, c.h - 80 * c.u), 74 * c.u, rgb(0x4E5A33),
                rgb(0xEFE6CB));
}

void paintAllAboard(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(0, c.h),
                   {{0.0, rgb(0xFDF3E3)}, {0.7, rgb(0xFCEBD2)}, {1.0, rgb(0xF6D9B4)}}));
    // The fixed seed keeps the ballast speckles the same on every render.
    Rng rng(3333);
    const double u = c.u;
    // Faraway hills on the horizon behind the line.
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(withAlpha(rgb(0xE9B98A), 0.45));
    c.p.drawPath(
        waveBand(-5, c.w + 5, c.h - 70 * u, c.h, {{12 * u, 420 * u, 0.5}, {6 * u, 160 * u, 1.9}}));
    c.p.setBrush(withAlpha(rgb(0xD99A66), 0.45));
    c.p.drawPath(
        waveBand(-5, c.w + 5, c.h - 50 * u, c.h, {{8 * u, 300 * u, 2.5}, {4 * u, 120 * u, 0.4}}));
    // Embankment, sleepers and rails.
    const double rail = c.h - 18 * u;
    c.p.fillRect(
        QRectF(0, rail, c.w, c.h - rail),
        linear(QPointF(0, rail), QPointF(0, c.h), {{0.0, rgb(0x9C7455)}, {1.0, rgb(0x6E4E38)}}));
    // Sleepers reuse the NoPen set for the hills: 10 units wide every 16, starting 2 units below
    // the rail line.
    for (double x = 0; x < c.w; x += 16 * u) {
        c.p.setBrush(rgb(0x5B3A24));
        c.p.drawRect(QRectF(x, rail + 2 * u, 10 * u, 5 * u));
    }
    for (int i = 0; i < c.count(160); ++i) {
        c.p.setBrush(withAlpha(rng.chance(0.5) ? rgb(0xC9A98A) : rgb(0x4E3626), 0.6));
        c.p.drawEllipse(QPointF(rng.uniform() * c.w, rail + rng.range(8, 18) * u), 1.2 * u,
                        1.0 * u);
    }
    c.p.fillRect(QRectF(0, rail - 2 * u, c.w, 3 * u),
                 linear(QPointF(0, rail - 2 * u), QPointF(0, rail + 1 * u),
                        {{0.0, rgb(0xD8D2CC)}, {1.0, rgb(0x6D6660)}}));
    // The train: an engine pulling two carriages towards the right.
    const double tu = 0.8 * u;
    const QColor red = rgb(0xC0392B), mustard = rgb(0xE1A63A), teal = rgb(0x2E7D7A),
                 dark = rgb(0x3A2A22);
    // base is the axle height. A carriage wheel of radius 8 × tu centred there has its bottom
    // exactly on the rail line.
    const double base = rail - 8 * tu;
    // body paints the shadow first and leaves the pen at NoPen. The plain rectangles drawn after
    // it rely on that.
    const auto body = [&](QRectF box, const QColor& colour, double radius) {
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        dropShadow(c.p, path, QPointF(2, 3) * tu, 3 * tu, withAlpha(dark, 0.35));
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(linear(box.topLeft(), box.bottomLeft(),
                            {{0.0, tint(colour, 0.25)}, {0.5, colour}, {1.0, shade(colour, 0.2)}}));
        c.p.drawPath(path);
    };
    const double x0 = c.w * 0.58;
    // Carriages.
    for (int k = 0; k < 2; ++k) {
        // The first carriage spans x0 − 96 to x0 − 8 in train units. Its coupler runs from x0 − 10
        // to x0 + 2, reaching the engine cab. The second carriage sits another 96 units further
        // left.
        const double left = x0 - (k + 1) * 96 * tu;
        body(QRectF(left, base - 46 * tu, 88 * tu, 40 * tu), k == 0 ? mustard : teal, 5 * tu);
        c.p.setBrush(shade(k == 0 ? mustard : teal, 0.45));
        c.p.drawRoundedRect(QRectF(left - 3 * tu, base - 50 * tu, 94 * tu, 6 * tu), 3 * tu, 3 * tu);
        c.p.setBrush(rgb(0xFFF4DC));
        for (int w = 0; w < 3; ++w)
            c.p.drawRoundedRect(QRectF(left + (8 + w * 27) * tu, base - 40 * tu, 18 * tu, 14 * tu),
                                3 * tu, 3 * tu);
        drawWheel(c.p, QPointF(left + 18 * tu, base), 8 * tu, dark);
        drawWheel(c.p, QPointF(left + 70 * tu, base), 8 * tu, dark);
        c.p.setBrush(dark);
        c.p.drawRect(QRectF(left + 86 * tu, base - 14 * tu, 12 * tu, 3 * tu));
    }
    // Engine: cab, boiler, chimney, dome and cowcatcher.
    body(QRectF(x0, base - 62 * tu, 36 * tu, 56 * tu), red, 4 * tu);
    c.p.setBrush(shade(red, 0.5));
    c.p.drawRect(QRectF(x0 - 3 * tu, base - 66 * tu, 42 * tu, 6 * tu));
    c.p.setBrush(rgb(0xFFF4DC));
    c.p.drawRoundedRect(QRectF(x0 + 8 * tu, base - 54 * tu, 20 * tu, 16 * tu), 3 * tu, 3 * tu);
    body(QRectF(x0 + 34 * tu, base - 38 * tu, 64 * tu, 30 * tu), red, 12 * tu);
    c.p.setBrush(mustard);
    for (double bx : {50.0, 70.0, 88.0})
        c.p.drawRect(QRectF(x0 + bx * tu, base - 38 * tu, 3 * tu, 30 * tu));
    body(QRectF(x0 + 80 * tu, base - 58 * tu, 12 * tu, 22 * tu), dark, 2 * tu);
    c.p.setBrush(dark);
    c.p.drawRect(QRectF(x0 + 77 * tu, base - 62 * tu, 18 * tu, 5 * tu));
    body(QRectF(x0 + 56 * tu, base - 47 * tu, 14 * tu, 12 * tu), mustard, 6 * tu);
    QPainterPath catcher(QPointF(x0 + 98 * tu, base - 12 * tu));
    catcher.lineTo(x0 + 110 * tu, base + 2 * tu);
    catcher.lineTo(x0 + 96 * tu, base + 2 * tu);
    catcher.closeSubpath();
    c.p.drawPath(catcher);
    drawWheel(c.p, QPointF(x0 + 16 * tu, base - 2 * tu), 11 * tu, dark);
    drawWheel(c.p, QPointF(x0 + 48 * tu, base), 8 * tu, dark);
    drawWheel(c.p, QPointF(x0 + 76 * tu, base), 8 * tu, dark);
    c.p.setPen(QPen(rgb(0x8A8079), 2.5 * tu, Qt::SolidLine, Qt::RoundCap));
    // The rod joins the hubs of the big driving wheel and the rear boiler wheel.
    c.p.drawLine(QPointF(x0 + 16 * tu, base - 2 * tu), QPointF(x0 + 76 * tu, base));
    // Steam drifting back over the carriages, thinning as it rises.
    for (int k = 0; k < 9; ++k) {
        // f runs from 0 to 1 in eighths. At k = 4 (f = 0.5) the puff is 34 train units left of x0,
        // 92 above base plus the sine wobble, radius 16, opacity 0.65.
        const double f = k / 8.0;
        const QPointF at(x0 + 86 * tu - f * 240 * tu,
                         base - 72 * tu - f * 40 * tu + std::sin(f * 7) * 6 * tu);
        drawPuff(c.p, at, (9 + f * 14) * tu, 0.9 - f * 0.5);
        drawPuff(c.p, at + QPointF(10, -6) * tu, (7 + f * 10) * tu, 0.8 - f * 0.45);
    }
    // Bunting strung along the top edge.
    const QColor flags[] = {red, mustard, teal};
    // Each swag as wide on the wide picture, so there are more of them.
    QPainterPath line(QPointF(0, 6 * u));
    // The swag width comes from designWidth, not c.w. On a canvas 1.5 times as wide, nine swags
    // fit instead of six. The loop continues while x < c.w, so the last swag can end past the
    // right edge.
    const double swag = c.designWidth / 6;
    for (double x = 0; x < c.w; x += swag)
        line.quadTo(QPointF(x + c.designWidth / 12, 20 * u), QPointF(x + swag, 6 * u));
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(withAlpha(dark, 0.5), 0.8 * u));
    c.p.drawPath(line);
    c.p.setPen(Qt::NoPen);
    int k = 0;
    // Flags hang every 22 units of curve length, starting 8 in. Their colour cycles red, mustard,
    // teal by the flag count.
    for (double d = 8 * u; d < line.length(); d += 22 * u, ++k) {
        const double f = line.percentAtLength(d);
        const QPointF at = line.pointAtPercent(f);
        QPainterPath flag(at - QPointF(6 * u, 0));
        flag.lineTo(at + QPointF(6 * u, 0));
        flag.lineTo(at + QPointF(0, 12 * u));
        flag.closeSubpath();
        c.p.setBrush(flags[k % 3]);
        c.p.drawPath(flag);
    }
}

} // namespace bg
