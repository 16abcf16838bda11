// Love: Pink Love, Love Note, Cherished Love, Sleepy Love Note, Pink Hearts and
// Heart Notes.
#include "tools/backgrounds/Motifs.h"
#include "tools/backgrounds/Pictures.h"

#include <cmath>
#include <numbers>

namespace bg {

namespace {

constexpr double pi = std::numbers::pi;

// A rose seen from above: rings of cupped petals, darker towards the heart.
void drawRose(QPainter& p, QPointF centre, double radius, double angle, const QColor& colour,
              double shadow = 0.3)
{
    // The same circle serves only as the shadow's shape, so the shadow lies under the whole bloom
    // before any petal is painted; a shadow of zero or less skips it.
    QPainterPath outline;
    outline.addEllipse(centre, radius, radius);
    if (shadow > 0)
        dropShadow(p, outline, QPointF(radius * 0.1, radius * 0.15), radius * 0.2,
                   withAlpha(shade(colour, 0.6), shadow));
    // Paired with the restore at the end, so the pen and brush changes made here do not carry over
    // to the caller's painter.
    p.save();
    p.setPen(Qt::NoPen);
    const int rings = 5;
    for (int ring = 0; ring < rings; ++ring) {
        // k falls from 1 on the outer ring to 0.2 on the innermost, so petals shrink and move in
        // as the rings go in: ring 0 has petal radius 0.6 × radius at distance 0.5 × radius, ring
        // 4 has 0.184 × radius at 0.1 × radius.
        const double k = 1.0 - ring / double(rings);
        const int petals = ring < 2 ? 5 : 4;
        // The 0.08 floor keeps the innermost petals from shrinking to nothing as k gets small.
        const double pr = radius * (0.52 * k + 0.08);
        const double dist = radius * 0.5 * k;
        for (int i = 0; i < petals; ++i) {
            // Each ring is turned a further 37 degrees, so its petals fall between those of the
            // ring outside it instead of stacking on them; the whole angle is turned from degrees
            // into radians before the even spacing of 2π/petals is added.
            const double a = (angle + ring * 37.0) * pi / 180.0 + 2 * pi * i / petals;
            const QPointF pc = centre + QPointF(std::cos(a), std::sin(a)) * dist;
            // The gradient's centre sits 0.9 × pr inward from the petal's centre, so each petal is
            // darkest on the side facing the heart and lightens outward. On the outer ring this
            // point lies 0.04 × radius past the bloom's centre.
            const QPointF inner = centre + QPointF(std::cos(a), std::sin(a)) * (dist - pr * 0.9);
            // The shade deepens by 0.08 per ring, from 0 on the outside to 0.32 on the fifth ring.
            // Outer rings are painted first, so each inner ring overlaps the one around it.
            const QColor base = shade(colour, 0.08 * ring);
            p.setBrush(radial(inner, pr * 1.9,
                              {{0.0, shade(base, 0.6)},
                               {0.45, base},
                               {0.85, tint(base, 0.08)},
                               {1.0, tint(base, 0.2)}}));
            p.drawEllipse(pc, pr, pr * 0.92);
        }
    }
    // The tight heart of the bloom.
    p.setBrush(
        radial(centre, radius * 0.16, {{0.0, shade(colour, 0.6)}, {1.0, shade(colour, 0.3)}}));
    p.drawEllipse(centre, radius * 0.14, radius * 0.14);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(tint(colour, 0.3), 0.7), radius * 0.035, Qt::SolidLine, Qt::RoundCap));
    QPainterPath spiral;
    // 41 points spanning two full turns (4π), with the distance from the centre rising linearly
    // from 0 to 0.2 × radius, so the spiral winds outward from the centre of the bloom.
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const double a = angle * pi / 180.0 + t * 4 * pi;
        const QPointF q = centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.2 * t;
        // The first point starts the subpath; without moveTo the spiral would begin with a line
        // from the path's origin.
        if (i == 0)
            spiral.moveTo(q);
        else
            spiral.lineTo(q);
    }
    p.drawPath(spiral);
    p.restore();
}

