// Sky, sea and space: Azure Burst, Blue Sky, Blue Kite, Blue Tide, Astronomic,
// Seabreeze, Skydive, Blue Stars and Sea Sky.
#include "tools/backgrounds/Motifs.h"
#include "tools/backgrounds/Pictures.h"

#include <cmath>
#include <numbers>

namespace bg {

namespace {

constexpr double pi = std::numbers::pi;

// A sphere lit from the upper left, with a soft terminator.
void drawPlanet(QPainter& p, QPointF centre, double r, const QColor& colour, const QColor& band)
{
    // The disc path is built once and used three times: filled with the lit gradient, set as the
    // clip for the cloud bands, and filled again with the shadow. Nothing drawn here can therefore
    // spill past the sphere's outline.
    QPainterPath disc;
    disc.addEllipse(centre, r, r);
    p.save();
    p.setPen(Qt::NoPen);
    // The gradient's focal point sits 0.4 r left of and 0.45 r above the centre, which places the
    // highlight. The colour runs from tinted at the focus, to the base colour at 55% of the
    // radius, to shaded at the rim.
    p.setBrush(radial(centre, r, centre - QPointF(r * 0.4, r * 0.45),
                      {{0.0, tint(colour, 0.45)}, {0.55, colour}, {1.0, shade(colour, 0.45)}}));
    p.drawPath(disc);
    // The clip stays in force until restore, so the band ellipses (1.3 r wide) and the shadow both
    // stay inside the disc.
    p.setClipPath(disc);
    // Cloud bands across the surface.
    p.setBrush(withAlpha(band, 0.16));
    // Five bands sit at offsets -0.68 r, -0.34 r, 0, 0.34 r and 0.68 r. Their half-heights shrink
    // away from the middle: 0.126 r for i = 0, 0.084 r for |i| = 1 and 0.042 r for |i| = 2.
    for (int i = -2; i <= 2; ++i) {
        const double y = centre.y() + i * r * 0.34;
        p.drawEllipse(QPointF(centre.x(), y), r * 1.3, r * 0.07 * (3 - std::abs(i)) * 0.6);
    }
    // The darkening gradient is centred down and to the right of the disc and reaches 1.2 r, so it
    // covers the far side and fades out towards the upper left, opposite the highlight.
    p.setBrush(radial(centre + QPointF(r * 0.55, r * 0.5), r * 1.2,
                      {{0.0, withAlpha(Qt::black, 0.28)},
                       {0.6, withAlpha(Qt::black, 0.1)},
                       {1.0, withAlpha(Qt::black, 0.0)}}));
    p.drawPath(disc);
    // Restoring drops the clip, pen and brush, so callers can draw rings or shadows straight
    // afterwards without resetting the painter.
    p.restore();
}

// Draws one half of a tilted ring made of three concentric ellipses. Each planet calls it twice,
// with front false before the planet and front true after it, so the ring seems to pass behind the
// sphere and then across it.
void drawRing(QPainter& p, QPointF centre, double rx, double ry, double angle, const QColor& colour,
              bool front)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    // Only the half nearer the viewer (front) or the far half.
    p.setClipRect(QRectF(-rx * 1.2, front ? 0 : -ry * 1.5, rx * 2.4, ry * 1.5));
    p.setBrush(Qt::NoBrush);
    // The ellipses grow 9% each (k = 1.0, 1.09, 1.18). The middle one is tinted and stroked
    // thinner (0.09 ry against 0.16 ry), so it reads as a line between two broader bands. The back
    // half uses alpha 0.6 and the front 0.9.
    for (int i = 0; i < 3; ++i) {
        const double k = 1.0 + 0.09 * i;
        p.setPen(QPen(withAlpha(i == 1 ? tint(colour, 0.4) : colour, front ? 0.9 : 0.6),
                      ry * (i == 1 ? 0.09 : 0.16)));
        p.drawEllipse(QPointF(0, 0), rx * k, ry * k);
    }
    p.restore();
}

// Draws a hull with a main sail and a jib, positioned from the waterline point. Every x offset is
// multiplied by s, so facingLeft mirrors the whole boat about the vertical line through that
// point.
void drawSailboat(QPainter& p, QPointF waterline, double size, const QColor& sail,
                  const QColor& hull, bool facingLeft)
{
    // s is -1 when facing left. The bow end at +0.6 size then moves to -0.6 size, and the main
    // sail, which lies on the -s side of the mast, moves to the right.
    const double s = facingLeft ? -1.0 : 1.0;
    p.save();
    p.setPen(Qt::NoPen);
    QPainterPath hullPath(waterline + QPointF(-0.55 * size * s, -0.12 * size));
    hullPath.lineTo(waterline + QPointF(0.6 * size * s, -0.12 * size));
    hullPath.quadTo(waterline + QPointF(0.45 * size * s, 0.05 * size),
                    waterline + QPointF(0.3 * size * s, 0.05 * size));
    hullPath.lineTo(waterline + QPointF(-0.4 * size * s, 0.05 * size));
    hullPath.closeSubpath();
    p.setBrush(hull);
    p.drawPath(hullPath);
    // Main sail and jib, shaded so the cloth looks filled by the wind.
    const QPointF mast = waterline + QPointF(0.02 * size * s, -0.14 * size);
    QPainterPath main(mast + QPointF(0, -1.05 * size));
    main.quadTo(mast + QPointF(-0.25 * size * s, -0.5 * size),
                mast + QPointF(-0.5 * size * s, -0.03 * size));
    main.lineTo(mast);
    main.closeSubpath();
    // The main sail's gradient runs from its outer corner to the mast, light to dark. The jib's
    // runs from the mast outwards, dark to light, so the two sails are shaded in opposite
    // directions.
    p.setBrush(linear(mast + QPointF(-0.5 * size * s, 0), mast,
                      {{0.0, tint(sail, 0.2)}, {1.0, shade(sail, 0.12)}}));
    p.drawPath(main);
    QPainterPath jib(mast + QPointF(0.04 * size * s, -0.92 * size));
    jib.quadTo(mast + QPointF(0.3 * size * s, -0.4 * size),
               mast + QPointF(0.5 * size * s, -0.02 * size));
    jib.lineTo(mast + QPointF(0.04 * size * s, -0.02 * size));
    jib.closeSubpath();
    p.setBrush(linear(mast, mast + QPointF(0.5 * size * s, 0),
                      {{0.0, shade(sail, 0.18)}, {1.0, tint(sail, 0.1)}}));
    p.drawPath(jib);
    // The mast is stroked last so it lies over both sails. It is 1.08 size tall, a little above
    // the main sail's head at 1.05.
    p.setPen(QPen(shade(hull, 0.2), size * 0.025));
    p.drawLine(mast, mast + QPointF(0, -1.08 * size));
    p.restore();
}

void drawGull(QPainter& p, QPointF centre, double span, const QColor& colour)
{
    p.save();
    p.setPen(QPen(colour, span * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path(centre + QPointF(-span / 2, -span * 0.05));
    path.quadTo(centre + QPointF(-span * 0.25, -span * 0.28), centre);
    path.quadTo(centre + QPointF(span * 0.25, -span * 0.28),
                centre + QPointF(span / 2, -span * 0.05));
    p.drawPath(path);
    p.restore();
}

// Translates to top and rotates by angle degrees, so all coordinates below are local and the
// canopy spans x from -w/2 to w/2. The opacity applies to every part drawn, including the lines
// and the payload.
void drawParachute(QPainter& p, QPointF top, double width, double angle, const QColor& a,
                   const QColor& b, double opacity)
{
    p.save();
    p.setOpacity(opacity);
    p.translate(top);
    p.rotate(angle);
    const double w = width, hgt = width * 0.42;
    const int panels = 7;
    // The outline starts at the left hem and arcs over to the right hem with one cubic. It then
    // runs back from right to left along the hem, one scallop per panel, so the closed path ends
    // where it began.
    QPainterPath canopy(QPointF(-w / 2, hgt));
    canopy.cubicTo(QPointF(-w / 2, -hgt * 0.15), QPointF(w / 2, -hgt * 0.15), QPointF(w / 2, hgt));
    // Scalloped hem.
    for (int i = panels; i > 0; --i) {
        // For panel i, x0 is its right hem point and x1 its left one. With 7 panels and w = 84,
        // each scallop spans 12 units and dips to 0.78 hgt between hem points at hgt.
        const double x0 = -w / 2 + w * i / panels, x1 = -w / 2 + w * (i - 1) / panels;
        canopy.quadTo(QPointF((x0 + x1) / 2, hgt * 0.78), QPointF(x1, hgt));
    }
    canopy.closeSubpath();
    // The payload hangs 0.95 w below the hem. Eight lines, one from each hem point between -w/2
    // and w/2, converge on it.
    const QPointF load(0, hgt + w * 0.95);
    p.setPen(QPen(withAlpha(shade(a, 0.5), 0.7), w * 0.012));
    for (int i = 0; i <= panels; ++i)
        p.drawLine(QPointF(-w / 2 + w * i / panels, hgt), load);
    p.setPen(Qt::NoPen);
    p.setBrush(shade(a, 0.45));
    p.drawRoundedRect(QRectF(-w * 0.07, load.y(), w * 0.14, w * 0.12), w * 0.02, w * 0.02);
    // From here on the canopy clips all drawing, so the gores, the glow and the hem shadow can be
    // oversized shapes without leaving the canopy. The clip is dropped at restore.
    p.setClipPath(canopy);
    for (int i = 0; i < panels; ++i) {
        const double x0 = -w / 2 + w * i / panels;
        // Even panels take colour a and odd ones take b. With 7 panels, both outer panels are
        // colour a.
        const QColor c = (i % 2 == 0) ? a : b;
        p.setBrush(linear(QPointF(x0, 0), QPointF(x0 + w / panels, 0),
                          {{0.0, tint(c, 0.15)}, {1.0, shade(c, 0.1)}}));
        // Each gore is a trapezoid. Its top edge, at -hgt, is its hem span scaled by 0.3 toward
        // the centre line, so the seams converge upward like the panels of a dome.
        QPainterPath gore(QPointF(x0 * 0.3, -hgt));
        gore.lineTo(QPointF((x0 + w / panels) * 0.3, -hgt));
        gore.lineTo(QPointF(x0 + w / panels, hgt));
        gore.lineTo(QPointF(x0, hgt));
        gore.closeSubpath();
        p.drawPath(gore);
    }
    // A white glow left of centre and a dark band from 0.72 hgt downward are both drawn as
    // rectangles larger than the canopy; the clip trims them to its shape.
    p.setBrush(radial(QPointF(-w * 0.2, 0), w * 0.6,
                      {{0.0, withAlpha(Qt::white, 0.35)}, {1.0, withAlpha(Qt::white, 0.0)}}));
    p.drawRect(QRectF(-w, -hgt, 2 * w, 2 * hgt));
    p.setBrush(withAlpha(Qt::black, 0.12));
    p.drawRect(QRectF(-w, hgt * 0.72, 2 * w, hgt));
    p.restore();
}

} // namespace

void paintAzureBurst(Canvas& c)
{
    fill(c, linear(QPointF(0, c.h), QPointF(c.w, 0),
                   {{0.0, rgb(0xD6ECFB)}, {0.45, rgb(0xF2F9FE)}, {1.0, rgb(0xFBFDFF)}}));
    // The origin sits just left of the left edge and 4% of the height below the bottom, so only
    // the fanned rays show. A reach of 1.1 times the diagonal carries every ray past the opposite
    // corner.
    const QPointF origin(c.leftX(-0.03), 1.04 * c.h);
    const double reach = std::hypot(c.w, c.h) * 1.1;
    // The seed is fixed, so repeated runs give identical pictures. Adding, removing or reordering
    // any rng call shifts every value drawn after it, including the glints drawn after the layer.
    Rng rng(101);
    layer(
        c.p, 1.2 * c.u,
        [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            // a is each wedge's start angle in degrees, with negative values pointing up on
            // screen; arcTo receives -a counter-clockwise. a = -94 starts the fan just left of
            // straight up, and the loop stops once a reaches 4, just below horizontal on the
            // right.
            double a = -94.0;
            int i = 0;
            while (a < 4.0) {
                const double width = rng.range(2.5, 7.0);
                // Rays i = 1, 4, 7 and so on take the second colour; all the others take the
                // first.
                const QColor colour = (i % 3 == 1) ? rgb(0x22C3DD) : rgb(0x1E7FD8);
                p.setBrush(radial(origin, reach,
                                  {{0.0, withAlpha(colour, 0.95)},
                                   {0.18, withAlpha(colour, 0.6)},
                                   {0.5, withAlpha(colour, 0.16)},
                                   {1.0, withAlpha(colour, 0.02)}}));
                QPainterPath ray(origin);
                // A negative sweep turns clockwise on screen, so each wedge opens rightward from
                // its start. a then advances by the width plus a gap of 2 to 6 degrees, so wedges
                // never overlap.
                ray.arcTo(QRectF(origin.x() - reach, origin.y() - reach, 2 * reach, 2 * reach), -a,
                          -width);
                ray.closeSubpath();
                p.drawPath(ray);
                a += width + rng.range(2.0, 6.0);
                ++i;
            }
        },
        marginFade(c, 110 * c.u, 0.3));
    // The bright heart of the burst and a few drifting glints.
    c.p.setPen(Qt::NoPen);
    // The core glow is a 170-unit disc around the off-canvas origin, so only its upper-right part
    // shows in the corner.
    c.p.setBrush(radial(origin, 170 * c.u,
                        {{0.0, withAlpha(Qt::white, 0.95)},
                         {0.35, withAlpha(rgb(0xBFEFFF), 0.6)},
                         {1.0, withAlpha(rgb(0xBFEFFF), 0.0)}}));
    c.p.drawEllipse(origin, 170 * c.u, 170 * c.u);
    // Glints fall between -88 and -2 degrees, which, with y pointing down, puts them above and to
    // the right of the origin. They lie 0.25 to 1.0 canvas widths out, and their alpha is scaled
    // by marginStrength at their position.
    for (int i = 0; i < c.count(14); ++i) {
        const double a = rng.range(-88, -2) * pi / 180.0;
        const double d = rng.range(0.25, 1.0) * c.w;
        const QPointF at = origin + QPointF(std::cos(a) * d, std::sin(a) * d);
        const double r = rng.range(4, 16) * c.u;
        c.p.setBrush(withAlpha(Qt::white, 0.35 * marginStrength(c, at.x(), at.y(), 80, 0.6)));
        c.p.drawEllipse(at, r, r);
    }
}

void paintBlueSky(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(0, c.h),
                   {{0.0, rgb(0x6FB1E8)},
                    {0.35, rgb(0xA9D2F3)},
                    {0.75, rgb(0xDDEEFB)},
                    {1.0, rgb(0xCFE6F8)}}));
    // Sun glow in the upper right.
    c.p.setPen(Qt::NoPen);
    // The glow is centred just above the top edge near the right corner and filled over the whole
    // canvas rect. Beyond its radius of half the width the gradient is transparent and leaves the
    // sky unchanged.
    c.p.setBrush(radial(c.at(0.92, -0.05), 0.5 * c.w,
                        {{0.0, withAlpha(Qt::white, 0.7)},
                         {0.4, withAlpha(Qt::white, 0.3)},
                         {1.0, withAlpha(Qt::white, 0.0)}}));
    c.p.drawRect(c.rect());
    Rng rng(202);
    // Clouds hanging from the top edge.
    struct Hanging
    {
        double fx, fy, width;
    };
    // Each entry gives fx (passed to bandX), fy (how far below the top the cloud's base sits, as a
    // fraction of the height) and a width in units.
    for (const Hanging& h : {Hanging{0.04, 0.1, 230}, Hanging{0.24, 0.05, 130},
                             Hanging{0.7, 0.045, 120}, Hanging{0.93, 0.09, 210}}) {
        // Drawn upside down, so their puffs hang below the top edge.
        c.p.save();
        c.p.translate(c.bandX(h.fx), 0);
        // The flip mirrors y about the top edge, so (0.02 - fy) h in the flipped frame lands at
        // (fy - 0.02) h on screen. For example, fy = 0.1 puts the base 0.08 of the height down,
        // with the puffs pointing downward.
        c.p.scale(1, -1);
        drawCloud(c.p, QPointF(0, (0.02 - h.fy) * c.h), h.width * c.u, rng, rgb(0xE2EEF8), 0.95);
        c.p.restore();
    }
    // A bank of clouds along the lower edge, as close together on the wide picture.
    std::vector<double> bank = {-0.04, 0.14, 0.33, 0.52, 0.71, 0.9, 1.06};
    // On the wide picture the fixed fractions are replaced by c.count(7) evenly spaced positions
    // from leftX(-0.04) to rightX(1.06). They are divided back by c.w because the drawing loop
    // multiplies by c.w.
    if (c.wide()) {
        const int clouds = c.count(int(bank.size()));
        const double first = c.leftX(bank.front()), last = c.rightX(bank.back());
        bank.clear();
        for (int i = 0; i < clouds; ++i)
            bank.push_back((first + (last - first) * i / (clouds - 1)) / c.w);
    }
    // Cloud centres sit between the bottom edge and 3% of the height below it, so only their tops
    // rise into the picture.
    for (double fx : bank)
        drawCloud(c.p, QPointF(fx * c.w, c.h * rng.range(1.0, 1.03)), rng.range(190, 280) * c.u,
                  rng, rgb(0x9DBCDA));
}

