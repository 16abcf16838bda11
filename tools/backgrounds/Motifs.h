// Motifs that several backgrounds share: hearts, stars, butterflies, clovers,
// flowers, leaves, clouds, waves, gems and musical notes. Each is drawn with
// its own shading and, where it stands off the page, a soft shadow.
#pragma once

#include "tools/backgrounds/Paint.h"

#include <vector>

namespace bg {

// --- outlines -------------------------------------------------------------

// A heart `size` wide centred on `centre`, its tip pointing down at angle 0.
QPainterPath heartPath(QPointF centre, double size, double angle = 0);
// A star with `points` points, the first pointing up at angle 0.
QPainterPath starPath(QPointF centre, double outer, double inner, int points, double angle = 0);
// A pointed leaf growing from `base` in direction `angle` (degrees, 0 = right).
QPainterPath leafPath(QPointF base, double length, double width, double angle);
// A maple leaf `size` tall, stem down at angle 0.
QPainterPath mapleLeafPath(QPointF centre, double size, double angle);
// A puffy cloud `width` wide whose flat base sits on `base`.
QPainterPath cloudPath(QPointF base, double width, Rng& rng);

struct Harmonic
{
    double amplitude;
    double wavelength;
    double phase;
};
double waveY(double x, double baseline, const std::vector<Harmonic>& harmonics);
// The line y = baseline + sum of harmonics from x0 to x1.
QPainterPath waveLine(double x0, double x1, double baseline,
                      const std::vector<Harmonic>& harmonics);
// The same line closed down to `bottom`, to fill as a wave band.
QPainterPath waveBand(double x0, double x1, double baseline, double bottom,
                      const std::vector<Harmonic>& harmonics);

// --- shaded motifs --------------------------------------------------------

// A glossy heart with a soft shadow.
void drawHeart(QPainter& p, QPointF centre, double size, double angle, const QColor& colour,
               double shadow = 0.25);
// A flat translucent heart (pattern and texture use).
void drawFlatHeart(QPainter& p, QPointF centre, double size, double angle, const QColor& colour);
// A five-pointed star shaded as if cut in facets.
void drawFacetedStar(QPainter& p, QPointF centre, double radius, double angle, const QColor& colour,
                     double shadow = 0.2);
// A butterfly `span` wide seen from above; `turn` in (0, 1] narrows the far
// wings as if the butterfly were banking.
void drawButterfly(QPainter& p, QPointF centre, double span, double angle, const QColor& wing,
                   const QColor& edge, double turn = 1.0, double shadow = 0.2);
// A clover with `leaves` heart-shaped leaves and a curved stem.
void drawClover(QPainter& p, QPointF centre, double size, double angle, const QColor& leaf,
                int leaves = 4, double shadow = 0.2);
// A flower with `petals` petals of `radius`.
void drawFlower(QPainter& p, QPointF centre, double radius, int petals, double angle,
                const QColor& petal, const QColor& heart, double petalWidth = 0.42,
                double shadow = 0.18);
// A leaf with a vein and a gradient from base to tip.
void drawLeaf(QPainter& p, QPointF base, double length, double width, double angle,
              const QColor& colour);
// A maple leaf with veins.
void drawMapleLeaf(QPainter& p, QPointF centre, double size, double angle, const QColor& colour,
                   double shadow = 0.2);
// A soft white cloud shaded towards `shadowColour` at its base.
void drawCloud(QPainter& p, QPointF base, double width, Rng& rng, const QColor& shadowColour,
               double opacity = 1.0);
// A brilliant-cut gem seen from the side, `size` wide.
void drawGem(QPainter& p, QPointF centre, double size, double angle, const QColor& colour,
             double shadow = 0.22);
// A four-pointed sparkle.
void drawSparkle(QPainter& p, QPointF centre, double size, const QColor& colour);
// A quaver (eighth note) or crotchet with a heart-shaped or oval head whose
// centre is `head`; `size` is the head width.
void drawNote(QPainter& p, QPointF head, double size, const QColor& colour, bool heartHead,
              bool flag);
// A coin seen face on, with a rim and a raised star.
void drawCoin(QPainter& p, QPointF centre, double radius, const QColor& gold, double shadow = 0.25);

// A wax seal: an uneven disc with a raised rim, embossed with a heart if asked.
void drawWaxSeal(QPainter& p, QPointF centre, double radius, const QColor& wax, Rng& rng,
                 bool heart);
// A satin ribbon following `path`, `width` wide.
void drawRibbon(QPainter& p, const QPainterPath& path, double width, const QColor& colour);

} // namespace bg