// A cubic curve falling length below top: its control points swing sway to one side at 30% and to
// the other at 70%, and it ends 0.3 × sway off the vertical, giving a gentle S-bend.
QPainterPath hangingString(QPointF top, double length, double sway)
{
    QPainterPath s(top);
    s.cubicTo(top + QPointF(sway, length * 0.3), top + QPointF(-sway, length * 0.7),
              top + QPointF(sway * 0.3, length));
    return s;
}

// The stationery every note shares: a sheet with a soft shadow on a tinted
// backdrop, ruled with faint lines.
void noteSheet(Canvas& c, const QColor& backdrop, const QColor& paper, const QColor& rule,
               double margin, bool dotted)
{
    fill(c, QColor(backdrop));
    // The sheet is inset by margin on all four sides. Its ruled lines start 0.2 × c.h below its
    // top, are 0.065 × c.h apart and stop 0.1 × c.h above its bottom. For example, with c.h = 1000
    // and a margin of 14, they run from 214 to 864, which makes 11 lines.
    const QRectF sheet(margin, margin, c.w - 2 * margin, c.h - 2 * margin);
    QPainterPath path;
    path.addRoundedRect(sheet, 4 * c.u, 4 * c.u);
    // The shadow is painted first and offset 3 units down, so only its lower fringe shows around
    // the paper.
    dropShadow(c.p, path, QPointF(0, 3 * c.u), 8 * c.u, withAlpha(shade(backdrop, 0.5), 0.35));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(
        radial(sheet.center(), sheet.width() * 0.7, {{0.0, tint(paper, 0.4)}, {1.0, paper}}));
    c.p.drawPath(path);
    c.p.setPen(QPen(rule, 1.1 * c.u, dotted ? Qt::DotLine : Qt::SolidLine));
    for (double y = sheet.top() + 0.2 * c.h; y < sheet.bottom() - 0.1 * c.h; y += 0.065 * c.h)
        c.p.drawLine(QPointF(sheet.left() + 0.06 * c.w, y), QPointF(sheet.right() - 0.06 * c.w, y));
}

} // namespace

void paintPinkLove(Canvas& c)
{
    fill(c, radial(c.at(0.5, 0.42), 0.75 * c.w,
                   {{0.0, rgb(0xFFF7F9)}, {0.7, rgb(0xFCEAEF)}, {1.0, rgb(0xF7D9E2)}}));
    // A constant seed, so each paint makes the same sequence of draws. Adding or removing a draw
    // anywhere below moves every later heart.
    Rng rng(1111);
    const QColor pinks[] = {rgb(0xEC407A), rgb(0xF06292), rgb(0xF48FB1), rgb(0xD81B60)};
    const double u = c.u;
    // Garlands of hearts hanging down both sides.
    struct Garland
    {
        double x, length;
        int hearts;
    };
    // Positions are in units, and the right-hand pair counts back from c.w / u, so x × u comes out
    // 20 and 46 units in from the right edge, mirroring the 18 and 44 on the left. Length is a
    // fraction of the height.
    const Garland garlands[] = {
        {18, 0.52, 5}, {44, 0.34, 3}, {c.w / u - 20, 0.6, 6}, {c.w / u - 46, 0.3, 3}};
    for (const Garland& g : garlands) {
        // The string starts 2 pixels above the top edge, so its end never shows.
        const QPainterPath string = hangingString(QPointF(g.x * u, -2), g.length * c.h, 6 * u);
        c.p.setBrush(Qt::NoBrush);
        c.p.setPen(QPen(withAlpha(rgb(0xC2185B), 0.45), 1.0 * u));
        c.p.drawPath(string);
        // Hearts sit at i / hearts along the string, starting at 1, so none hangs at the top. With
        // 5 hearts they fall at 0.2, 0.4, 0.6, 0.8 and 1.0.
        for (int i = 1; i <= g.hearts; ++i) {
            const double f = i / double(g.hearts);
            // The heart at the string's end (f = 1, tested as > 0.99 to allow for rounding) gets a
            // fixed size of 30; the others are 20 plus up to 6 at random.
            drawHeart(c.p, string.pointAtPercent(f), (f > 0.99 ? 30 : 20 + rng.range(0, 6)) * u,
                      rng.spread(0, 12), pinks[rng.below(4)]);
        }
    }
    // A soft drift of hearts along the bottom.
    for (int i = 0; i < c.count(34); ++i) {
        const double x = rng.uniform() * c.w;
        const double size = rng.range(18, 52) * u;
        // The heart's centre is lifted 0.2–1.1 of its own size above the bottom edge, less 2
        // units, so the drift piles up along the bottom with some hearts cut off.
        const double y = c.h - rng.range(0.2, 1.1) * size - 2 * u;
        drawHeart(c.p, QPointF(x, y), size, rng.spread(0, 25), pinks[rng.below(4)], 0.2);
    }
    // A few faint hearts floating over the page.
    for (int i = 0; i < c.count(10); ++i) {
        const QPointF at(rng.range(0.1, 0.9) * c.w, rng.range(0.1, 0.85) * c.h);
        // An alpha of 0.06 keeps these hearts faint enough to sit behind anything placed over the
        // page.
        drawFlatHeart(c.p, at, rng.range(20, 60) * u, rng.spread(0, 20), withAlpha(pinks[1], 0.06));
    }
}