void paintBlueKite(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(c.w * 0.3, c.h),
                   {{0.0, rgb(0xE4EFFA)}, {1.0, rgb(0xF6FAFE)}}));
    Rng rng(404);
    // Faint wind lines sweeping up to the right, in loose bundles; on the wide
    // picture more of them, as long, over the whole width.
    c.p.setBrush(Qt::NoBrush);
    // beyond is how far the canvas exceeds the design width, as a fraction of it: 0 on the 4:3
    // rendition and 1/3 for width 1280 with design width 960. In that case bundle starts range
    // from -0.3 to about 0.63 design widths.
    const double span = c.designWidth, beyond = (c.w - span) / span;
    for (int bundle = 0; bundle < c.count(5); ++bundle) {
        const double y = rng.range(0.15, 0.95) * c.h;
        const double x0 = rng.range(-0.3, 0.3 + beyond) * span;
        const double len = rng.range(0.5, 0.8) * span;
        const double rise = rng.range(40, 90) * c.u;
        // Each of the three strokes in a bundle is 9 units lower than the last, starts 30 units
        // further right and ends 40 units shorter. Their alphas are 0.32, 0.25 and 0.18, and their
        // widths 1.8, 1.4 and 1.0 units.
        for (int k = 0; k < 3; ++k) {
            const double dy = k * 9 * c.u;
            QPainterPath line(QPointF(x0 + k * 30 * c.u, y + dy));
            line.cubicTo(QPointF(x0 + len * 0.35, y + dy + 30 * c.u),
                         QPointF(x0 + len * 0.65, y + dy - rise * 0.4),
                         QPointF(x0 + len - k * 40 * c.u, y + dy - rise));
            c.p.setPen(QPen(withAlpha(rgb(0x8DB3DE), 0.32 - 0.07 * k), (1.8 - 0.4 * k) * c.u,
                            Qt::SolidLine, Qt::RoundCap));
            c.p.drawPath(line);
        }
    }
    // The kite in the top right corner, its tail curling down the right edge.
    const QPointF kite(c.w - 38 * c.u, 36 * c.u);
    const double kh = 84 * c.u, kw = 56 * c.u;
    // The transform turns the kite 16 degrees clockwise about its centre. The crossing point is
    // 0.3 kh below the top and 0.7 kh above the bottom, so the spars cross high.
    QTransform t;
    t.translate(kite.x(), kite.y());
    t.rotate(16);
    const QPointF top = t.map(QPointF(0, -kh * 0.3)), right = t.map(QPointF(kw / 2, 0)),
                  bottom = t.map(QPointF(0, kh * 0.7)), left = t.map(QPointF(-kw / 2, 0)),
                  centre = t.map(QPointF(0, 0));
    // The tail starts at the bottom corner and its offsets are in units, carrying it about 330
    // units down.
    QPainterPath tail(bottom);
    tail.cubicTo(bottom + QPointF(30, 50) * c.u, bottom + QPointF(-10, 100) * c.u,
                 bottom + QPointF(22, 160) * c.u);
    tail.cubicTo(bottom + QPointF(50, 220) * c.u, bottom + QPointF(0, 270) * c.u,
                 bottom + QPointF(30, 330) * c.u);
    QPainterPath diamond(top);
    for (const QPointF& q : {right, bottom, left})
        diamond.lineTo(q);
    diamond.closeSubpath();
    // The shadow is drawn first, then the tail and bows, then the panels, so the kite body covers
    // the upper end of the tail.
    dropShadow(c.p, diamond, QPointF(10, 16) * c.u, 8 * c.u, withAlpha(rgb(0x0B2A5C), 0.22));
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(withAlpha(rgb(0x1A3E7A), 0.75), 1.6 * c.u));
    c.p.drawPath(tail);
    // Bows along the tail.
    for (double f : {0.15, 0.32, 0.5, 0.68, 0.86}) {
        // angleAtPercent measures counter-clockwise while rotate turns clockwise, hence the
        // negation. The extra 90 degrees sets each bow across the tail rather than along it.
        const QPointF b = tail.pointAtPercent(f);
        c.p.save();
        c.p.translate(b);
        c.p.rotate(-tail.angleAtPercent(f) + 90);
        c.p.setPen(Qt::NoPen);
        // int(f * 10) gives 1, 3, 5, 6 and 8 for the five positions, so the first three bows are
        // dark and the last two bright.
        const QColor bowColour = (int(f * 10) % 2 == 0) ? rgb(0x2F7BE0) : rgb(0x10398A);
        // Each bow is two mirrored wedges with curved outer edges; the sx = -1 half is shaded.
        for (double sx : {1.0, -1.0}) {
            QPainterPath bow(QPointF(0, 0));
            bow.lineTo(QPointF(9 * sx, -5) * c.u);
            bow.quadTo(QPointF(11 * sx, 0) * c.u, QPointF(9 * sx, 5) * c.u);
            bow.closeSubpath();
            c.p.setBrush(sx > 0 ? bowColour : shade(bowColour, 0.2));
            c.p.drawPath(bow);
        }
        c.p.restore();
    }
    const QColor deep = rgb(0x0F3A8C), bright = rgb(0x2A6FD6);
    // Four panels, alternating deep and bright.
    const QPointF corners[] = {top, right, bottom, left};
    // Panel i runs from the centre to corners i and i + 1, wrapping from left back to top. Even
    // panels (top-right and bottom-left) are bright and odd ones deep, each graded from the centre
    // to the midpoint of its outer edge.
    for (int i = 0; i < 4; ++i) {
        QPainterPath panel(centre);
        panel.lineTo(corners[i]);
        panel.lineTo(corners[(i + 1) % 4]);
        panel.closeSubpath();
        const QColor col = (i % 2 == 0) ? bright : deep;
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(linear(centre, (corners[i] + corners[(i + 1) % 4]) / 2,
                            {{0.0, tint(col, 0.15)}, {1.0, shade(col, 0.1)}}));
        c.p.drawPath(panel);
    }
    // The spars and outline are stroked after the panels so they lie over the seams.
    c.p.setPen(QPen(rgb(0xDDE8F8), 1.8 * c.u));
    c.p.drawLine(top, bottom);
    c.p.drawLine(left, right);
    c.p.setPen(QPen(shade(deep, 0.3), 1.4 * c.u));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawPath(diamond);
}

