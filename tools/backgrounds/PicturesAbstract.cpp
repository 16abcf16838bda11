// Abstract patterns: Crimson Wave, Lime Wave, Shade Of Rainbow, Harmonic and
// Spring Gems.
#include "tools/backgrounds/Motifs.h"
#include "tools/backgrounds/Pictures.h"

#include <cmath>
#include <numbers>

namespace bg {

namespace {

constexpr double pi = std::numbers::pi;

// A ribbon following a wave: its upper edge the wave, its thickness varying
// along it by its own harmonics.
QPainterPath ribbon(double x0, double x1, double baseline, double thickness,
                    const std::vector<Harmonic>& shape, const std::vector<Harmonic>& swell)
{
    QPainterPath path = waveLine(x0, x1, baseline, shape);
    // Walks back along the lower edge in steps of 3, clamping the last step to x0: with x0 = -4
    // and x1 = 10 the points are 10, 7, 4, 1, -2 and -4.
    for (double x = x1; x > x0 - 3.0; x -= 3.0) {
        const double xx = std::max(x, x0);
        // The lower edge lies below the wave by thickness plus the swell harmonics, so the ribbon
        // thickens and thins along its length.
        path.lineTo(xx, waveY(xx, baseline, shape) + waveY(xx, thickness, swell));
    }
    path.closeSubpath();
    return path;
}

// A tapering crescent swept between two curves that meet at both ends.
QPainterPath swoosh(QPointF from, QPointF to, QPointF bend, double thickness)
{
    const QPointF mid = (from + to) / 2.0;
    const QPointF dir = to - from;
    const double len = std::hypot(dir.x(), dir.y());
    // A unit vector at a quarter turn from the from-to direction.
    const QPointF normal(-dir.y() / len, dir.x() / len);
    QPainterPath path(from);
    path.quadTo(bend, to);
    // The return curve shares both ends, but its control point sits thickness along the normal
    // from bend, so the two curves enclose a crescent tapering to points at from and to; a
    // negative thickness puts the crescent on the other side.
    path.quadTo(bend + normal * thickness + (mid - bend) * 0.0, from);
    return path;
}

} // namespace

void paintCrimsonWave(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(0, c.h),
                   {{0.0, rgb(0xFCF8F1)}, {0.7, rgb(0xFAF3E8)}, {1.0, rgb(0xF4E6D6)}}));
    const QColor crimson = rgb(0xB4163A), burgundy = rgb(0x6A0F27), rose = rgb(0xD8526A);
    // The thin wave at the top.
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(withAlpha(crimson, 0.85), 2.2 * c.u));
    c.p.drawPath(
        waveLine(0, c.w, 14 * c.u, {{5 * c.u, 380 * c.u, 0.8}, {2 * c.u, 150 * c.u, 0.2}}));
    c.p.setPen(QPen(withAlpha(burgundy, 0.5), 1.0 * c.u));
    c.p.drawPath(
        waveLine(0, c.w, 21 * c.u, {{4 * c.u, 380 * c.u, 1.3}, {2 * c.u, 150 * c.u, 0.9}}));
    // A pale blush under the ribbons.
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(linear(QPointF(0, c.h * 0.78), QPointF(0, c.h),
                        {{0.0, withAlpha(rose, 0.0)}, {1.0, withAlpha(rose, 0.18)}}));
    c.p.drawRect(QRectF(0, c.h * 0.78, c.w, c.h * 0.22));
    struct Ribbon
    {
        double baseline, thickness;
        QColor from, to;
        double opacity;
        std::vector<Harmonic> shape, swell;
    };
    // Baselines are fractions of the height, while thickness and harmonics are in units and
    // converted below; later ribbons are drawn over earlier ones.
    const std::vector<Ribbon> ribbons = {
        {0.905, 26, tint(rose, 0.3), rose, 0.55, {{16, 700, 0.3}, {6, 260, 1.2}}, {{8, 500, 2.0}}},
        {0.915,
         40,
         crimson,
         shade(crimson, 0.2),
         0.9,
         {{20, 800, 1.4}, {7, 300, 0.2}},
         {{12, 600, 0.5}}},
        {0.94, 34, burgundy, crimson, 0.85, {{14, 650, 2.6}, {5, 240, 2.0}}, {{10, 420, 1.1}}},
        {0.965,
         60,
         shade(burgundy, 0.1),
         burgundy,
         1.0,
         {{10, 900, 0.9}, {4, 200, 0.4}},
         {{6, 380, 0.2}}},
    };
    for (const Ribbon& r : ribbons) {
        std::vector<Harmonic> shape = r.shape, swell = r.swell;
        // Only amplitude and wavelength scale with the unit and phases stay as given, so each wave
        // keeps its shape at every size.
        for (auto* list : {&shape, &swell})
            for (Harmonic& h : *list)
                h.amplitude *= c.u, h.wavelength *= c.u;
        const QPainterPath path =
            ribbon(-4, c.w + 4, r.baseline * c.h, r.thickness * c.u, shape, swell);
        dropShadow(c.p, path, QPointF(0, 4 * c.u), 7 * c.u, withAlpha(burgundy, 0.3 * r.opacity));
        c.p.setPen(Qt::NoPen);
        // The colours go from, to, from across the width, so both picture edges match and the
        // middle is deepest.
        c.p.setBrush(linear(QPointF(0, 0), QPointF(c.w, 0),
                            {{0.0, withAlpha(r.from, r.opacity)},
                             {0.5, withAlpha(r.to, r.opacity)},
                             {1.0, withAlpha(r.from, r.opacity)}}));
        c.p.drawPath(path);
        // A sheen along the upper edge.
        c.p.setBrush(Qt::NoBrush);
        c.p.setPen(QPen(withAlpha(Qt::white, 0.45 * r.opacity), 1.4 * c.u));
        // The sheen follows the ribbon's own shape, 1.5 units below its upper edge.
        c.p.drawPath(waveLine(-4, c.w + 4, r.baseline * c.h + 1.5 * c.u, shape));
    }
}

