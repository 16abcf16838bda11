// Everything a person may bring that is not a picture Vellomark can use: each refused with
// one sentence naming the file and the cause, without a crash, without waiting, and
// without the memory a picture bomb asks for.

#include "picture/PictureLoader.h"
#include "tests/picture/HeifSamples.h"
#include "tests/picture/PictureSamples.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace vellomark;
using namespace vellomark::picture;
using namespace vellomark::testing;
using namespace Qt::StringLiterals;

namespace {

// Where the file comes from: bytes written to it, or something else under its name.
enum class Source
{
    Bytes,
    Missing,
    Folder,
    LinkToFolder,
    Pipe,
    Device,
    Unreadable,
};

// The bytes of the JPEG up to the end of its first scan's header.
QByteArray upToFirstScan(const QByteArray& jpeg)
{
    for (qsizetype at = 2; at + 4 <= jpeg.size();) {
        const uchar marker = uchar(jpeg[at + 1]);
        const int length = qFromBigEndian<quint16>(jpeg.constData() + at + 2);
        if (marker == 0xda)
            return jpeg.left(at + 2 + length);
        at += 2 + length;
    }
    return {};
}

// A progressive JPEG claiming 20000 x 9000 pixels, three components at full resolution
// (4:4:4), with a megabyte of coded data: as many bytes as Huffman coding could need, but
// libjpeg would hold 1 GB of coefficients for it.
QByteArray progressiveCoefficientBomb()
{
    QByteArray jpeg = withJpegSize(encoded(photoLike({16, 16}), "jpeg", 90, true), 20000, 9000);
    const qsizetype frame = jpeg.indexOf("\xff\xc2");
    jpeg[frame + 11] = char(0x11); // the first component's sampling, was 2 x 2
    return upToFirstScan(jpeg) + QByteArray(1'100'000, '\0') + "\xff\xd9";
}

// A 16-bit RGB PNG of 12000 x 12000 pixels with as much data as deflate would need at
// the least: decoding it would take 1.1 GB at the 8 bytes a pixel Qt decodes it to.
QByteArray sixteenBitPngBomb()
{
    const QByteArray header =
        bigEndian32(12000) + bigEndian32(12000) + QByteArray("\x10\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n") + pngChunk("IHDR", header) +
           pngChunk("IDAT", QByteArray(840'000, '\0')) + pngChunk("IEND", {});
}

// The HEIC file with every image spatial extent ("ispe") box claiming this size.
QByteArray withHeicSize(QByteArray heic, quint32 width, quint32 height)
{
    for (qsizetype at = heic.indexOf("ispe"); at >= 0; at = heic.indexOf("ispe", at + 4)) {
        qToBigEndian(width, heic.data() + at + 8);
        qToBigEndian(height, heic.data() + at + 12);
    }
    return heic;
}

// Peak memory of the process since the last reset, where Linux can tell.
std::optional<qint64> peakResidentBytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return std::nullopt;
}

// Starts the peak anew from what the process holds now.
bool resetPeakResident()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

#ifdef Q_OS_LINUX
// For a test run as root: root reads a file whatever its permissions, unless this thread
// lets go of the capabilities that let it (given back at the end of the scope).
class WithoutReadingAnyFile
{
public:
    WithoutReadingAnyFile()
    {
        if (::geteuid() != 0)
            return;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutReadingAnyFile()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutReadingAnyFile(const WithoutReadingAnyFile&) = delete;
    WithoutReadingAnyFile& operator=(const WithoutReadingAnyFile&) = delete;

    bool canTest() const { return ::geteuid() != 0 || m_dropped; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};
#endif

constexpr qint64 kMostPeakGrowth = 64 * 1024 * 1024;

} // namespace

Q_DECLARE_METATYPE(Source)

class PictureRefusalsTest : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();

private:
    QString prepare(Source source, const QByteArray& bytes);

    QTemporaryDir m_folder;
    int m_files = 0;
};

QString PictureRefusalsTest::prepare(Source source, const QByteArray& bytes)
{
    const QString path = m_folder.filePath(u"picture %1.jpg"_s.arg(++m_files));
    switch (source) {
    case Source::Bytes:
    case Source::Unreadable:
    case Source::Missing: {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        file.close();
        if (source == Source::Missing)
            QFile::remove(path); // chosen, then gone before it was read
        if (source == Source::Unreadable)
            QFile::setPermissions(path, {});
        return path;
    }
    case Source::Folder:
        return QDir(m_folder.path()).mkdir(path) ? path : QString();
    case Source::LinkToFolder:
        return QFile::link(m_folder.path(), path) ? path : QString();
    case Source::Pipe:
#ifdef Q_OS_UNIX
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
#else
        return {};
#endif
    case Source::Device:
        return u"/dev/null"_s;
    }
    return {};
}

void PictureRefusalsTest::refused_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");

    const auto file = [](const char* name, const QByteArray& bytes, const QString& cause) {
        QTest::newRow(name) << Source::Bytes << bytes << cause;
    };
    const QString notAPicture = u"it is not a picture file Vellomark can read (JPEG, PNG, BMP, "
                                u"GIF, WebP, TIFF, HEIC)"_s;
    const QString cutShort = u"it is cut short: the file ends before the picture does"_s;
    const QString damaged = u"it is damaged or cut short"_s;
    const QString tooLarge = u"Vellomark takes pictures of up to 30000 pixels on a side and 200 "
                             u"megapixels"_s;
    const QString claims = u", more than a file of "_s;
    const QString memory = u"MB of memory, more than the 800 MB Vellomark allows a picture"_s;

    // Not a file that can be read.
    QTest::newRow("gone before it was read")
        << Source::Missing << QByteArray("x") << u"there is no such file"_s;
    QTest::newRow("a folder") << Source::Folder << QByteArray()
                              << u"it is a folder, not a picture file"_s;
    QTest::newRow("a link to a folder")
        << Source::LinkToFolder << QByteArray() << u"it is a folder, not a picture file"_s;
    QTest::newRow("a pipe nobody writes to")
        << Source::Pipe << QByteArray() << u"it is a pipe, not a picture file"_s;
    QTest::newRow("a device") << Source::Device << QByteArray()
                              << u"it is a device, not a picture file"_s;
    QTest::newRow("no permission to read it")
        << Source::Unreadable << encoded(quarters({64, 36}), "png")
        << u"Vellomark is not allowed to read it"_s;

    // Not a picture, or not one Vellomark reads.
    file("empty", {}, u"the file is empty"_s);
    file("text named .jpg", "Dear Anna,\nthe photos from Sunday are attached.\n", notAPicture);
    file("one byte", "\xff", notAPicture);
    file("noise", QByteArray(4096, '\x5a'), notAPicture);
    file("PPM, which Qt reads but Vellomark does not", encoded(quarters({64, 36}), "ppm"),
         notAPicture);
    file("XPM", encoded(quarters({8, 8}), "xpm"), notAPicture);

    // Damaged or cut short.
    const QImage photo = photoLike({320, 180});
    const QByteArray jpeg = encoded(photo, "jpeg", 90);
    file("JPEG cut in its data", cut(jpeg, 0.6), cutShort);
    file("JPEG cut after its headers", upToFirstScan(jpeg), cutShort);
    file("progressive JPEG cut between scans", cut(encoded(photo, "jpeg", 90, true), 0.5),
         cutShort);
    file("JPEG with its frame header cut", jpeg.left(jpeg.indexOf("\xff\xc0") + 6), cutShort);
    file("JPEG whose scan comes before its frame",
         QByteArray("\xff\xd8\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00\x12\x34\xff\xd9", 16),
         u"it is damaged: its JPEG structure is broken"_s);
    file("PNG cut in its data", cut(encoded(photo, "png"), 0.6), cutShort);
    file("PNG cut after its header", encoded(photo, "png").left(33),
         u"its header claims a 320 x 180 picture"_s + claims);
    file("PNG with a damaged header", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDX", 16),
         u"it is damaged: its PNG structure is broken"_s);
    file("PNG with damaged data",
         QByteArray("\x89PNG\r\n\x1a\n") +
             pngChunk("IHDR", bigEndian32(64) + bigEndian32(36) + QByteArray("\x08\x02\0\0\0", 5)) +
             pngChunk("IDAT", QByteArray(3000, '\x77')) + pngChunk("IEND", {}),
         damaged);
    file("BMP cut short", cut(encoded(photo, "bmp"), 0.6),
         u"its header claims a 320 x 180 picture"_s + claims);
    file("GIF cut short", cut(gifBytes(photo), 0.5), cutShort);
    file("GIF without a picture", gifBytes(photo).left(13 + 768) + ';',
         u"it is damaged: its GIF structure is broken"_s);
    if (QImageReader::supportedImageFormats().contains("webp"))
        file("WebP cut short", cut(encoded(photo, "webp", 90), 0.6), damaged);
    if (QImageReader::supportedImageFormats().contains("tiff"))
        file("TIFF cut short", cut(encoded(photo, "tiff"), 0.6), damaged);
    const QByteArray heicHeader = bigEndian32(24) + "ftypheic" + bigEndian32(0) + "mif1heic";
    file("HEIC header, then noise", heicHeader + QByteArray(2000, '\x33'), u"libheif: "_s);
    if (heicEncoderAvailable())
        file("HEIC cut short", cut(heicBytes(photo), 0.6), u"libheif: "_s);

    // Larger than Vellomark takes, or claiming more than the file holds; refused before
    // anything is decoded.
    file("JPEG header claiming 60000 x 60000", withJpegSize(jpeg, 60000, 60000),
         u"the picture is 60000 x 60000 pixels; "_s + tooLarge);
    file("JPEG header claiming 30001 x 100", withJpegSize(jpeg, 30001, 100),
         u"30001 x 100 pixels"_s);
    file("JPEG header claiming 14000 x 14000", withJpegSize(jpeg, 14000, 14000),
         u"its header claims a 14000 x 14000 picture"_s + claims);
    file("progressive JPEG needing 1 GB of coefficients", progressiveCoefficientBomb(), memory);
    const QByteArray png = encoded(quarters({64, 36}), "png");
    file("PNG header claiming 60000 x 60000", withPngSize(png, 60000, 60000),
         u"60000 x 60000 pixels"_s);
    file("PNG header claiming 15000 x 13000", withPngSize(png, 15000, 13000),
         u"its header claims a 15000 x 13000 picture"_s + claims);
    QImage blank(20000, 20000, QImage::Format_Mono);
    blank.fill(0);
    file("PNG bomb: 400 megapixels in 50 kB", encoded(blank, "png", 0), u"20000 x 20000 pixels"_s);
    blank = QImage();
    file("16-bit PNG needing 1.1 GB", sixteenBitPngBomb(), memory);
    QByteArray gif = gifBytes(quarters({16, 16}));
    qToLittleEndian(quint16(60000), gif.data() + 6);
    qToLittleEndian(quint16(60000), gif.data() + 8);
    file("GIF screen of 60000 x 60000", gif, u"60000 x 60000 pixels"_s);
    file("BMP header claiming 20000 x 9000",
         encoded(quarters({4, 4}), "bmp")
             .left(54)
             .replace(18, 8, QByteArray("\x20\x4e\0\0\x28\x23\0\0", 8)),
         u"its header claims a 20000 x 9000 picture"_s + claims);
    if (heicEncoderAvailable()) {
        const QByteArray heic = heicBytes(quarters({64, 36}));
        file("HEIC claiming 40000 x 40000", withHeicSize(heic, 40000, 40000), u"Vellomark takes"_s);
        file("HEIC claiming 20000 x 12000", withHeicSize(heic, 20000, 12000),
             u"20000 x 12000 pixels"_s);
        // Found by fuzz_pictureloader: libheif 1.15 composes a grid's tiles on the canvas the
        // grid's header asks for, whatever the picture's size; 3 kB took 2 GB and 18 s.
        file("HEIC grid asking for a 29257 x 17219 canvas",
             heicGrid(quarters({64, 36}), {64, 64}, {29257, 17219}),
             u"the picture is 29257 x 17219 pixels; "_s + tooLarge);
        file("HEIC grid asking for a canvas larger than its picture",
             heicGrid(quarters({64, 36}), {64, 64}, {4000, 4000}),
             u"it is damaged: its grid asks for a 4000 x 4000 canvas for a 64 x 36 picture"_s);
    }
}

void PictureRefusalsTest::refused()
{
    QFETCH(Source, source);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);

    const QString path = prepare(source, bytes);
    QVERIFY2(!path.isEmpty(), "the file cannot be made");
    const bool measured = resetPeakResident();
    const std::optional<qint64> before = peakResidentBytes();

    FittedPicture picture;
    {
#ifdef Q_OS_LINUX
        const WithoutReadingAnyFile limited;
        if (source == Source::Unreadable && !limited.canTest())
            QSKIP("root reads every file, and this thread cannot give that up");
#endif
        picture = loadPicture(path, kTarget16x9);
    }

    QVERIFY(!picture.ok());
    QVERIFY(picture.image.isNull());
    const QString named = u"Cannot use the picture \"%1\": "_s.arg(QDir::toNativeSeparators(path));
    QVERIFY2(picture.error.startsWith(named), qPrintable(picture.error));
    QVERIFY2(picture.error.contains(cause), qPrintable(picture.error));
    if (measured && before) {
        const qint64 growth = peakResidentBytes().value_or(0) - *before;
        QVERIFY2(growth < kMostPeakGrowth,
                 qPrintable(u"the peak memory grew by %1 MB"_s.arg(growth / (1024 * 1024))));
    }
}

QTEST_GUILESS_MAIN(PictureRefusalsTest)
#include "tst_picturerefusals.moc"