void paintBlueTide(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(0, c.h),
                   {{0.0, rgb(0xFBF6EC)}, {0.8, rgb(0xF4EAD6)}, {1.0, rgb(0xEBDDC3)}}));
    Rng rng(606);
    mottle(c, rng, rgb(0xD9C39B), 14 * c.u, 0.18);
    // Faint ripples left in the sand.
    c.p.setBrush(Qt::NoBrush);
    // Ripple starts range from -0.2 to 0.9 design widths plus beyond, so on a wider canvas they
    // reach into the extra width. Lengths stay in design-width terms.
    const double span = c.designWidth, beyond = (c.w - span) / span;
    for (int i = 0; i < c.count(26); ++i) {
        const double y = c.h * rng.range(0.06, 0.86);
        const double x0 = rng.range(-0.2, 0.9 + beyond) * span;
        const double len = rng.range(0.15, 0.45) * span;
        // Each ripple fades in and out along its length.
        c.p.setPen(QPen(QBrush(linear(QPointF(x0, 0), QPointF(x0 + len, 0),
                                      {{0.0, withAlpha(rgb(0xD2BA8E), 0.0)},
                                       {0.5, withAlpha(rgb(0xCDB385), 0.35)},
                                       {1.0, withAlpha(rgb(0xD2BA8E), 0.0)}})),
                        rng.range(1.2, 2.4) * c.u));
        // waveLine covers x0 to x0 + len, the same span as the pen's gradient, so the gradient's
        // transparent ends fall on the ripple's ends.
        c.p.drawPath(
            waveLine(x0, x0 + len, y,
                     {{rng.range(2, 5) * c.u, rng.range(90, 200) * c.u, rng.uniform() * 6}}));
    }
    // Wet sand where the last wave reached.
    c.p.setPen(Qt::NoPen);
    // The gradient runs from 0.84 h to 0.9 h, but the band starts at 0.875 h. It is therefore
    // already partly opaque where it begins and reaches 0.55 alpha by 0.9 h.
    c.p.setBrush(
        linear(QPointF(0, c.h * 0.84), QPointF(0, c.h * 0.9),
               {{0.0, withAlpha(rgb(0xCDB58A), 0.0)}, {1.0, withAlpha(rgb(0xC2A575), 0.55)}}));
    c.p.drawPath(waveBand(0, c.w, c.h * 0.875, c.h, {{7 * c.u, 420 * c.u, 0.4}}));
    // baseline is a fraction of the height, and top and bottom are the fill gradient's ends. shape
    // is shared by the band, its foam line and its spray, so all three follow one curve.
    struct Tide
    {
        double baseline;
        QColor top, bottom;
        std::vector<Harmonic> shape;
    };
    // Bands are listed back to front: each lies lower than the last (0.895, 0.925, 0.955 h) and is
    // painted over it.
    const Tide tides[] = {
        {0.895,
         rgb(0x4FB8B4),
         rgb(0x2A8F96),
         {{9 * c.u, 420 * c.u, 0.4}, {4 * c.u, 150 * c.u, 1.1}}},
        {0.925,
         rgb(0x1F8A91),
         rgb(0x166A7A),
         {{8 * c.u, 360 * c.u, 2.0}, {3 * c.u, 110 * c.u, 0.3}}},
        {0.955,
         rgb(0x1B4F7A),
         rgb(0x12365E),
         {{7 * c.u, 300 * c.u, 3.5}, {3 * c.u, 90 * c.u, 2.2}}},
    };
    for (const Tide& tide : tides) {
        // The band runs 5 pixels past both sides and past the bottom, so its outline and shadow
        // never show at the canvas edges.
        const QPainterPath band = waveBand(-5, c.w + 5, tide.baseline * c.h, c.h + 5, tide.shape);
        // The shadow is offset 3 units upward, so it darkens the band behind, just above this
        // one's crest.
        dropShadow(c.p, band, QPointF(0, -3 * c.u), 8 * c.u, withAlpha(rgb(0x0E3350), 0.25));
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(linear(QPointF(0, tide.baseline * c.h - 10 * c.u), QPointF(0, c.h),
                            {{0.0, tide.top}, {1.0, tide.bottom}}));
        c.p.drawPath(band);
        // Foam riding the crest.
        c.p.setBrush(Qt::NoBrush);
        c.p.setPen(QPen(withAlpha(Qt::white, 0.85), 2.4 * c.u, Qt::SolidLine, Qt::RoundCap));
        c.p.drawPath(waveLine(-5, c.w + 5, tide.baseline * c.h + 1.5 * c.u, tide.shape));
        c.p.setPen(Qt::NoPen);
        // Spray dots take their y from waveY with the same baseline and shape, 1 to 9 units below
        // the crest. Each tide consumes its own c.count(70) dots' worth of rng draws.
        for (int i = 0; i < c.count(70); ++i) {
            const double x = rng.range(0, c.w);
            const double y = waveY(x, tide.baseline * c.h, tide.shape) + rng.range(1, 9) * c.u;
            c.p.setBrush(withAlpha(Qt::white, rng.range(0.35, 0.8)));
            const double r = rng.range(0.8, 2.6) * c.u;
            c.p.drawEllipse(QPointF(x, y), r, r);
        }
    }
}

