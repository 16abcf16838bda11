// vellomark-icon: draws the application icon (a slide with a picture of two
// hills meeting in a V under a sun, on a blue tile) and writes
//
//   OUTDIR/vellomark-32.png    32 x 32, RGB, the tile filling the square
//   OUTDIR/vellomark-48.png    48, 128 and 256, RGBA, a rounded tile
//   OUTDIR/vellomark-128.png
//   OUTDIR/vellomark-256.png
//   OUTDIR/vellomark.ico       the same four images
//
//   vellomark-icon OUTDIR

#include "tools/icon/IcoFile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

// Paints in a 256-unit square. A full-bleed tile fills every pixel (for the
// 32-pixel image, which has no alpha channel); otherwise the tile is rounded
// and floats on a soft shadow.
void paintIcon(QPainter& p, bool fullBleed, bool small)
{
    const QRectF tile = fullBleed ? QRectF(0, 0, 256, 256) : QRectF(14, 10, 228, 228);
    const double radius = fullBleed ? 0 : 50;
    if (!fullBleed) {
        for (int i = 0; i < 8; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 30, 60, 10));
            p.drawRoundedRect(tile.adjusted(-i * 0.8, 4 - i * 0.6, i * 0.8, 6 + i * 0.8),
                              radius + i, radius + i);
        }
    }
    QLinearGradient tileFill(tile.topLeft(), tile.bottomRight());
    tileFill.setColorAt(0.0, rgb(0x3C8CE0));
    tileFill.setColorAt(1.0, rgb(0x4B3BB0));
    p.setPen(Qt::NoPen);
    p.setBrush(tileFill);
    p.drawRoundedRect(tile, radius, radius);
    // A second sheet behind the slide: the template.
    const QRectF card = small ? QRectF(36, 68, 184, 138) : QRectF(50, 80, 156, 117);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRoundedRect(card.translated(small ? 0 : 16, small ? 0 : -18), 10, 10);
    // The slide itself with a soft shadow.
    p.setBrush(QColor(10, 20, 60, 60));
    p.drawRoundedRect(card.translated(0, 6), 10, 10);
    QPainterPath slide;
    slide.addRoundedRect(card, 10, 10);
    p.setBrush(Qt::white);
    p.drawPath(slide);
    // The picture on the slide: sky, sun and two hills meeting in a V.
    const QRectF picture =
        card.adjusted(small ? 12 : 10, small ? 12 : 10, small ? -12 : -10, small ? -12 : -10);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(picture, 5, 5);
    p.setClipPath(clip);
    QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
    sky.setColorAt(0.0, rgb(0xBFE3FF));
    sky.setColorAt(1.0, rgb(0xEAF6FF));
    p.setBrush(sky);
    p.drawRect(picture);
    const QPointF sun(picture.right() - picture.width() * 0.24,
                      picture.top() + picture.height() * 0.3);
    p.setBrush(rgb(0xFFB23F));
    const double sunRadius = picture.height() * (small ? 0.17 : 0.14);
    p.drawEllipse(sun, sunRadius, sunRadius);
    const QPointF valley(picture.center().x() - picture.width() * 0.06,
                         picture.bottom() - picture.height() * 0.06);
    QPainterPath left(QPointF(picture.left() - 2, picture.top() + picture.height() * 0.22));
    left.lineTo(valley);
    left.lineTo(picture.left() - 2, picture.bottom() + 2);
    left.closeSubpath();
    QPainterPath right(QPointF(picture.right() + 2, picture.top() + picture.height() * 0.42));
    right.lineTo(picture.right() + 2, picture.bottom() + 2);
    right.lineTo(valley.x() - 4, picture.bottom() + 2);
    right.lineTo(valley);
    right.closeSubpath();
    p.setBrush(rgb(0x1E9E8E));
    p.drawPath(right);
    p.setBrush(rgb(0x137A78));
    p.drawPath(left);
    p.restore();
}

QImage render(int size, bool fullBleed)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    paintIcon(p, fullBleed, size <= 48);
    p.end();
    return fullBleed ? image.convertToFormat(QImage::Format_RGB888)
                     : image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vellomark-icon OUTDIR\n");
        return 2;
    }
    const QDir dir(args[1]);
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }
    const QImage icon32 = render(32, true);
    const QImage icon48 = render(48, false);
    const QImage icon128 = render(128, false);
    const QImage icon256 = render(256, false);
    bool ok = icon32.save(dir.filePath(QStringLiteral("vellomark-32.png")), "PNG") &&
              icon48.save(dir.filePath(QStringLiteral("vellomark-48.png")), "PNG") &&
              icon128.save(dir.filePath(QStringLiteral("vellomark-128.png")), "PNG") &&
              icon256.save(dir.filePath(QStringLiteral("vellomark-256.png")), "PNG");
    using Storage = icon::IcoImage::Storage;
    const QByteArray ico = icon::icoFile({{icon32, Storage::Dib24},
                                          {icon48, Storage::Dib32},
                                          {icon128, Storage::Dib32},
                                          {icon256, Storage::Png}});
    QFile file(dir.filePath(QStringLiteral("vellomark.ico")));
    ok = ok && file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size();
    if (!ok) {
        std::fprintf(stderr, "cannot write the icon files to %s\n", qPrintable(dir.path()));
        return 1;
    }
    return 0;
}
