#include "LargeMemory.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace vellomark {

namespace {

constexpr std::size_t largePage = std::size_t(2) << 20;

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
    std::free(data);
}

LargeBuffer allocateLargeBuffer(std::size_t size)
{
    const std::size_t rounded = roundUp(std::max<std::size_t>(size, 1), largePage);
    auto* data = static_cast<std::uint8_t*>(std::aligned_alloc(largePage, rounded));
    if (!data)
        throw std::bad_alloc();
    preferLargePages(data, rounded);
    return LargeBuffer(data);
}

} // namespace vellomark
