#include "picture/HeifCanvas.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>
#include <limits>

namespace vellomark::picture {

namespace {

// More than the boxes that describe any real picture (its data lies elsewhere).
constexpr qint64 kMostMetaBytes = 4 * 1024 * 1024;

quint32 fourCc(const char (&name)[5])
{
    return qFromBigEndian<quint32>(name);
}

// Reads big-endian numbers from bytes in memory; any read past the end fails the reader.
class Bytes
{
public:
    explicit Bytes(const QByteArray& bytes, qint64 from = 0, qint64 to = -1)
        : m_bytes(bytes)
        , m_at(from)
        , m_end(to < 0 ? bytes.size() : to)
    {}

    bool ok() const { return m_ok; }
    qint64 at() const { return m_at; }
    qint64 end() const { return m_end; }
    bool atEnd() const { return m_at >= m_end; }

    quint64 number(int bytes)
    {
        if (bytes < 0 || bytes > 8 || m_at + bytes > m_end) {
            m_ok = false;
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | uchar(m_bytes[m_at++]);
        return value;
    }

    void skip(qint64 bytes)
    {
        if (bytes < 0 || m_at + bytes > m_end)
            m_ok = false;
        else
            m_at += bytes;
    }

private:
    const QByteArray& m_bytes;
    qint64 m_at;
    qint64 m_end;
    bool m_ok = true;
};

struct Box
{
    quint32 type = 0;
    qint64 payload = 0; // where its contents start
    qint64 end = 0;
};

// The next box in `bytes`, from its size and type; none at the end or where it does not fit.
std::optional<Box> nextBox(Bytes& bytes)
{
    if (bytes.atEnd())
        return std::nullopt;
    const qint64 start = bytes.at();
    quint64 size = bytes.number(4);
    Box box;
    box.type = quint32(bytes.number(4));
    if (size == 1)
        size = bytes.number(8);
    else if (size == 0)
        size = quint64(bytes.end() - start);
    box.payload = bytes.at();
    if (!bytes.ok() || size < quint64(box.payload - start) || size > quint64(bytes.end() - start))
        return std::nullopt;
    box.end = start + qint64(size);
    bytes.skip(box.end - box.payload);
    return box;
}

struct Location
{
    int method = 0;     // 0: in the file, 1: in the meta box's idat
    quint64 offset = 0; // of the first extent
};

struct Meta
{
    quint32 primary = 0;
    quint32 primaryType = 0;
    std::optional<Location> primaryLocation;
    qint64 idat = -1; // where the idat box's contents start in the meta bytes
    qint64 idatEnd = -1;
};

void readPitm(Bytes bytes, Meta& meta)
{
    const int version = int(bytes.number(1));
    bytes.skip(3);
    meta.primary = quint32(bytes.number(version == 0 ? 2 : 4));
}

// The item types, from the entries of version 2 and 3 (older ones have none).
bool readIinf(const QByteArray& data, const Box& iinf, Meta& meta, quint32 wanted)
{
    Bytes bytes(data, iinf.payload, iinf.end);
    const int version = int(bytes.number(1));
    bytes.skip(3);
    bytes.number(version == 0 ? 2 : 4);
    while (bytes.ok()) {
        const std::optional<Box> entry = nextBox(bytes);
        if (!entry)
            break;
        if (entry->type != fourCc("infe"))
            continue;
        Bytes infe(data, entry->payload, entry->end);
        const int entryVersion = int(infe.number(1));
        infe.skip(3);
        if (entryVersion < 2)
            continue;
        const quint32 item = quint32(infe.number(entryVersion == 2 ? 2 : 4));
        infe.skip(2);
        const quint32 type = quint32(infe.number(4));
        if (infe.ok() && item == wanted)
            meta.primaryType = type;
    }
    return bytes.ok();
}

bool readIloc(const QByteArray& data, const Box& iloc, Meta& meta, quint32 wanted)
{
    Bytes bytes(data, iloc.payload, iloc.end);
    const int version = int(bytes.number(1));
    bytes.skip(3);
    const int sizes = int(bytes.number(1));
    const int offsetSize = sizes >> 4;
    const int lengthSize = sizes & 15;
    const int moreSizes = int(bytes.number(1));
    const int baseOffsetSize = moreSizes >> 4;
    const int indexSize = version >= 1 ? moreSizes & 15 : 0;
    const quint64 items = bytes.number(version < 2 ? 2 : 4);
    for (quint64 i = 0; i < items && bytes.ok(); ++i) {
        const quint32 item = quint32(bytes.number(version < 2 ? 2 : 4));
        const int method = version >= 1 ? int(bytes.number(2) & 15) : 0;
        bytes.skip(2); // data reference
        const quint64 base = bytes.number(baseOffsetSize);
        const quint64 extents = bytes.number(2);
        std::optional<quint64> first;
        for (quint64 e = 0; e < extents && bytes.ok(); ++e) {
            bytes.number(indexSize);
            const quint64 offset = bytes.number(offsetSize);
            bytes.number(lengthSize);
            if (!first)
                first = offset;
        }
        if (bytes.ok() && item == wanted && first)
            meta.primaryLocation = Location{method, base + *first};
    }
    return bytes.ok();
}

// Reads the grid's or overlay's header, at `location`: the canvas size follows a version
// and flags byte (flag 1: 32-bit sizes), after the grid's rows and columns or the
// overlay's four fill values.
std::optional<QSize> readCanvas(QIODevice& device, const QByteArray& data, const Meta& meta,
                                const Location& location)
{
    const int before = meta.primaryType == fourCc("grid") ? 2 : 8;
    QByteArray header;
    if (location.method == 1) {
        if (meta.idat < 0 || location.offset > quint64(meta.idatEnd - meta.idat))
            return std::nullopt;
        const qint64 from = meta.idat + qint64(location.offset);
        header = data.mid(from, std::min<qint64>(2 + before + 8, meta.idatEnd - from));
    } else if (location.method == 0) {
        if (location.offset > quint64(std::numeric_limits<qint64>::max()) ||
            !device.seek(qint64(location.offset)))
            return std::nullopt;
        header = device.read(2 + before + 8);
    } else {
        return std::nullopt;
    }
    Bytes bytes(header);
    bytes.skip(1);
    const bool large = bytes.number(1) & 1;
    bytes.skip(before);
    const quint64 width = bytes.number(large ? 4 : 2);
    const quint64 height = bytes.number(large ? 4 : 2);
    if (!bytes.ok())
        return std::nullopt;
    const quint64 most = quint64(std::numeric_limits<int>::max());
    return QSize(int(std::min(width, most)), int(std::min(height, most)));
}

} // namespace

std::optional<QSize> heifCanvasSize(QIODevice& device)
{
    if (!device.seek(0))
        return std::nullopt;
    // The meta box, among the file's first boxes (after its file type box).
    QByteArray meta;
    for (int box = 0; box < 16 && meta.isEmpty(); ++box) {
        const QByteArray header = device.read(16);
        if (header.size() < 8)
            return std::nullopt;
        quint64 size = qFromBigEndian<quint32>(header.constData());
        qint64 headerSize = 8;
        if (size == 1 && header.size() == 16) {
            size = qFromBigEndian<quint64>(header.constData() + 8);
            headerSize = 16;
        }
        const qint64 start = device.pos() - header.size();
        if (size == 0)
            size = quint64(device.size() - start);
        if (size < quint64(headerSize) || size > quint64(device.size() - start))
            return std::nullopt;
        if (header.mid(4, 4) == "meta") {
            if (size > quint64(kMostMetaBytes) || !device.seek(start + headerSize))
                return std::nullopt;
            meta = device.read(qint64(size) - headerSize);
            if (meta.size() != qint64(size) - headerSize)
                return std::nullopt;
        } else if (!device.seek(start + qint64(size))) {
            return std::nullopt;
        }
    }
    if (meta.isEmpty())
        return std::nullopt;

    // The meta box is a full box: its version and flags, then its children.
    Bytes children(meta, 4);
    Meta found;
    std::optional<Box> iinf;
    std::optional<Box> iloc;
    while (const std::optional<Box> box = nextBox(children)) {
        if (box->type == fourCc("pitm"))
            readPitm(Bytes(meta, box->payload, box->end), found);
        else if (box->type == fourCc("iinf"))
            iinf = box;
        else if (box->type == fourCc("iloc"))
            iloc = box;
        else if (box->type == fourCc("idat")) {
            found.idat = box->payload;
            found.idatEnd = box->end;
        }
    }
    if (!iinf || !readIinf(meta, *iinf, found, found.primary))
        return std::nullopt;
    if (found.primaryType != fourCc("grid") && found.primaryType != fourCc("iovl"))
        return QSize();
    if (!iloc || !readIloc(meta, *iloc, found, found.primary) || !found.primaryLocation)
        return std::nullopt;
    return readCanvas(device, meta, found, *found.primaryLocation);
}

} // namespace vellomark::picture
