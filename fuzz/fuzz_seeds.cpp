// Writes the fuzzers' seed corpora from the tests' own fixtures, so the seeds follow the
// fixtures and nothing binary is kept in the repository:
//   fuzz_seeds DIR   makes DIR/cursor, DIR/skin, DIR/picture and DIR/picture-loader

#include "tests/picture/HeifSamples.h"
#include "tests/picture/JpegSamples.h"
#include "tests/picture/PictureSamples.h"
#include "tests/support/CursorFixtures.h"
#include "tests/template/builtin/BuiltinTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>

using namespace vellomark;

namespace {

bool write(const QDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The picture in a format, as QImageWriter writes it (the builder writes its BMP so).
QByteArray encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(picture) ? bytes : QByteArray();
}

bool cursorSeeds(const QDir& dir)
{
    bool ok = true;
    for (int bits : {1, 4, 8, 24, 32}) {
        ok &= write(dir, QStringLiteral("dib-%1bit.cur").arg(bits),
                    testing::cursorFile(testing::dibImage(testing::handPicture(16), bits), 16, 16,
                                        QPoint(4, 1)));
    }
    ok &= write(dir, QStringLiteral("standard.cur"), testing::standardCursorFile());
    // A 32-bit image without its mask: the alpha channel says it all.
    const QByteArray full = testing::dibImage(testing::handPicture(8), 32);
    const QByteArray noMask = full.left(full.size() - 8 * 4);
    ok &= write(dir, QStringLiteral("dib-32bit-no-mask.cur"),
                testing::cursorFile(noMask, 8, 8, QPoint(1, 1)));
    const QByteArray png = encoded(testing::handPicture(16), "png");
    ok &= !png.isEmpty() &&
          write(dir, QStringLiteral("png.cur"), testing::cursorFile(png, 16, 16, QPoint(2, 3)));
    return ok;
}

bool skinSeeds(const QDir& dir)
{
    const QList<QByteArray> sheets{
        "QPushButton { color: rgb(1, 2, 3); }",
        "QWidget { background-color: #f0e8d8; color: #202020; font: 9pt \"Liberation Sans\"; }\n"
        "QPushButton { border: 2px solid #8a6d3b; border-radius: 6px; padding: 4px 12px;\n"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff6e0, stop:1 #e0c890); }\n"
        "QPushButton:hover { background: #fff0c0; }\n"
        "QPushButton:pressed { background: #d0b070; }\n",
        "QTreeView { alternate-background-color: #eeeeff; selection-background-color: navy; }\n"
        "QTreeView::item:selected { color: white; }\n"
        "QHeaderView::section { padding: 2px; }\n",
        "QScrollBar:horizontal { height: 14px; margin: 0 16px; }\n"
        "QScrollBar::handle:horizontal { min-width: 20px; background: palette(mid); }\n"
        "QScrollBar::add-line:horizontal { width: 16px; subcontrol-origin: margin; }\n"
        "QScrollBar:vertical { width: 14px; }\n",
        "QLineEdit[readOnly=\"true\"] { border: none; background: transparent; }\n"
        "QLabel#Label1 { font-weight: bold; qproperty-alignment: AlignCenter; }\n"
        "* { outline: 0; }\n",
        // The tests' broken skins.
        QByteArray("}}} this is { not css"),
        QByteArray("QWidget { color: \xc3\x28; }"),
    };
    bool ok = true;
    for (int i = 0; i < sheets.size(); ++i)
        ok &= write(dir, QStringLiteral("skin-%1.cjs").arg(i), sheets[i]);
    return ok;
}

bool pictureSeeds(const QDir& dir)
{
    const QImage quadrants = builtin::test::quadrantPicture(16, 8);
    const QList<std::pair<QString, QImage>> pictures{
        {QStringLiteral("rgb32"), quadrants},
        {QStringLiteral("argb32"), quadrants.convertToFormat(QImage::Format_ARGB32)},
        {QStringLiteral("indexed8"), quadrants.convertToFormat(QImage::Format_Indexed8)},
        {QStringLiteral("mono"), quadrants.convertToFormat(QImage::Format_Mono)},
        {QStringLiteral("grey8"), quadrants.convertToFormat(QImage::Format_Grayscale8)},
        {QStringLiteral("busy"), builtin::test::busyPicture(12, 9)},
    };
    bool ok = true;
    for (const auto& [name, picture] : pictures) {
        const QByteArray bmp = encoded(picture, "bmp");
        ok &= !bmp.isEmpty() && write(dir, name + QStringLiteral(".bmp"), bmp);
    }
    // The engine reads any picture Qt reads, whatever the file's name.
    for (const char* format : {"png", "jpg", "gif", "ppm", "xpm"}) {
        const QByteArray bytes = encoded(quadrants, format);
        if (!bytes.isEmpty())
            ok &= write(dir, QStringLiteral("quadrants.") + QString::fromLatin1(format), bytes);
    }
    return ok;
}

// A person's own pictures, small, in every format the picture library reads and the ways
// each comes: progressive, greyscale, CMYK, turned by EXIF, transparent, 16-bit, palette.
bool pictureLoaderSeeds(const QDir& dir)
{
    const QImage photo = testing::photoLike({48, 27});
    QImage transparent = photo.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < transparent.height(); ++y) {
        for (int x = 0; x < transparent.width(); ++x)
            transparent.setPixel(x, y, (transparent.pixel(x, y) & 0xffffff) | uint(x * 9) << 24);
    }
    const QByteArray jpeg = testing::encoded(photo, "jpeg", 80);
    const QList<std::pair<const char*, QByteArray>> seeds{
        {"baseline.jpg", jpeg},
        {"progressive.jpg", testing::encoded(photo, "jpeg", 80, true)},
        {"grey.jpg",
         testing::encoded(photo.convertToFormat(QImage::Format_Grayscale8), "jpeg", 80)},
        {"exif-6.jpg", testing::withExifOrientation(jpeg, 6)},
        {"cmyk.jpg",
         testing::cmykJpeg({32, 16}, {{0, 0, 0, 0}, {0, 255, 255, 0}, {255, 0, 0, 128}})},
        {"rgb.png", testing::encoded(photo, "png")},
        {"alpha.png", testing::encoded(transparent, "png")},
        {"palette.png", testing::encoded(photo.convertToFormat(QImage::Format_Indexed8), "png")},
        {"16-bit.png", testing::encoded(photo.convertToFormat(QImage::Format_RGBA64), "png")},
        {"picture.bmp", testing::encoded(photo, "bmp")},
        {"picture.gif", testing::gifBytes(photo)},
        {"lossy.webp", testing::encoded(photo, "webp", 80)},
        {"lossless.webp", testing::encoded(transparent, "webp", 100)},
        {"picture.tif", testing::encoded(photo, "tiff")},
    };
    bool ok = true;
    for (const auto& [name, bytes] : seeds) {
        // Formats without a writer here (WebP, TIFF without the plugins) are left out.
        if (!bytes.isEmpty())
            ok &= write(dir, QString::fromLatin1(name), bytes);
    }
    if (testing::heicEncoderAvailable()) {
        ok &= write(dir, QStringLiteral("picture.heic"), testing::heicBytes(photo));
        ok &= write(dir, QStringLiteral("turned-alpha.heic"),
                    testing::heicBytes(transparent, testing::HeicOptions().turned(6)));
        ok &= write(dir, QStringLiteral("tiles.heic"), testing::heicGrid(photo, {32, 16}));
    }
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const char* name : {"cursor", "skin", "picture", "picture-loader"})
        ok &= root.mkpath(QString::fromLatin1(name));
    ok &= cursorSeeds(QDir(root.filePath(QStringLiteral("cursor"))));
    ok &= skinSeeds(QDir(root.filePath(QStringLiteral("skin"))));
    ok &= pictureSeeds(QDir(root.filePath(QStringLiteral("picture"))));
    ok &= pictureLoaderSeeds(QDir(root.filePath(QStringLiteral("picture-loader"))));
    if (!ok)
        std::fprintf(stderr, "fuzz_seeds: cannot write the seeds into %s\n", argv[1]);
    return ok ? 0 : 1;
}
