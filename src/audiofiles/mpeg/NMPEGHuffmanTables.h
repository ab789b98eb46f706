#pragma once

#include <cstdint>

/// One Huffman code book of Layer III: `rows` × `columns` symbols. The pair books hold the pairs (x, y)
/// with x the row and y the column; the quadruple books one row of 16 quadruples (v, w, x, y as the bits
/// of the column, v highest). Entry row × columns + column holds the code word, right-aligned, and its
/// length in bits. Values of 15 in a book with `linbits` are followed by that many bits of escape, added
/// to 15.
struct NMPEGHuffmanBook {
    int32_t rows;
    int32_t columns;
    int32_t linbits;
    const uint16_t* codes;
    const uint8_t* lengths;
};

/// The 32 pair books by table number; numbers 0, 4 and 14 have no code (0 rows): their pairs are zeros.
extern const NMPEGHuffmanBook kMPEGPairBooks[32];
/// The two quadruple books of the count-1 region: A (variable length) and B (four bits each).
extern const NMPEGHuffmanBook kMPEGQuadBooks[2];
