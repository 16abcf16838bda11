#include "picture/JpegStructure.h"

#include "picture/ByteReader.h"

#include <algorithm>

namespace vellomark::picture {

namespace {

enum Marker : int
{
    SOI = 0xd8,
    EOI = 0xd9,
    SOS = 0xda,
    RST0 = 0xd0,
    RST7 = 0xd7,
    TEM = 0x01,
};

bool isFrameHeader(int marker)
{
    // SOF0-SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}

enum class Frame
{
    Read,
    Broken,
    CutShort,
};

// The frame header's payload: precision, height, width, then each component's identifier,
// sampling factors and quantisation table.
Frame readFrame(ByteReader& reader, int marker, qint64 length, JpegStructure& jpeg)
{
    if (length < 6)
        return Frame::Broken;
    const int precision = reader.next(); // libjpeg says whether it takes it
    const qint64 height = reader.nextNumber(2);
    const qint64 width = reader.nextNumber(2);
    const int count = reader.next();
    if (precision < 0 || height < 0 || width < 0 || count < 0)
        return Frame::CutShort;
    if (count < 1 || length != 6 + 3 * qint64(count))
        return Frame::Broken;
    struct Sampling
    {
        int h;
        int v;
    };
    Sampling sampling[255];
    int hMax = 1;
    int vMax = 1;
    for (int i = 0; i < count; ++i) {
        const int identifier = reader.next();
        const int factors = reader.next();
        if (identifier < 0 || factors < 0 || reader.next() < 0)
            return Frame::CutShort;
        sampling[i] = {factors >> 4, factors & 15};
        if (sampling[i].h < 1 || sampling[i].h > 4 || sampling[i].v < 1 || sampling[i].v > 4)
            return Frame::Broken;
        hMax = std::max(hMax, sampling[i].h);
        vMax = std::max(vMax, sampling[i].v);
    }
    jpeg.hasFrame = true;
    jpeg.size = QSize(int(width), int(height));
    jpeg.progressive = marker == 0xc2 || marker == 0xc6 || marker == 0xca || marker == 0xce;
    jpeg.arithmetic = marker >= 0xc9;
    for (int i = 0; i < count; ++i) {
        // A component's blocks cover its share of the picture; in MCUs they are whole
        // groups of its sampling factors.
        const qint64 across = ceilDiv(ceilDiv(width * sampling[i].h, hMax), 8);
        const qint64 down = ceilDiv(ceilDiv(height * sampling[i].v, vMax), 8);
        jpeg.blocks += across * down;
        jpeg.bufferedBlocks += ceilDiv(across, sampling[i].h) * sampling[i].h *
                               (ceilDiv(down, sampling[i].v) * sampling[i].v);
    }
    return Frame::Read;
}

// The next marker, skipping anything else before it as libjpeg does (with a warning);
// -1 at the end of the file.
int nextMarker(ByteReader& reader)
{
    for (;;) {
        if (!reader.findByte(0xff))
            return -1;
        reader.next();
        int byte = reader.next();
        while (byte == 0xff)
            byte = reader.next();
        if (byte != 0)
            return byte;
    }
}

// After the start of a scan: the coded data runs to the next marker that is neither a
// stuffed zero nor a restart. Returns that marker, or -1 when the file ends first.
int skipCodedData(ByteReader& reader)
{
    for (;;) {
        const int marker = nextMarker(reader);
        if (marker < RST0 || marker > RST7)
            return marker;
    }
}

} // namespace

JpegStructure readJpegStructure(QIODevice& device)
{
    JpegStructure jpeg;
    ByteReader reader(device);
    if (reader.next() != 0xff || reader.next() != SOI)
        return jpeg;
    int marker = nextMarker(reader);
    while (marker >= 0) {
        if (marker == EOI) {
            jpeg.ended = true;
            return jpeg;
        }
        if (marker == TEM || (marker >= RST0 && marker <= RST7) || marker == SOI) {
            marker = nextMarker(reader);
            continue;
        }
        const qint64 length = reader.nextNumber(2);
        if (length < 0)
            return jpeg;
        if (length < 2) {
            jpeg.damaged = true;
            return jpeg;
        }
        if (isFrameHeader(marker)) {
            // libjpeg takes one frame.
            const Frame frame =
                jpeg.hasFrame ? Frame::Broken : readFrame(reader, marker, length - 2, jpeg);
            if (frame != Frame::Read) {
                jpeg.damaged = frame == Frame::Broken;
                return jpeg;
            }
            marker = nextMarker(reader);
        } else if (marker == SOS) {
            if (!jpeg.hasFrame) {
                jpeg.damaged = true;
                return jpeg;
            }
            ++jpeg.scans;
            if (!reader.skip(length - 2))
                return jpeg;
            marker = skipCodedData(reader);
        } else {
            if (!reader.skip(length - 2))
                return jpeg;
            marker = nextMarker(reader);
        }
    }
    return jpeg;
}

} // namespace vellomark::picture