void paintLimeWave(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(c.w, c.h), {{0.0, rgb(0xFBFCEF)}, {1.0, rgb(0xF5F8E2)}}));
    const QColor lime = rgb(0x9BCB2E), light = rgb(0xC9E46A), deep = rgb(0x5E9A1E);
    // Flowing waves along the bottom, rising towards the right.
    const auto rising = [&](double x) {
        // Squared below, this lifts the waves gently at the left and steeply at the right: at x =
        // w/2 the lift is a quarter of the full 46 units.
        return x / c.w;
    };
    // Each band sits 5% of the height above the last and is drawn over it; translucent fills let
    // the lower bands show through.
    for (int i = 0; i < 3; ++i) {
        QPainterPath band(QPointF(-5, c.h));
        for (double x = -5; x <= c.w + 5; x += 4) {
            const double y = c.h * (0.965 - 0.05 * i) - 46 * c.u * rising(x) * rising(x) +
                             9 * c.u * std::sin(x / (170 * c.u) + i * 1.7);
            band.lineTo(x, y);
        }
        band.lineTo(c.w + 5, c.h + 5);
        band.closeSubpath();
        const QColor col = i == 0 ? deep : (i == 1 ? lime : light);
        // The shadow is moved 2 units up, so it shows above the band's top edge.
        dropShadow(c.p, band, QPointF(0, -2 * c.u), 6 * c.u, withAlpha(deep, 0.18));
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(linear(QPointF(0, 0), QPointF(c.w, 0),
                            {{0.0, withAlpha(col, 0.55)}, {1.0, withAlpha(col, 0.85)}}));
        c.p.save();
        c.p.setOpacity(1.0);
        c.p.drawPath(band);
        c.p.restore();
    }
    // Fine silk lines drifting over the waves.
    c.p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 14; ++i) {
        QPainterPath line;
        for (double x = -5; x <= c.w + 5; x += 4) {
            // Each line sits a little higher, lifts more at the right and carries a larger,
            // shifted ripple, so the 14 lines spread apart.
            const double y = c.h * (0.975 - 0.004 * i) -
                             (52 + 2.2 * i) * c.u * rising(x) * rising(x) +
                             (7 + i * 0.6) * c.u * std::sin(x / (150 * c.u) + i * 0.22);
            // The first sample, at x = -5, starts the path.
            if (x < -4)
                line.moveTo(x, y);
            else
                line.lineTo(x, y);
        }
        c.p.setPen(QPen(withAlpha(i % 3 == 0 ? Qt::white : tint(lime, 0.3), 0.55), 1.1 * c.u));
        c.p.drawPath(line);
    }
    // Swooshes sweeping round the top right corner.
    const double s = c.u;
    struct Sweep
    {
        QPointF from, to, bend;
        double thickness;
        QColor colour;
    };
    // rightX keeps each sweep's distance from the right edge on the wide picture; each sweep runs
    // from the top edge to the right edge.
    const Sweep sweeps[] = {
        {{c.rightX(0.66), -2},
         {c.w + 2, 170 * s},
         {c.rightX(0.93), 26 * s},
         -30 * s,
         withAlpha(lime, 0.8)},
        {{c.rightX(0.78), -2},
         {c.w + 2, 110 * s},
         {c.rightX(0.95), 16 * s},
         -20 * s,
         withAlpha(deep, 0.75)},
        {{c.rightX(0.56), -2},
         {c.w + 2, 240 * s},
         {c.rightX(0.91), 36 * s},
         -16 * s,
         withAlpha(light, 0.7)},
    };
    for (const Sweep& sw : sweeps) {
        const QPainterPath path = swoosh(sw.from, sw.to, sw.bend, sw.thickness);
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(sw.colour);
        c.p.drawPath(path);
    }
    for (int i = 0; i < 8; ++i) {
        // The starts move right and the ends move up as i grows, so the eight curves fan out.
        QPainterPath line(QPointF(c.rightX(0.5 + 0.025 * i), -2));
        line.quadTo(QPointF(c.rightX(0.9 + 0.006 * i), (40 + 3 * i) * s),
                    QPointF(c.w + 2, (270 - 18 * i) * s));
        c.p.setBrush(Qt::NoBrush);
        c.p.setPen(QPen(withAlpha(deep, 0.35), 0.9 * s));
        c.p.drawPath(line);
    }
}

