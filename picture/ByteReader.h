#pragma once

#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <vector>

namespace vellomark::picture {

// Reads a file forwards through a buffer of its own, for walking a picture's structure:
// byte by byte where the structure is, skipping (and seeking past) what it need not see.
class ByteReader
{
public:
    explicit ByteReader(QIODevice& device)
        : m_device(device)
    {}

    // The next byte, or -1 at the end.
    int next()
    {
        if (m_at == m_end && !refill())
            return -1;
        return static_cast<unsigned char>(m_buffer[m_at++]);
    }

    // A big-endian number of `bytes` bytes, or -1 when the file ends first.
    qint64 nextNumber(int bytes)
    {
        qint64 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const int byte = next();
            if (byte < 0)
                return -1;
            value = (value << 8) | byte;
        }
        return value;
    }

    // A little-endian 16-bit number, or -1 when the file ends first.
    int nextLittle16()
    {
        const int low = next();
        const int high = next();
        return low < 0 || high < 0 ? -1 : low | (high << 8);
    }

    // The next `count` bytes, or as many as the file still has.
    QByteArray nextBytes(qint64 count)
    {
        QByteArray bytes;
        while (count > 0) {
            if (m_at == m_end && !refill())
                break;
            const qint64 taken = std::min(count, m_end - m_at);
            bytes.append(m_buffer.data() + m_at, qsizetype(taken));
            m_at += taken;
            count -= taken;
        }
        return bytes;
    }

    // Skips `count` bytes; false when the file ends first.
    bool skip(qint64 count)
    {
        const qint64 buffered = m_end - m_at;
        if (count <= buffered) {
            m_at += count;
            return true;
        }
        const qint64 to = m_device.pos() + (count - buffered);
        m_at = m_end = 0;
        return to <= m_device.size() && m_device.seek(to);
    }

    // Moves to the next byte of `value`; false when there is none.
    bool findByte(unsigned char value)
    {
        for (;;) {
            const void* found =
                std::memchr(m_buffer.data() + m_at, value, std::size_t(m_end - m_at));
            if (found) {
                m_at = static_cast<const char*>(found) - m_buffer.data();
                return true;
            }
            m_at = m_end;
            if (!refill())
                return false;
        }
    }

private:
    bool refill()
    {
        const qint64 got = m_device.read(m_buffer.data(), qint64(m_buffer.size()));
        if (got <= 0)
            return false;
        m_at = 0;
        m_end = got;
        return true;
    }

    QIODevice& m_device;
    std::vector<char> m_buffer = std::vector<char>(64 * 1024);
    qint64 m_at = 0;
    qint64 m_end = 0;
};

} // namespace vellomark::picture
