#pragma once

// The layout of a Windows bitmap (BMP) file, where the builder writes its picture, the
// built-in engine reads it back and a person's own bitmap is measured before it is decoded:
// a 14-byte file header, an info header, then the rows of pixels, bottom-up unless the
// height is negative, each padded to whole 32-bit words. All numbers are little-endian.

#include <cstdint>

namespace vellomark::bitmap {

// The file header: "BM", the file's size, two reserved words, where the pixels start.
inline constexpr int kFileHeaderSize = 14;
inline constexpr int kFileSizeAt = 2;     // u32
inline constexpr int kPixelOffsetAt = 10; // u32

// The info header that follows it. Its first word is its size: 40 for the common header
// (BITMAPINFOHEADER) and the larger ones that extend it, 12 for OS/2's first header,
// whose sizes are 16-bit.
inline constexpr int kInfoHeaderSize = 40;
inline constexpr int kOs2InfoHeaderSize = 12;
inline constexpr int kInfoSizeAt = kFileHeaderSize; // u32
inline constexpr int kWidthAt = 18;                 // i32 (u16 in OS/2's header)
inline constexpr int kHeightAt = 22;                // i32, negative: top-down rows
inline constexpr int kOs2HeightAt = 20;             // u16
inline constexpr int kPlanesAt = 26;                // u16, always 1
inline constexpr int kBitsAt = 28;                  // u16 (at 24 in OS/2's header)
inline constexpr int kOs2BitsAt = 24;
inline constexpr int kCompressionAt = 30;     // u32
inline constexpr int kImageSizeAt = 34;       // u32, the pixels' bytes (0 allowed uncompressed)
inline constexpr int kXPixelsPerMetreAt = 38; // i32
inline constexpr int kYPixelsPerMetreAt = 42; // i32

// Compression values under which every row is in the file in full.
inline constexpr std::uint32_t kUncompressed = 0;   // BI_RGB
inline constexpr std::uint32_t kBitFields = 3;      // BI_BITFIELDS
inline constexpr std::uint32_t kAlphaBitFields = 6; // BI_ALPHABITFIELDS

// 96 dots per inch, as pixels a metre.
inline constexpr std::int32_t kScreenPixelsPerMetre = 3780;

// Bytes a row of `width` pixels of `bits` bits takes in the file: whole 32-bit words.
constexpr std::int64_t rowBytes(std::int64_t width, int bits)
{
    return (width * bits + 31) / 32 * 4;
}

} // namespace vellomark::bitmap