void paintShadeOfRainbow(Canvas& c)
{
    fill(c, QColor(rgb(0xFFFFFF)));
    const QColor spectrum[] = {rgb(0xE53935), rgb(0xFB8C00), rgb(0xFDD835), rgb(0x43A047),
                               rgb(0x1E88E5), rgb(0x3949AB), rgb(0x8E24AA)};
    // The seven stripes together span 4.2% of the 4:3 design's width, so they do not widen on the
    // widescreen rendition.
    const double stripe = 0.042 * c.designWidth / 7;
    const double bend = 120 * c.u; // radius where the stripes turn the corner
    // The stripes run up the left edge and along the bottom, turning the corner
    // in concentric quarter circles.
    const auto stripes = [&](QPainter& p, double widen, double alpha) {
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 7; ++i) {
            // Stripe i is centred (i + 0.5) stripes in from the left and bottom edges, and its
            // radius shrinks by the same amount, so all the arcs share one centre.
            const double inset = (i + 0.5) * stripe;
            const double r = bend - inset;
            QPainterPath path(QPointF(inset, -10));
            path.lineTo(QPointF(inset, c.h - bend));
            // Starting at 180 degrees and sweeping 90, the arc runs from (inset, h - bend) to
            // (bend, h - inset), exactly where the bottom run begins, because inset + r equals
            // bend.
            path.arcTo(QRectF(inset, c.h - bend - r, 2 * r, 2 * r), 180, 90);
            path.lineTo(QPointF(c.w + 10, c.h - inset));
            // spectrum[6 - i] puts the array's last colour against the page edge and its first
            // innermost.
            p.setPen(QPen(withAlpha(spectrum[6 - i], alpha), stripe * widen, Qt::SolidLine,
                          Qt::FlatCap));
            p.drawPath(path);
        }
    };
    // Inside the stripes, the same spectrum again in wide pastel bands,
    // fading as it reaches into the page.
    layer(c.p, 10 * c.u, [&](QPainter& p) {
        const double echo = 10 * c.u;
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 7; ++i) {
            // The pastel bands start where the seven stripes end, each 10 units wide, and their
            // opacity falls from 0.2 with each step inward.
            const double inset = 7 * stripe + (i + 0.5) * echo;
            const double r = bend - inset;
            QPainterPath path(QPointF(inset, -10));
            path.lineTo(QPointF(inset, c.h - bend));
            path.arcTo(QRectF(inset, c.h - bend - r, 2 * r, 2 * r), 180, 90);
            path.lineTo(QPointF(c.w + 10, c.h - inset));
            p.setPen(QPen(withAlpha(spectrum[6 - i], 0.2 * (1.0 - i / 7.5)), echo, Qt::SolidLine,
                          Qt::FlatCap));
            p.drawPath(path);
        }
    });
    // Widening the stripes by 2% makes neighbours overlap slightly, and the small blur softens the
    // seams.
    layer(c.p, 0.6 * c.u, [&](QPainter& p) { stripes(p, 1.02, 1.0); });
    // Hairlines of white between the stripes.
    c.p.setBrush(Qt::NoBrush);
    for (int i = 1; i < 7; ++i) {
        // Whole multiples of the stripe width fall on the borders between neighbouring stripes,
        // hence i runs from 1 to 6.
        const double inset = i * stripe;
        const double r = bend - inset;
        QPainterPath path(QPointF(inset, -10));
        path.lineTo(QPointF(inset, c.h - bend));
        path.arcTo(QRectF(inset, c.h - bend - r, 2 * r, 2 * r), 180, 90);
        path.lineTo(QPointF(c.w + 10, c.h - inset));
        c.p.setPen(QPen(withAlpha(Qt::white, 0.5), 0.8 * c.u));
        c.p.drawPath(path);
    }
}

