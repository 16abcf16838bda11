#pragma once

// Made-up pictures that the theme's tests and benchmark derive themes from. Each is
// repeatable: the same size and seed give the same pixels.

#include <QColor>
#include <QImage>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vellomark::theme::test {

// Smooth random relief 0..1: value noise over a lattice `cells` wide, several octaves, the
// kind of slow variation a photo's sky, ground and foliage have.
class ValueNoise
{
public:
    ValueNoise(int cells, int octaves, quint32 seed)
        : m_cells(cells)
        , m_octaves(octaves)
    {
        QRandomGenerator random(seed);
        const int side = (cells << octaves) + 2;
        m_side = side;
        m_values.resize(std::size_t(side) * std::size_t(side));
        for (double& value : m_values)
            value = random.generateDouble();
    }

    // The relief at (u, v), each 0..1 across the picture.
    double at(double u, double v) const
    {
        double sum = 0, weight = 0, amplitude = 1;
        int cells = m_cells;
        for (int octave = 0; octave < m_octaves; ++octave) {
            sum += amplitude * lattice(u * cells, v * cells, octave);
            weight += amplitude;
            amplitude *= 0.5;
            cells *= 2;
        }
        return sum / weight;
    }

private:
    double lattice(double x, double y, int octave) const
    {
        const int x0 = int(x), y0 = int(y);
        const double fx = smooth(x - x0), fy = smooth(y - y0);
        // Each octave reads its own stretch of the table.
        const int shift = octave * 7;
        const auto value = [&](int px, int py) {
            return m_values[std::size_t((py + shift) % m_side) * std::size_t(m_side) +
                            std::size_t((px + shift) % m_side)];
        };
        const double top = value(x0, y0) * (1 - fx) + value(x0 + 1, y0) * fx;
        const double bottom = value(x0, y0 + 1) * (1 - fx) + value(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }

    static double smooth(double t) { return t * t * (3 - 2 * t); }

    int m_cells;
    int m_octaves;
    int m_side = 0;
    std::vector<double> m_values;
};

inline int channel(double value)
{
    return std::clamp(int(std::lround(value)), 0, 255);
}

inline QRgb mix(QRgb a, QRgb b, double t)
{
    return qRgb(channel(qRed(a) + (qRed(b) - qRed(a)) * t),
                channel(qGreen(a) + (qGreen(b) - qGreen(a)) * t),
                channel(qBlue(a) + (qBlue(b) - qBlue(a)) * t));
}

// A calm sky: pale blue at the top to a clear mid blue at the bottom.
inline QImage blueGradient(int width = 800, int height = 600)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const QRgb colour = mix(qRgb(214, 232, 250), qRgb(120, 170, 226), double(y) / (height - 1));
        std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), width, colour);
    }
    return picture;
}

// A night photo: deep blue-green relief with a few small lights.
inline QImage darkPhoto(int width = 800, int height = 600, quint32 seed = 3)
{
    QImage picture(width, height, QImage::Format_RGB32);
    const ValueNoise relief(6, 4, seed);
    QRandomGenerator random(seed + 1);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double v = relief.at(double(x) / width, double(y) / height);
            row[x] = mix(qRgb(8, 14, 30), qRgb(30, 60, 72), v);
        }
    }
    for (int light = 0; light < 40; ++light) {
        const int x = int(random.bounded(width - 3)), y = int(random.bounded(height - 3));
        for (int dy = 0; dy < 3; ++dy)
            std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y + dy)) + x, 3,
                        qRgb(250, 226, 160));
    }
    return picture;
}

// A small night photo with a thin pale mast up its middle, a twentieth of the width wide
// (a rocket on its pad): on the slide the mast is far wider than a letter's stroke.
inline QImage nightMast(int width = 640, int height = 360)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(16, 32, 72));
    const int mast = width / 20;
    for (int y = 0; y < height; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)) + (width - mast) / 2, mast,
                    qRgb(235, 232, 220));
    return picture;
}

// Dark above `edge` (a fraction of the height), light below, each with a gentle relief.
inline QImage halfDark(int width = 800, int height = 600, double edge = 0.5, quint32 seed = 5)
{
    QImage picture(width, height, QImage::Format_RGB32);
    const ValueNoise relief(5, 3, seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const bool dark = y < edge * height;
        for (int x = 0; x < width; ++x) {
            const double v = relief.at(double(x) / width, double(y) / height);
            row[x] = dark ? mix(qRgb(22, 26, 40), qRgb(48, 40, 60), v)
                          : mix(qRgb(236, 230, 218), qRgb(250, 246, 238), v);
        }
    }
    return picture;
}

// A light grey photo: a grey relief, no colour at all.
inline QImage greyPhoto(int width = 800, int height = 600, quint32 seed = 7)
{
    QImage picture(width, height, QImage::Format_RGB32);
    const ValueNoise relief(4, 4, seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grey = channel(170 + 80 * relief.at(double(x) / width, double(y) / height));
            row[x] = qRgb(grey, grey, grey);
        }
    }
    return picture;
}

// A busy photo: sky, hills and foliage in strong colours over the whole range of lightness,
// with grain, so that no text colour can be read everywhere.
inline QImage busyPhoto(int width = 2933, int height = 1650, quint32 seed = 11)
{
    QImage picture(width, height, QImage::Format_RGB32);
    const ValueNoise land(3, 3, seed);
    const ValueNoise foliage(24, 4, seed + 1);
    const ValueNoise light(8, 3, seed + 2);
    QRandomGenerator grain(seed + 3);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const double v = double(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            const double horizon = 0.3 + 0.35 * land.at(u, 0.5);
            QRgb colour;
            if (v < horizon) {
                colour = mix(qRgb(40, 90, 170), qRgb(236, 200, 150), v / horizon);
            } else {
                const double f = foliage.at(u, v);
                colour = f < 0.45  ? mix(qRgb(20, 50, 20), qRgb(90, 140, 40), f / 0.45)
                         : f < 0.6 ? mix(qRgb(170, 60, 40), qRgb(230, 170, 60), (f - 0.45) / 0.15)
                                   : mix(qRgb(60, 40, 30), qRgb(200, 190, 170), (f - 0.6) / 0.4);
            }
            const double shade = 0.45 + 1.1 * light.at(u, v);
            const int noise = int(grain.bounded(25)) - 12;
            row[x] =
                qRgb(channel(qRed(colour) * shade + noise), channel(qGreen(colour) * shade + noise),
                     channel(qBlue(colour) * shade + noise));
        }
    }
    return picture;
}

// Vertical stripes of the colours on a light ground, each as wide as its share says.
inline QImage stripes(const std::vector<std::pair<QRgb, double>>& colours, int width = 800,
                      int height = 600, QRgb ground = qRgb(244, 242, 238))
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(ground);
    double at = 0;
    for (const auto& [colour, share] : colours) {
        const int left = int(std::lround(at * width));
        at += share;
        const int right = int(std::lround(at * width));
        for (int y = 0; y < height; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)) + left, right - left, colour);
    }
    return picture;
}

} // namespace vellomark::theme::test
