// Shows that the Windows build of Qt runs with the DLLs and plugins staged beside it: the
// Windows platform plugin starts, the Windows Vista style loads, and each picture format
// Vellomark reads round-trips through its plugin (written, then read back, for the formats
// Qt can write; a GIF from its bytes). One line per check, then "N passed, N failed".

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPushButton>
#include <QStyle>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Check
{
    std::string name;
    std::function<std::string()> run; // empty when it holds
};

QImage sample()
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    return image;
}

// Writes the sample in FORMAT and reads it back; lossy formats may differ a little.
std::string roundTrip(const char* format)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, format);
    if (!writer.write(sample()))
        return "cannot write: " + writer.errorString().toStdString();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in, format);
    const QImage back = reader.read();
    if (back.isNull())
        return "cannot read back: " + reader.errorString().toStdString();
    if (back.size() != sample().size())
        return "read back at another size";
    const QRgb pixel = back.pixel(40, 30);
    if (qAbs(qRed(pixel) - 160) > 12 || qAbs(qGreen(pixel) - 150) > 12)
        return "read back with other colours";
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QPushButton button(QStringLiteral("Start Creating Template"));
    button.show();
    QApplication::processEvents();

    // A 1x1 GIF, as Qt has no GIF writer.
    static const unsigned char gif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

    const std::vector<Check> checks{
        {"the platform plugin is windows",
         [] {
             const QString name = QGuiApplication::platformName();
             return name == QLatin1String("windows") ? std::string() : name.toStdString();
         }},
        {"the style is windowsvista",
         [] {
             const QString name = QApplication::style()->name();
             return name == QLatin1String("windowsvista") ? std::string() : name.toStdString();
         }},
        {"JPEG",
         [] {
             return roundTrip("jpeg");
         }},
        {"PNG",
         [] {
             return roundTrip("png");
         }},
        {"BMP",
         [] {
             return roundTrip("bmp");
         }},
        {"ICO",
         [] {
             return roundTrip("ico");
         }},
        {"WebP",
         [] {
             return roundTrip("webp");
         }},
        {"TIFF",
         [] {
             return roundTrip("tiff");
         }},
        {"GIF",
         [] {
             QImage image;
             if (!image.loadFromData(gif, sizeof gif, "gif"))
                 return std::string("cannot read");
             return image.pixel(0, 0) == qRgb(255, 0, 0) ? std::string()
                                                         : std::string("wrong colour");
         }},
    };
    int passed = 0;
    int failed = 0;
    for (const Check& check : checks) {
        const std::string problem = check.run();
        std::printf("%s %s%s%s\n", problem.empty() ? "PASS" : "FAIL", check.name.c_str(),
                    problem.empty() ? "" : ": ", problem.c_str());
        ++(problem.empty() ? passed : failed);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