void paintHarmonic(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(0, c.h),
                   {{0.0, rgb(0xFAF8FD)}, {0.8, rgb(0xF3EFF9)}, {1.0, rgb(0xE9E3F4)}}));
    const QColor purple = rgb(0x6C3FA8), teal = rgb(0x169C97);
    // Faint staff lines across the page.
    for (int staff = 0; staff < 3; ++staff) {
        const double top = c.h * (0.2 + 0.22 * staff);
        for (int line = 0; line < 5; ++line) {
            c.p.setPen(QPen(withAlpha(rgb(0x9C8FC0), 0.22), 1.0 * c.u));
            c.p.drawLine(QPointF(0, top + line * 11 * c.u), QPointF(c.w, top + line * 11 * c.u));
        }
    }
    // Standing waves between the two edges: the fundamental and its overtones.
    const double mid = 0.935 * c.h;
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(radial(QPointF(c.w / 2, mid), c.w * 0.55,
                        {{0.0, withAlpha(purple, 0.2)}, {1.0, withAlpha(teal, 0.08)}}));
    // sin(pi x / w) is 0 at both edges and 1 in the middle, so this is a lens 80 units tall at its
    // widest; the upper edge runs to the right and the lower edge back to close it.
    QPainterPath envelope(QPointF(0, mid));
    for (double x = 0; x <= c.w; x += 4)
        envelope.lineTo(x, mid - 40 * c.u * std::sin(pi * x / c.w));
    for (double x = c.w; x >= 0; x -= 4)
        envelope.lineTo(x, mid + 40 * c.u * std::sin(pi * x / c.w));
    c.p.drawPath(envelope);
    c.p.setBrush(Qt::NoBrush);
    for (int n = 1; n <= 7; ++n) {
        // Overtones shrink less than in proportion to n: n = 2 gives about 27 units against 40 for
        // the fundamental.
        const double amplitude = 40 * c.u / std::pow(n, 0.55);
        const QColor col = mix(purple, teal, (n - 1) / 6.0);
        for (double sign : {1.0, -1.0}) {
            QPainterPath wave(QPointF(0, mid));
            // sin(n pi x / w) is 0 at x = 0 and x = w for every n, so all the waves meet at both
            // edges, with n - 1 further nodes between them.
            for (double x = 0; x <= c.w; x += 3)
                wave.lineTo(x, mid - sign * amplitude * std::sin(n * pi * x / c.w));
            // Each wave's upper half is stronger than its mirror, and the fundamental is drawn
            // thicker.
            c.p.setPen(QPen(withAlpha(col, sign > 0 ? 0.95 : 0.5), (n == 1 ? 4.0 : 2.2) * c.u,
                            Qt::SolidLine, Qt::RoundCap));
            c.p.drawPath(wave);
        }
    }
    c.p.setPen(QPen(withAlpha(purple, 0.35), 1.0 * c.u));
    c.p.drawLine(QPointF(0, mid), QPointF(c.w, mid));
}

