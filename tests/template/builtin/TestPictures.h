#pragma once

// Pictures that the built-in engine's tests and benchmarks feed it.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vellomark::builtin::test {

// Four flat quadrants (red, green, blue, yellow) in a picture twice as wide as high, so a
// picture that is missing, cropped, tiled or kept at its own aspect shows on the page.
inline QImage quadrantPicture(int width = 400, int height = 200)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(255, 0, 0));
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(0, 255, 0));
    painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(0, 0, 255));
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2,
                     QColor(255, 255, 0));
    return picture;
}

// Noise over gradients: the hardest kind of picture for a PNG encoder.
inline QImage busyPicture(int width, int height, quint32 seed = 1)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 noise = random.generate();
            row[x] = qRgb((x * 255 / width + int(noise & 63)) & 255,
                          (y * 255 / height + int((noise >> 8) & 63)) & 255,
                          ((x + y) * 255 / (width + height) + int((noise >> 16) & 63)) & 255);
        }
    }
    return picture;
}

// A made-up photograph: soft shapes of every size down to a few pixels (value noise over
// octaves whose strength falls with their size, as in landscapes and skies), colours that
// drift across the picture, and a faint grain. `brightness` scales it: 1 a daylight photo,
// 0.25 one taken at night.
inline QImage photoLikePicture(int width, int height, double brightness = 1.0, quint32 seed = 7)
{
    QRandomGenerator random(seed);
    // One octave: random values on a lattice of `cell` pixels, smoothly interpolated.
    struct Octave
    {
        int cell;
        double strength;
        int columns;
        std::vector<float> values;
    };
    const auto octave = [&](int cell, double strength) {
        Octave o{cell, strength, width / cell + 2, {}};
        o.values.resize(std::size_t(o.columns) * std::size_t(height / cell + 2));
        for (float& value : o.values)
            value = float(random.generateDouble() - 0.5);
        return o;
    };
    const auto sample = [](const Octave& o, int x, int y) {
        const double fx = double(x) / o.cell, fy = double(y) / o.cell;
        const int cx = int(fx), cy = int(fy);
        const auto smooth = [](double t) {
            return t * t * (3 - 2 * t);
        };
        const double tx = smooth(fx - cx), ty = smooth(fy - cy);
        const auto at = [&](int i, int j) {
            return double(o.values[std::size_t(j) * std::size_t(o.columns) + std::size_t(i)]);
        };
        const double top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * tx;
        const double bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * tx;
        return (top + (bottom - top) * ty) * o.strength;
    };
    std::vector<Octave> light;
    for (int cell = 512, k = 0; cell >= 2; cell /= 2, ++k)
        light.push_back(octave(cell, 0.9 * std::pow(0.74, k)));
    const Octave hue = octave(700, 1.0);
    const Octave warmth = octave(900, 1.0);

    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double l = 0.5 + 0.35 * (1.0 - double(y) / height); // a sky above
            for (const Octave& o : light)
                l += sample(o, x, y);
            l = std::clamp(l, 0.0, 1.0) * brightness;
            const double h = sample(hue, x, y), w = sample(warmth, x, y);
            const quint32 grain = random.generate();
            const auto channel = [&](double shift, int g) {
                return std::clamp(int(255.0 * l * (1.0 + shift)) + g, 0, 255);
            };
            row[x] = qRgb(channel(0.5 * w, int(grain % 5) - 2),
                          channel(0.3 * h, int((grain >> 8) % 5) - 2),
                          channel(-0.5 * w - 0.3 * h, int((grain >> 16) % 5) - 2));
        }
    }
    return picture;
}

// The picture as a photograph taken in poor light at a high ISO has it: the colour of every
// pixel a little off, on its own, by about `strength` levels.
inline QImage withColourNoise(QImage picture, int strength, quint32 seed = 11)
{
    picture = picture.convertToFormat(QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const auto off = [&](int value) {
                // Roughly normal: the sum of three uniform draws.
                const int noise = int(random.bounded(2 * strength + 1)) +
                                  int(random.bounded(2 * strength + 1)) +
                                  int(random.bounded(2 * strength + 1)) - 3 * strength;
                return std::clamp(value + noise, 0, 255);
            };
            row[x] = qRgb(off(qRed(row[x])), off(qGreen(row[x])), off(qBlue(row[x])));
        }
    }
    return picture;
}

} // namespace vellomark::builtin::test