void paintAstronomic(Canvas& c)
{
    fill(c, radial(c.at(0.5, 0.45), 0.75 * c.w,
                   {{0.0, rgb(0xF7F6FC)}, {0.7, rgb(0xECEBF6)}, {1.0, rgb(0xDCDAEE)}}));
    Rng rng(808);
    // Faint orbit arcs around an unseen sun far to the lower left; the wide
    // picture shows outer orbits too.
    c.p.setBrush(Qt::NoBrush);
    // The orbits are ellipses 0.78 times as tall as wide around c.side(-0.15, 1.25). Their radii
    // are 0.55, 0.77, 0.99, 1.21 and 1.43 design widths for i = 0 to 4; even i are dashed and odd
    // i solid.
    for (int i = 0; i < c.count(5); ++i) {
        const double r = (0.55 + 0.22 * i) * c.designWidth;
        c.p.setPen(
            QPen(withAlpha(rgb(0x8C86B8), 0.22), 1.2 * c.u, i % 2 ? Qt::SolidLine : Qt::DashLine));
        c.p.drawEllipse(c.side(-0.15, 1.25), r, r * 0.78);
    }
    // Star dust, denser near the edges.
    c.p.setPen(Qt::NoPen);
    for (int i = 0; i < c.count(260); ++i) {
        const double x = rng.uniform() * c.w, y = rng.uniform() * c.h;
        // Each dot's random alpha is multiplied by marginStrength at its position.
        const double edge = marginStrength(c, x, y, 120 * c.u, 0.35);
        const double r = rng.range(0.6, 1.8) * c.u;
        c.p.setBrush(withAlpha(rgb(0x5C5694), rng.range(0.25, 0.6) * edge));
        c.p.drawEllipse(QPointF(x, y), r, r);
    }
    for (int i = 0; i < c.count(10); ++i) {
        const QPointF at(rng.uniform() * c.w, rng.uniform() * c.h);
        drawSparkle(c.p, at, rng.range(4, 8) * c.u,
                    withAlpha(rgb(0x7B74B8), 0.45 * marginStrength(c, at.x(), at.y(), 100, 0.4)));
    }
    // A ringed planet low on the left.
    const QPointF ringed(c.leftX(0.085), c.h - 58 * c.u);
    const double rr = 50 * c.u;
    // This disc path serves only the drop shadow; the planet itself is painted by drawPlanet.
    QPainterPath disc;
    disc.addEllipse(ringed, rr, rr);
    dropShadow(c.p, disc, QPointF(8, 12) * c.u, 14 * c.u, withAlpha(rgb(0x2B2457), 0.25));
    // The order matters: far half of the ring, then the planet, then the near half. The sphere
    // hides the back of the ring and the front crosses the sphere, so both ring calls must keep
    // the same size, tilt and colour.
    drawRing(c.p, ringed, rr * 1.95, rr * 0.42, -16, rgb(0xC99A58), false);
    drawPlanet(c.p, ringed, rr, rgb(0xE0A75E), rgb(0xFFF0D0));
    drawRing(c.p, ringed, rr * 1.95, rr * 0.42, -16, rgb(0xC99A58), true);
    // A large blue planet rising in the lower right, with a small moon.
    const QPointF blue(c.w - 40 * c.u, c.h + 10 * c.u);
    // The blue planet's centre is 10 units below the bottom edge and 40 units in from the right,
    // so less than half of its 110-unit disc shows.
    const double br = 110 * c.u;
    QPainterPath blueDisc;
    blueDisc.addEllipse(blue, br, br);
    // A zero offset turns the shadow into an even glow around the disc.
    dropShadow(c.p, blueDisc, QPointF(0, 0), 22 * c.u, withAlpha(rgb(0x3A63C8), 0.35));
    drawPlanet(c.p, blue, br, rgb(0x3B5FC4), rgb(0xBFD3FF));
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(withAlpha(rgb(0x6C66A8), 0.45), 1.3 * c.u));
    c.p.drawEllipse(blue, br * 1.45, br * 1.15);
    // The moon sits on the 1.45 by 1.15 radius orbit at parametric angle 0.62 radians. cos 0.62 ≈
    // 0.814 and sin 0.62 ≈ 0.581 give an offset of about (-1.18 br, -0.67 br), so a change to the
    // orbit's radii must be made here as well.
    const QPointF moon = blue + QPointF(-br * 1.45 * std::cos(0.62), -br * 1.15 * std::sin(0.62));
    // With the band colour equal to the body colour, the moon's cloud bands are only a faint wash
    // of its own colour.
    drawPlanet(c.p, moon, 13 * c.u, rgb(0xB9B4D6), rgb(0xB9B4D6));
}