void paintSpringGems(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(c.w, c.h),
                   {{0.0, rgb(0xFDFCF4)}, {0.5, rgb(0xF6FBF6)}, {1.0, rgb(0xFBF2F6)}}));
    const QColor mint = rgb(0x52C79A), pink = rgb(0xEE7AAE), yellow = rgb(0xF2C94C),
                 aqua = rgb(0x6CC5D9);
    // A faint diamond lattice, the light through a cut stone.
    c.p.setPen(QPen(withAlpha(rgb(0xC7DCCF), 0.35), 1.0 * c.u));
    // The line pairs run at 45 degrees both ways; sweeping d from -h to w + h covers every line
    // that crosses the canvas.
    for (double d = -c.h; d < c.w + c.h; d += 46 * c.u) {
        c.p.drawLine(QPointF(d, 0), QPointF(d + c.h, c.h));
        c.p.drawLine(QPointF(d, 0), QPointF(d - c.h, c.h));
    }
    // A white wash fading outward from near the centre hides the lattice behind the text and
    // leaves it visible towards the edges.
    c.p.fillRect(c.rect(),
                 radial(c.at(0.5, 0.45), c.w * 0.6,
                        {{0.0, withAlpha(Qt::white, 0.85)}, {1.0, withAlpha(Qt::white, 0.0)}}));
    // Soft coloured light under the gems.
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(linear(QPointF(0, c.h * 0.82), QPointF(0, c.h),
                        {{0.0, withAlpha(mint, 0.0)}, {1.0, withAlpha(mint, 0.2)}}));
    c.p.drawRect(QRectF(0, c.h * 0.82, c.w, c.h * 0.18));
    struct Gem
    {
        double fx, fy, size, angle;
        QColor colour;
    };
    const Gem gems[] = {
        {0.05, 0.93, 62, -12, mint},   {0.13, 0.955, 38, 8, yellow},  {0.2, 0.93, 50, -4, pink},
        {0.3, 0.96, 30, 14, aqua},     {0.39, 0.935, 56, 6, yellow},  {0.48, 0.965, 34, -10, mint},
        {0.57, 0.935, 46, -6, pink},   {0.66, 0.962, 30, 12, yellow}, {0.74, 0.93, 58, 4, mint},
        {0.83, 0.96, 36, -14, pink},   {0.925, 0.925, 66, 10, aqua},  {0.975, 0.78, 30, -18, pink},
        {0.025, 0.74, 28, 16, yellow}, {0.975, 0.06, 24, 20, mint},   {0.025, 0.05, 22, -20, pink},
    };
    for (const Gem& g : gems)
        drawGem(c.p, c.side(g.fx, g.fy), g.size * 1.3 * c.u, g.angle, g.colour);
    // The wide picture's halves keep to their sides; more gems fill the row
    // between them (fx across the gap).
    if (c.wide()) {
        // Here fx runs across the middle gap through gapX, not across the page.
        const Gem between[] = {{0.2, 0.93, 52, 8, aqua},
                               {0.45, 0.962, 32, -10, pink},
                               {0.7, 0.935, 48, 6, yellow},
                               {0.95, 0.96, 30, 12, aqua}};
        for (const Gem& g : between)
            drawGem(c.p, QPointF(c.gapX(g.fx), g.fy * c.h), g.size * 1.3 * c.u, g.angle, g.colour);
    }
    // The fixed seed puts the sparkles in the same places on every render.
    Rng rng(2828);
    // count keeps the density of the twelve sparkles as the width grows; they fall in the bottom
    // 14% of the height.
    for (int i = 0; i < c.count(12); ++i) {
        const QPointF at(rng.uniform() * c.w, rng.range(0.86, 1.0) * c.h);
        drawSparkle(c.p, at, rng.range(3, 7) * c.u, withAlpha(Qt::white, 0.9));
    }
}

} // namespace bg
