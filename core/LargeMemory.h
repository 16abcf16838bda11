#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vellomark {

// Asks the operating system to back the buffer with large pages where it can. A picture's
// buffers are megabytes that are touched once; on virtual machines, taking fresh memory
// one small page at a time costs as much as compressing the picture. Only a hint: it
// changes nothing but speed, and does nothing where large pages are not offered.
void preferLargePages(void* data, std::size_t size);

struct LargeBufferDeleter
{
    void operator()(std::uint8_t* data) const;
};

// A buffer of the size, aligned so that all of it can have large pages. Throws
// std::bad_alloc when there is not enough memory.
using LargeBuffer = std::unique_ptr<std::uint8_t[], LargeBufferDeleter>;
LargeBuffer allocateLargeBuffer(std::size_t size);

// Memory straight from the system, of which only the pages written to are ever taken: for
// output whose worst case is far larger than what is usually written. Throws
// std::bad_alloc when there is not enough memory.
class MappedBuffer
{
public:
    explicit MappedBuffer(std::size_t size);
    ~MappedBuffer();
    MappedBuffer(const MappedBuffer&) = delete;
    MappedBuffer& operator=(const MappedBuffer&) = delete;

    std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

// For a process that makes one template and ends: lets the C heap hand out `size` bytes
// of large pages and keep every block it is given back, so the decoder's, the bitmap
// reader's and the encoder's megabytes reuse each other's memory instead of each taking
// fresh memory one small page at a time. Memory given back is not returned to the system
// until the process ends, so a long-running process must not call this. Only a hint, like
// preferLargePages: it does nothing where the C library or the system offers no such
// thing.
void prepareHeapForOnePicture(std::size_t size);

} // namespace vellomark