void paintLoveNote(Canvas& c)
{
    // The sheet is inset 14 units; the margin rule below spans that same inset from top to bottom.
    noteSheet(c, rgb(0xF3D9DC), rgb(0xFFFAF5), withAlpha(rgb(0xE3A5AE), 0.5), 14 * c.u, false);
    Rng rng(2222);
    const QColor red = rgb(0xC62839), rose = rgb(0xE86A7A);
    // A red margin rule down the left of the sheet.
    c.p.setPen(QPen(withAlpha(red, 0.45), 1.2 * c.u));
    c.p.drawLine(QPointF(0.05 * c.w + 6 * c.u, 14 * c.u),
                 QPointF(0.05 * c.w + 6 * c.u, c.h - 14 * c.u));
    // Little hearts tumbling down the edges.
    for (int i = 0; i < 26; ++i) {
        // Even indices go to the left edge and odd ones to the right, so each side gets 13 of the
        // 26 hearts.
        const bool left = i % 2 == 0;
        const double x = left ? rng.range(0.005, 0.04) * c.w : rng.range(0.96, 0.995) * c.w;
        const double y = rng.range(0.02, 0.97) * c.h;
        drawHeart(c.p, QPointF(x, y), rng.range(9, 20) * c.u, rng.spread(0, 30),
                  rng.chance(0.5) ? red : rose, 0.15);
    }
    // A thin row of small rose hearts along the top strip, from 0.5% to 3% of the height.
    for (int i = 0; i < c.count(10); ++i)
        drawHeart(c.p, QPointF(rng.range(0.06, 0.94) * c.w, rng.range(0.005, 0.03) * c.h),
                  rng.range(8, 13) * c.u, rng.spread(0, 30), rose, 0.1);
    // The seal, with two ribbon tails, pressed on the foot of the note.
    const QPointF seal(c.w * 0.5, c.h - 46 * c.u);
    // Both tails start at the seal's centre and sweep out to either side. They are drawn before
    // the seal, so the seal covers the point where they join.
    QPainterPath tailLeft(seal);
    tailLeft.cubicTo(seal + QPointF(-40, 20) * c.u, seal + QPointF(-90, 10) * c.u,
                     seal + QPointF(-130, 34) * c.u);
    QPainterPath tailRight(seal);
    tailRight.cubicTo(seal + QPointF(40, 22) * c.u, seal + QPointF(85, 8) * c.u,
                      seal + QPointF(125, 36) * c.u);
    drawRibbon(c.p, tailLeft, 12 * c.u, rgb(0xB0202F));
    drawRibbon(c.p, tailRight, 12 * c.u, rgb(0xB0202F));
    drawWaxSeal(c.p, seal, 34 * c.u, red, rng, true);
}

