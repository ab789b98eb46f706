#pragma once

#include "audiofiles/mpeg/NMPEGBitReader.h"
#include "audiofiles/mpeg/NMPEGHuffmanTables.h"

#include <cstdint>
#include <vector>

/// Decodes the symbols of one Layer III code book through lookup tables of up to `kRootBits` bits a level,
/// built from the book's code list; a complete prefix code decodes every bit sequence.
class NMPEGHuffmanDecoder {
public:
    static constexpr int32_t kRootBits = 8;

    /// Builds the tables of `book`; false when its code list is no complete prefix code (an empty book is
    /// complete: it decodes nothing and consumes no bit).
    bool Build(const NMPEGHuffmanBook& book);

    /// The next symbol: row × 16 + column (x × 16 + y for pairs, the quadruple's four bits for quadruples).
    int32_t Decode(NMPEGBitReader& reader) const noexcept {
        const Entry* level = entries_.data();
        int32_t bits = kRootBits;
        for (;;) {
            const Entry entry = level[reader.Peek(bits)];
            if (entry.leaf) {
                reader.Skip(entry.bits);
                return entry.value;
            }
            reader.Skip(bits);
            bits = entry.bits;
            level = entries_.data() + entry.value;
        }
    }

    /// The decoders of the 32 pair books by table number (an empty one for numbers without a book) and of
    /// the two quadruple books, built once for the process.
    static const NMPEGHuffmanDecoder& Pairs(int32_t table) noexcept;
    static const NMPEGHuffmanDecoder& Quads(int32_t table) noexcept;

private:
    struct Entry {
        /// Leaf: the symbol. Otherwise the index of the next level's first entry.
        int32_t value : 24;
        /// Leaf: the bits that the symbol's code takes at this level. Otherwise the next level's width.
        uint32_t bits : 7;
        uint32_t leaf : 1;
    };

    /// Fills the level of `width` bits at `first` for the codes that begin with `prefix` (`depth` bits).
    bool BuildLevel(const NMPEGHuffmanBook& book, int32_t first, int32_t width, uint32_t prefix,
                    int32_t depth);

    std::vector<Entry> entries_;
};