void paintSeabreeze(Canvas& c)
{
    // The sky gradient ends at the horizon, 0.905 of the height, and the sea rectangle below
    // covers the rest.
    const double horizon = 0.905 * c.h;
    fill(c, linear(QPointF(0, 0), QPointF(0, horizon),
                   {{0.0, rgb(0xCDEFF0)}, {0.6, rgb(0xE9F8F6)}, {1.0, rgb(0xF6FCF9)}}));
    Rng rng(1212);
    // Breeze: soft white streaks drifting across.
    c.p.setPen(Qt::NoPen);
    for (int i = 0; i < c.count(7); ++i) {
        const QPointF at(rng.range(0.0, 1.0) * c.w, rng.range(0.08, 0.8) * c.h);
        c.p.setBrush(
            radial(at, 1.0, {{0.0, withAlpha(Qt::white, 0.55)}, {1.0, withAlpha(Qt::white, 0.0)}}));
        c.p.save();
        c.p.translate(at);
        // Each streak is a unit circle scaled into an ellipse 180 to 320 units wide and 10 to 20
        // units tall. save and restore keep the scale from reaching later drawing.
        c.p.scale(rng.range(180, 320) * c.u, rng.range(10, 20) * c.u);
        c.p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
        c.p.restore();
    }
    // The sea.
    c.p.setBrush(linear(QPointF(0, horizon), QPointF(0, c.h),
                        {{0.0, rgb(0x5CC3C6)}, {0.35, rgb(0x3AA7B3)}, {1.0, rgb(0x1D7F93)}}));
    c.p.drawRect(QRectF(0, horizon, c.w, c.h - horizon));
    c.p.setBrush(withAlpha(Qt::white, 0.7));
    c.p.drawRect(QRectF(0, horizon, c.w, 1.2 * c.u));
    // pow(u, 1.4) never exceeds u, so dashes crowd toward the horizon. depth runs from 0 at the
    // horizon to 1 at the bottom, widening each dash from 6 to 36 units and thickening it from 0.8
    // to 2.4.
    for (int i = 0; i < c.count(90); ++i) {
        const double y = horizon + std::pow(rng.uniform(), 1.4) * (c.h - horizon);
        const double depth = (y - horizon) / (c.h - horizon);
        c.p.setBrush(withAlpha(Qt::white, rng.range(0.2, 0.5)));
        c.p.drawRoundedRect(
            QRectF(rng.uniform() * c.w, y, (6 + 30 * depth) * c.u, (0.8 + 1.6 * depth) * c.u), 1,
            1);
    }
    // Sailboats on the horizon, near and far.
    struct Boat
    {
        double x, size;
        QColor sail;
        bool left;
    };
    // x goes through bandX, size is in units, and left mirrors the boat.
    std::vector<Boat> boats = {{0.07, 58, rgb(0xFFFFFF), false},
                               {0.16, 30, rgb(0xF3FBFB), false},
                               {0.6, 22, rgb(0xF6FBFB), true},
                               {0.8, 40, rgb(0xFFF6E8), true},
                               {0.93, 62, rgb(0xFFFFFF), true}};
    // One more far away on the wide horizon.
    if (c.wide())
        boats.push_back({0.36, 18, rgb(0xF3FBFB), false});
    for (const Boat& b : boats) {
        const double size = b.size * c.u;
        // The waterline point sits 0.32 size below the horizon, so larger boats sit lower in the
        // water.
        const QPointF water(c.bandX(b.x), horizon + size * 0.32);
        // Reflection.
        c.p.setBrush(withAlpha(Qt::white, 0.3));
        // Two short bars below the hull, the second narrower and lower, are drawn before the boat.
        c.p.drawRect(
            QRectF(water.x() - size * 0.2, water.y() + size * 0.06, size * 0.4, size * 0.04));
        c.p.drawRect(
            QRectF(water.x() - size * 0.12, water.y() + size * 0.14, size * 0.24, size * 0.03));
        drawSailboat(c.p, water, size, b.sail, rgb(0x1E4E68), b.left);
    }
    // Each tuple is a side position and a span in units; all three gulls share one colour.
    for (const auto& [fx, fy, s] :
         {std::tuple{0.035, 0.1, 26.0}, {0.07, 0.16, 18.0}, {0.965, 0.2, 22.0}})
        drawGull(c.p, c.side(fx, fy), s * c.u, withAlpha(rgb(0x3E7F8C), 0.8));
}

