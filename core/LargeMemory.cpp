#include "core/LargeMemory.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <new>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <malloc.h>
#include <windows.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vellomark {

namespace {

constexpr std::size_t largePage = std::size_t(2) << 20;

// Held for the life of the process; volatile, as nothing reads it and the compiler would
// otherwise leave out the allocation.
void* volatile unalignedHead = nullptr;

bool heapPrepared = false;

std::uintptr_t roundUp(std::uintptr_t value, std::size_t to)
{
    return (value + to - 1) & ~std::uintptr_t(to - 1);
}

} // namespace

void preferLargePages(void* data, std::size_t size)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    const auto begin = roundUp(reinterpret_cast<std::uintptr_t>(data), largePage);
    const auto end =
        (reinterpret_cast<std::uintptr_t>(data) + size) & ~std::uintptr_t(largePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

void LargeBufferDeleter::operator()(std::uint8_t* data) const
{
#ifdef Q_OS_WIN
    // Windows' C library has no aligned_alloc; its aligned blocks have a free of their own.
    _aligned_free(data);
#else
    std::free(data);
#endif
}

LargeBuffer allocateLargeBuffer(std::size_t size)
{
    // The prepared heap has large pages already; aligning a block there would only make
    // the heap take a fresh large page or two around it, instead of reusing given-back
    // memory.
    if (heapPrepared) {
        auto* data = static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(size, 1)));
        if (!data)
            throw std::bad_alloc();
        return LargeBuffer(data);
    }
    const std::size_t rounded = roundUp(std::max<std::size_t>(size, 1), largePage);
#ifdef Q_OS_WIN
    auto* data = static_cast<std::uint8_t*>(_aligned_malloc(rounded, largePage));
#else
    auto* data = static_cast<std::uint8_t*>(std::aligned_alloc(largePage, rounded));
#endif
    if (!data)
        throw std::bad_alloc();
    preferLargePages(data, rounded);
    return LargeBuffer(data);
}

MappedBuffer::MappedBuffer(std::size_t size)
    : m_size(std::max<std::size_t>(size, 1))
{
#ifdef Q_OS_UNIX
    void* data =
        ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    m_data = static_cast<std::uint8_t*>(data);
#elif defined(Q_OS_WIN)
    // Zeroed pages of their own, given back to the system as soon as the buffer goes.
    m_data = static_cast<std::uint8_t*>(
        ::VirtualAlloc(nullptr, m_size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!m_data)
        throw std::bad_alloc();
#else
    m_data = static_cast<std::uint8_t*>(std::malloc(m_size));
    if (!m_data)
        throw std::bad_alloc();
#endif
    preferLargePages(m_data, m_size);
}

MappedBuffer::~MappedBuffer()
{
#ifdef Q_OS_UNIX
    ::munmap(m_data, m_size);
#elif defined(Q_OS_WIN)
    ::VirtualFree(m_data, 0, MEM_RELEASE);
#else
    std::free(m_data);
#endif
}

void prepareHeapForOnePicture(std::size_t size)
{
#if defined(__GLIBC__) && defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    // Every block comes from the heap, however large, and the heap keeps what is given
    // back: a photograph decoded whole (54 MB at 24 megapixels) is given back once its
    // slide's part is written, and the bitmap read back and the template's encoders take
    // its memory instead of fresh memory.
    constexpr int kept = 1 << 30;
    if (::mallopt(M_MMAP_MAX, 0) != 1 || ::mallopt(M_TRIM_THRESHOLD, kept) != 1)
        return;
    // Grow the heap once by the whole size, up to 30 MB, and mark it for large pages before
    // anything is written to it; what the heap hands out later comes from there. (A larger
    // stretch on large pages measured slower: on a virtual machine the first touch of a
    // large page sometimes costs ten times the usual.)
    constexpr std::size_t largePaged = std::size_t(30) << 20;
    void* block = std::malloc(std::min(size, largePaged));
    if (!block)
        return;
    auto* const heapEnd = static_cast<std::uint8_t*>(::sbrk(0));
    auto* const begin = static_cast<std::uint8_t*>(block);
    if (heapEnd != reinterpret_cast<std::uint8_t*>(-1) && heapEnd > begin)
        preferLargePages(begin, std::size_t(heapEnd - begin));
    // The next large block would start where this one did, up to 2 MB before the first
    // large page: the picture's first megabyte would take small pages after all. A block
    // that is never touched holds that stretch, so the picture starts on large pages.
    const std::size_t head = roundUp(reinterpret_cast<std::uintptr_t>(begin), largePage) -
                             reinterpret_cast<std::uintptr_t>(begin);
    std::free(block);
    if (head >= 64 && !unalignedHead)
        unalignedHead = std::malloc(head);
    heapPrepared = true;
#else
    Q_UNUSED(size);
#endif
}

} // namespace vellomark