void paintCherishedLove(Canvas& c)
{
    fill(c, radial(c.at(0.5, 0.45), 0.8 * c.w,
                   {{0.0, rgb(0xFFFCF5)}, {0.7, rgb(0xFBF3E4)}, {1.0, rgb(0xF2E4CC)}}));
    Rng rng(2323);
    // Mottle is laid straight after the fill, so every ribbon, leaf and rose painted afterwards
    // sits on top of it.
    mottle(c, rng, rgb(0xE8D3B0), 24 * c.u, 0.22);
    const QColor red = rgb(0xA0102A), ribbon = rgb(0xC9A25E), leaf = rgb(0x3F6B3A);
    const double u = c.u;
    // A satin ribbon along the bottom, tying the two corners together.
    QPainterPath band(QPointF(-10, c.h - 18 * u));
    // The band starts 10 pixels left of the canvas and ends 10 past the right edge, so neither end
    // of the ribbon shows.
    band.cubicTo(QPointF(c.w * 0.3, c.h - 50 * u), QPointF(c.w * 0.6, c.h + 10 * u),
                 QPointF(c.w + 10, c.h - 36 * u));
    drawRibbon(c.p, band, 14 * u, ribbon);
    // The second ribbon likewise starts off the left edge and leaves through the top edge, closing
    // the top-left corner.
    QPainterPath tie(QPointF(-10, 120 * u));
    tie.cubicTo(QPointF(30 * u, 70 * u), QPointF(10 * u, 30 * u), QPointF(60 * u, -10));
    drawRibbon(c.p, tie, 11 * u, ribbon);
    // Roses with leaves in the lower left and top right corners.
    for (const auto& [at, angle] :
         {std::pair{QPointF(70, c.h / u - 30), 20.0}, std::pair{QPointF(150, c.h / u - 12), 160.0},
          std::pair{QPointF(30, c.h / u - 110), 250.0}, std::pair{QPointF(c.w / u - 40, 36), 200.0},
          std::pair{QPointF(c.w / u - 14, 110), 120.0}})
        drawLeaf(c.p, at * u, 44 * u, 20 * u, angle, leaf);
    // Roses are painted after the leaves, so they cover the leaves' bases. Positions are in units,
    // with c.h / u − 40 measuring 40 units up from the bottom. Shading or tinting by 0.1 keeps
    // neighbouring blooms from matching exactly.
    drawRose(c.p, QPointF(40, c.h / u - 40) * u, 42 * u, 10, red);
    drawRose(c.p, QPointF(112, c.h / u - 22) * u, 30 * u, 70, shade(red, 0.1));
    drawRose(c.p, QPointF(18, c.h / u - 112) * u, 24 * u, 140, tint(red, 0.1));
    drawRose(c.p, QPointF(c.w / u - 32, 28) * u, 34 * u, 40, red);
    drawRose(c.p, QPointF(c.w / u - 16, 88) * u, 20 * u, 100, shade(red, 0.1));
    drawRose(c.p, QPointF(c.w / u - 30, c.h / u - 26) * u, 26 * u, 200, red);
}