void paintSkydive(Canvas& c)
{
    fill(c, linear(QPointF(0, 0), QPointF(0, c.h),
                   {{0.0, rgb(0x7DB6E6)},
                    {0.3, rgb(0xB9DAF3)},
                    {0.8, rgb(0xE6F2FB)},
                    {1.0, rgb(0xF4F9FD)}}));
    Rng rng(1717);
    // Parachutes drifting in the top corners, nearer ones larger.
    drawParachute(c.p, QPointF(46, 18) * c.u, 84 * c.u, -12, rgb(0xF26B3A), rgb(0xFFFFFF), 1.0);
    // The two large parachutes are placed in units from the left and right edges. The two smaller
    // ones (38 and 34 units, opacity 0.8) are placed through c.side.
    drawParachute(c.p, c.side(0.135, 0.03), 38 * c.u, 8, rgb(0xF7C531), rgb(0xFFFFFF), 0.8);
    drawParachute(c.p, QPointF(c.w - 48 * c.u, 26 * c.u), 76 * c.u, 10, rgb(0xE8434F),
                  rgb(0xFFE9A8), 1.0);
    drawParachute(c.p, c.side(0.87, 0.02), 34 * c.u, -6, rgb(0x2E86DE), rgb(0xFFFFFF), 0.8);
    // The cloud deck below, its clouds as far apart on the wide picture.
    const double span = c.designWidth, end = 1.1 + (c.w - span) / span;
    // Positions are fractions of the design width rather than of c.w, so the spacing stays fixed
    // and end grows with beyond to cover a wider canvas. On the 4:3 rendition each row gets 8
    // clouds: fx from -0.06 to 0.99 for row 0 and from 0.02 to 1.07 for row 1, in steps of 0.15.
    for (int row = 0; row < 2; ++row) {
        for (double fx = -0.06 + row * 0.08; fx < end; fx += 0.15) {
            // Row 0 sits 4 units below the bottom edge and row 1 sits 30 units below. Row 1 is
            // drawn after row 0 and in the lighter colour, so it overlaps it.
            drawCloud(c.p, QPointF(fx * span, c.h + (row == 0 ? 4 : 30) * c.u),
                      rng.range(200, 260) * c.u, rng, row == 0 ? rgb(0xB8D2EA) : rgb(0xD6E6F4));
        }
    }
}

