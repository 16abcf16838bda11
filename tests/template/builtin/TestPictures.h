#pragma once

// Pictures that the built-in engine's tests and benchmarks feed it.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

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

} // namespace vellomark::builtin::test