void paintSleepyLoveNote(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(0, c.h),
                   {{0.0, rgb(0xDDE1F7)}, {0.3, rgb(0xEDEFFB)}, {1.0, rgb(0xF6F6FD)}}));
    Rng rng(2424);
    const QColor periwinkle = rgb(0x7F8CD9), lilac = rgb(0xB49BE0), pink = rgb(0xEFA3C4),
                 gold = rgb(0xF4D27A);
    // Faint dotted writing lines.
    c.p.setPen(QPen(withAlpha(periwinkle, 0.25), 1.2 * c.u, Qt::DotLine));
    // With c.h = 1000, the lines fall at 240, 308, … up to 852, which makes ten lines before the
    // 860 limit.
    for (double y = 0.24 * c.h; y < 0.86 * c.h; y += 0.068 * c.h)
        c.p.drawLine(QPointF(0.07 * c.w, y), QPointF(0.93 * c.w, y));
    // Soft stars.
    for (int i = 0; i < c.count(40); ++i) {
        const QPointF at(rng.uniform() * c.w, rng.uniform() * c.h);
        // Each star is two sparkles at one point: a larger white one and a smaller periwinkle one,
        // each faded by marginStrength with its own floor (0.5 and 0.3).
        drawSparkle(c.p, at, rng.range(2, 6) * c.u,
                    withAlpha(Qt::white, 0.9 * marginStrength(c, at.x(), at.y(), 60, 0.5)));
        drawSparkle(c.p, at, rng.range(1, 3) * c.u,
                    withAlpha(periwinkle, 0.3 * marginStrength(c, at.x(), at.y(), 60, 0.3)));
    }
    // The crescent moon hanging in the top right corner, glowing.
    const QPointF moon(c.w - 58 * c.u, 52 * c.u);
    const double mr = 46 * c.u;
    c.p.setPen(Qt::NoPen);
    // The glow is a disc 2.4 times the moon's radius that fades to fully clear, painted before the
    // crescent so the crescent sits on top of it.
    c.p.setBrush(
        radial(moon, mr * 2.4, {{0.0, withAlpha(gold, 0.45)}, {1.0, withAlpha(gold, 0.0)}}));
    c.p.drawEllipse(moon, mr * 2.4, mr * 2.4);
    QPainterPath disc, bite, crescent;
    disc.addEllipse(moon, mr, mr);
    // The bite is 0.86 × mr across and set 0.42 × mr right and 0.22 × mr up. Subtracting it leaves
    // a crescent thickest on the lower left.
    bite.addEllipse(moon + QPointF(mr * 0.42, -mr * 0.22), mr * 0.86, mr * 0.86);
    crescent = disc.subtracted(bite);
    dropShadow(c.p, crescent, QPointF(3, 5) * c.u, 6 * c.u, withAlpha(periwinkle, 0.4));
    // The gradient is centred half a radius left of the moon's centre, so the thick side of the
    // crescent is the palest.
    c.p.setBrush(radial(moon - QPointF(mr * 0.5, 0), mr * 1.3,
                        {{0.0, rgb(0xFFF3C8)}, {1.0, shade(gold, 0.12)}}));
    c.p.drawPath(crescent);
    // Hearts hanging on threads along the top, like a mobile over a cot.
    const double xs[] = {0.04, 0.14, 0.26, 0.7, 0.8};
    const double drops[] = {120, 60, 36, 40, 76};
    for (int i = 0; i < 5; ++i) {
        // The thread starts 2 pixels above the top edge, so its end is hidden; each drop is given
        // in units.
        const QPointF top(c.sideX(xs[i]), -2);
        const QPointF end(c.sideX(xs[i]), drops[i] * c.u);
        c.p.setPen(QPen(withAlpha(periwinkle, 0.5), 0.9 * c.u));
        c.p.drawLine(top, end);
        const QColor colours[] = {pink, lilac, periwinkle};
        // Sizes alternate between 24 and 18 units, and colours cycle pink, lilac, periwinkle. Each
        // heart hangs 9 units below its thread's end.
        drawHeart(c.p, end + QPointF(0, 9 * c.u), (i % 2 ? 18 : 24) * c.u, rng.spread(0, 10),
                  colours[i % 3]);
    }
    // Sleepy hearts resting along the bottom corners, and a cloud to lie on.
    drawCloud(c.p, QPointF(60 * c.u, c.h + 4), 170 * c.u, rng, rgb(0xC4C9EE));
    drawCloud(c.p, QPointF(c.w - 80 * c.u, c.h + 4), 210 * c.u, rng, rgb(0xC4C9EE));
    drawHeart(c.p, QPointF(56 * c.u, c.h - 50 * c.u), 30 * c.u, -18, pink);
    drawHeart(c.p, QPointF(c.w - 90 * c.u, c.h - 56 * c.u), 34 * c.u, 14, lilac);
    drawHeart(c.p, QPointF(c.w - 52 * c.u, c.h - 44 * c.u), 22 * c.u, -10, pink);
}

void paintPinkHearts(Canvas& c)
{
    fill(c, radial(c.at(0.5, 0.45), 0.75 * c.w, {{0.0, rgb(0xFFF8FA)}, {1.0, rgb(0xFBE6EE)}}));
    Rng rng(2727);
    const QColor pinks[] = {rgb(0xF48FB1), rgb(0xF06292), rgb(0xF8BBD0), rgb(0xEC6FA0)};
    // A staggered grid of hearts, faint in the middle, bolder towards every edge.
    const double step = 44 * c.u;
    int row = 0;
    for (double y = step * 0.4; y < c.h + step; y += step * 0.8, ++row) {
        for (double x = (row % 2) * step / 2; x < c.w + step; x += step) {
            // A floor of 0 lets the middle of the page go to an edge value of 0, which sets the
            // heart's size to 14 units and its alpha to 0.1.
            const double edge = marginStrength(c, x, y, 150 * c.u, 0.0);
            // Size runs from 14 units in the middle to 26 at full edge strength, then varies by
            // 0.85–1.1 at random.
            const double size = (14 + 12 * edge) * c.u * rng.range(0.85, 1.1);
            const double angle = (row % 2 ? -12 : 12) + rng.spread(0, 4);
            // Only hearts with an edge value above 0.75 get the full shaded heart. The rest are
            // flat, with alpha 0.1 + 0.5 × edge: 0.1 at 0 and 0.475 at 0.75.
            if (edge > 0.75)
                drawHeart(c.p, QPointF(x, y), size, angle, pinks[rng.below(4)], 0.15);
            else
                drawFlatHeart(c.p, QPointF(x, y), size, angle,
                              withAlpha(pinks[rng.below(4)], 0.1 + 0.5 * edge));
        }
    }
}