void paintBlueStars(Canvas& c)
{
    fill(c, radial(c.at(0.5, 0.45), 0.7 * c.w,
                   {{0.0, rgb(0xFAFBFE)}, {0.75, rgb(0xEEF3FB)}, {1.0, rgb(0xDEE7F6)}}));
    Rng rng(1919);
    const QColor blues[] = {rgb(0x1C3F94), rgb(0x2F6FD6), rgb(0x79AEEB), rgb(0x4A8BE0)};
    // Pale little stars across the field.
    for (int i = 0; i < c.count(36); ++i) {
        const QPointF at(rng.uniform() * c.w, rng.uniform() * c.h);
        // The star's alpha is 0.22 plus 0.2 times this marginStrength value.
        const double k = marginStrength(c, at.x(), at.y(), 60 * c.u, 0.0);
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(withAlpha(rgb(0x9CBDEB), 0.22 + 0.2 * k));
        c.p.drawPath(
            starPath(at, rng.range(3, 7) * c.u, rng.range(1.3, 3) * c.u, 5, rng.range(0, 72)));
    }
    // Faceted stars along the edges, sizes mixed.
    struct Star
    {
        double fx, fy, r;
    };
    // Each entry is a c.side position and a radius in units; the stars run down the left edge,
    // along the bottom, up the right edge and across the top.
    const Star stars[] = {{0.035, 0.06, 22}, {0.02, 0.24, 12},  {0.04, 0.42, 17},  {0.015, 0.6, 9},
                          {0.035, 0.76, 20}, {0.06, 0.93, 30},  {0.16, 0.955, 14}, {0.27, 0.92, 20},
                          {0.4, 0.965, 11},  {0.52, 0.925, 24}, {0.64, 0.965, 13}, {0.75, 0.93, 18},
                          {0.86, 0.96, 12},  {0.945, 0.9, 32},  {0.97, 0.72, 14},  {0.96, 0.55, 21},
                          {0.985, 0.4, 10},  {0.965, 0.22, 18}, {0.94, 0.05, 13},  {0.2, 0.025, 8},
                          {0.5, 0.02, 10},   {0.78, 0.028, 8}};
    for (const Star& s : stars) {
        // Every faceted star takes two values from rng: a tilt of -20 to 20 and one of the four
        // blues.
        drawFacetedStar(c.p, c.side(s.fx, s.fy), s.r * c.u, rng.range(-20, 20),
                        blues[rng.below(4)]);
    }
    // The wide picture's two halves keep to their sides; more stars fill the
    // rows between them (g across the gap).
    if (c.wide()) {
        // These five use gapX for x and a plain fraction of the height for y, unlike the c.side
        // positions above.
        const Star between[] = {{0.05, 0.93, 16},
                                {0.33, 0.965, 11},
                                {0.6, 0.92, 22},
                                {0.88, 0.96, 12},
                                {0.7, 0.025, 9}};
        for (const Star& s : between)
            drawFacetedStar(c.p, QPointF(c.gapX(s.fx), s.fy * c.h), s.r * c.u, rng.range(-20, 20),
                            blues[rng.below(4)]);
    }
}

