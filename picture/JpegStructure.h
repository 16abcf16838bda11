#pragma once

#include <QSize>
#include <QtGlobal>

class QIODevice;

namespace vellomark::picture {

// What a JPEG file's markers say about the picture, read without decoding any of it.
struct JpegStructure
{
    bool hasFrame = false; // a frame header (SOFn) was found
    bool damaged = false;  // its markers break the format's rules: libjpeg refuses it
    bool ended = false;    // the end-of-picture marker was reached
    QSize size;            // from the frame header
    bool progressive = false;
    bool arithmetic = false; // arithmetic coding: no least number of bits a block
    int scans = 0;
    qint64 blocks = 0;         // 8 x 8 blocks of all components
    qint64 bufferedBlocks = 0; // the same, each component rounded up to whole MCUs

    // The fewest bytes that can code every block: Huffman coding spends at least one bit
    // on each block's DC difference, whatever the picture.
    qint64 leastBytes() const { return arithmetic ? 0 : (blocks + 7) / 8; }
    // Memory libjpeg holds for the coefficients when it must keep all of them: with
    // several scans (progressive, or components in scans of their own) every block's 64
    // coefficients of 2 bytes stay until the last scan.
    qint64 coefficientBytes() const { return progressive || scans > 1 ? bufferedBlocks * 128 : 0; }
};

// Walks the markers of the JPEG file in `device` from its current position to its
// end-of-picture marker or its end, as libjpeg would, skipping the coded data. Reads the
// whole file, but only looks at each byte once.
JpegStructure readJpegStructure(QIODevice& device);

} // namespace vellomark::picture