void paintHeartNotes(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(c.w, c.h), {{0.0, rgb(0xFEF8FA)}, {1.0, rgb(0xF7EDF4)}}));
    Rng rng(2929);
    const QColor raspberry = rgb(0xC2185B), plum = rgb(0x7B2A8C), rose = rgb(0xE57BA6);
    // A few faint notes floating up the page.
    for (int i = 0; i < c.count(8); ++i) {
        const QPointF at(rng.range(0.1, 0.9) * c.w, rng.range(0.2, 0.8) * c.h);
        drawNote(c.p, at, rng.range(10, 16) * c.u, withAlpha(rose, 0.1), true, rng.chance(0.5));
    }
    // The staff along the bottom, curving gently.
    const double gap = 11 * c.u;
    const double top = 0.895 * c.h;
    // All five lines share one bend, so they stay evenly spaced, gap apart at every x.
    const std::vector<Harmonic> bend = {{6 * c.u, 900 * c.u, 0.6}};
    for (int line = 0; line < 5; ++line) {
        c.p.setPen(QPen(withAlpha(plum, 0.55), 1.1 * c.u));
        c.p.setBrush(Qt::NoBrush);
        c.p.drawPath(waveLine(0, c.w, top + line * gap, bend));
    }
    // Notes with heart heads along the staff.
    struct N
    {
        double fx;
        // step counts half spaces up from the bottom line: step 2 sits on the second line and step
        // 3 in the space above it.
        int step; // half spaces above the bottom line
        bool flag;
    };
    const N melody[] = {{0.06, 2, false}, {0.13, 4, true}, {0.2, 6, false},  {0.3, 3, true},
                        {0.37, 5, false}, {0.47, 7, true}, {0.55, 4, false}, {0.64, 2, true},
                        {0.71, 6, false}, {0.81, 5, true}, {0.88, 3, false}, {0.95, 7, false}};
    const auto note = [&](double x, const N& n) {
        // The bottom line is at top + 4 × gap, and waveY at the same x keeps each note on the
        // curved staff instead of a straight one.
        const double y = waveY(x, top + 4 * gap, bend) - n.step * gap / 2;
        drawNote(c.p, QPointF(x, y), gap * 1.5, n.flag ? plum : raspberry, true, n.flag);
    };
    for (const N& n : melody)
        note(c.sideX(n.fx), n);
    // The wide picture's halves keep to their sides; the tune goes on between
    // them (fx across the gap).
    if (c.wide()) {
        const N between[] = {{0.12, 5, false}, {0.37, 3, true}, {0.62, 6, false}, {0.87, 2, true}};
        for (const N& n : between)
            note(c.gapX(n.fx), n);
    }
    // Small hearts rising off the ends of the staff.
    for (int i = 0; i < 8; ++i) {
        const bool left = i < 4;
        // The first four hearts go to the left end and the rest to the right. Their heights climb
        // 0.8, 0.66, 0.52 and 0.38 of the height as i % 4 rises.
        const QPointF at(left ? rng.range(0.01, 0.045) * c.w : rng.range(0.955, 0.99) * c.w,
                         c.h * (0.8 - 0.14 * (i % 4)));
        drawHeart(c.p, at, rng.range(10, 18) * c.u, rng.spread(0, 20), i % 2 ? rose : raspberry,
                  0.15);
    }
}

} // namespace bg