void paintSeaSky(Canvas& c)
{
    const double horizon = 0.885 * c.h;
    fill(c, linear(QPointF(0, 0), QPointF(0, horizon),
                   {{0.0, rgb(0xB9C9EE)},
                    {0.45, rgb(0xE4E2F4)},
                    {0.85, rgb(0xFBE6DA)},
                    {1.0, rgb(0xFCD9C0)}}));
    // The low sun just above the horizon, a soft glow.
    const QPointF sun(0.72 * c.w, horizon - 6 * c.u);
    c.p.setPen(Qt::NoPen);
    // The glow is filled over the whole canvas, but the gradient reaches only 0.45 of the width
    // from the sun and is transparent beyond that.
    c.p.setBrush(radial(sun, 0.45 * c.w,
                        {{0.0, withAlpha(rgb(0xFFF3D6), 0.9)},
                         {0.3, withAlpha(rgb(0xFFE4C4), 0.4)},
                         {1.0, withAlpha(rgb(0xFFE4C4), 0.0)}}));
    c.p.drawRect(c.rect());
    c.p.save();
    // The sun disc's centre is only 6 units above the horizon, so clipping to the sky hides the
    // part of the 30-unit disc below it. restore drops the clip before the sea is painted.
    c.p.setClipRect(QRectF(0, 0, c.w, horizon));
    c.p.setBrush(
        radial(sun, 30 * c.u, {{0.0, rgb(0xFFF8E6)}, {0.8, rgb(0xFFDFA8)}, {1.0, rgb(0xFFC98A)}}));
    c.p.drawEllipse(sun, 30 * c.u, 30 * c.u);
    c.p.restore();
    Rng rng(3434);
    // Thin evening cloud streaks.
    layer(c.p, 5 * c.u, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        // The lambda shares rng by reference, so these draws come before the glitter's in the
        // sequence.
        for (int i = 0; i < c.count(6); ++i) {
            const QPointF at(rng.uniform() * c.w, rng.range(0.08, 0.75) * c.h);
            p.setBrush(withAlpha(Qt::white, 0.5));
            p.drawEllipse(at, rng.range(90, 180) * c.u, rng.range(4, 8) * c.u);
        }
    });
    // The sea: deep blue, lighter at the horizon, with a glittering path under the sun.
    c.p.setBrush(linear(QPointF(0, horizon), QPointF(0, c.h),
                        {{0.0, rgb(0x5E79B8)}, {0.3, rgb(0x3A558F)}, {1.0, rgb(0x1F3466)}}));
    c.p.drawRect(QRectF(0, horizon, c.w, c.h - horizon));
    // Unlike most loops here, the glitter count is a fixed 220 and is not passed through c.count.
    for (int i = 0; i < 220; ++i) {
        // depth = u^1.3 crowds glints toward the horizon. Depth sets the spread around the sun (8
        // to 98 units) and each glint's size (3 to 19 units wide, 0.7 to 2.1 tall); a 30% chance
        // triples the spread, scattering some glints wide of the path.
        const double depth = std::pow(rng.uniform(), 1.3);
        const double y = horizon + 2 + depth * (c.h - horizon);
        const double spread = (8 + 90 * depth) * c.u;
        const double x = sun.x() + rng.spread(0, 1) * spread * (rng.chance(0.3) ? 3.0 : 1.0);
        c.p.setBrush(withAlpha(rgb(0xFFE2B8), rng.range(0.3, 0.85)));
        c.p.drawRoundedRect(QRectF(x, y, (3 + 16 * depth) * c.u, (0.7 + 1.4 * depth) * c.u), 1, 1);
    }
    // The horizon line is drawn last so it lies over any glitter at the top of the sea.
    c.p.setBrush(withAlpha(rgb(0xFFF1DC), 0.8));
    c.p.drawRect(QRectF(0, horizon, c.w, 1.0 * c.u));
}

} // namespace bg
