/*
 * Compiles code lists into chained lookup tables held in one array, so that decoding takes one
 * lookup per level instead of a search. Build starts an 8-bit root level and BuildLevel recurses
 * for longer codes, rejecting lists whose codes overlap or leave a gap. The finished decoders live
 * in one shared object, created on first use and constant afterwards.
 */
#include "audiofiles/mpeg/NMPEGHuffman.h"

#include <algorithm>

namespace {

int32_t SymbolCount(const NMPEGHuffmanBook& book) noexcept {
    return book.rows * book.columns;
}

/// The longest code that begins with the `depth` bits of `prefix`; 0 when none does.
int32_t LongestBelow(const NMPEGHuffmanBook& book, uint32_t prefix, int32_t depth) noexcept {
    int32_t longest = 0;
    for (int32_t s = 0; s < SymbolCount(book); ++s) {
        const int32_t length = book.lengths[s];
        if (length > depth && (static_cast<uint32_t>(book.codes[s]) >> (length - depth)) == prefix)
            longest = std::max(longest, length);
    }
    return longest;
}

} // namespace

bool NMPEGHuffmanDecoder::Build(const NMPEGHuffmanBook& book) {
    // Entries start as leaves that take no bits and give 0, which is all an empty book needs.
    entries_.assign(size_t{1} << kRootBits, Entry{0, 0, 1});
    if (book.rows == 0)
        return true;
    return BuildLevel(book, 0, kRootBits, 0, 0);
}

bool NMPEGHuffmanDecoder::BuildLevel(const NMPEGHuffmanBook& book, int32_t first, int32_t width,
                                     uint32_t prefix, int32_t depth) {
    std::vector<bool> filled(size_t{1} << width, false);
    for (int32_t s = 0; s < SymbolCount(book); ++s) {
        const int32_t length = book.lengths[s];
        const uint32_t code = book.codes[s];
        // Codes of at most depth bits were placed in a level above, and codes with another prefix
        // belong to a different branch.
        if (length <= depth || length > 24 || (code >> (length - depth)) != prefix || (code >> length) != 0)
            continue;
        const int32_t rest = length - depth;
        if (rest > width)
            continue;
        // A code that ends inside this level fills every entry whose leading bits are its own.
        const uint32_t own = code & ((1u << rest) - 1);
        // With width 8, the 3-bit code 101 starts at 5 << 5 = 160 and fills 32 entries, 160 to
        // 191.
        const uint32_t start = own << (width - rest);
        for (uint32_t i = start; i < start + (1u << (width - rest)); ++i) {
            if (filled[i])
                return false;
            filled[i] = true;
            entries_[static_cast<size_t>(first) + i] =
                Entry{(s / book.columns) << 4 | s % book.columns, static_cast<uint32_t>(rest), 1};
        }
    }
    for (uint32_t i = 0; i < (1u << width); ++i) {
        if (filled[i])
            continue;
        const uint32_t nextPrefix = prefix << width | i;
        const int32_t longest = LongestBelow(book, nextPrefix, depth + width);
        // No code continues this bit pattern, so the list has a gap and is not complete.
        if (longest == 0)
            return false;
        // The next level is just wide enough for the longest code left, up to 8 bits.
        const int32_t nextWidth = std::min(longest - depth - width, kRootBits);
        // Levels are linked by index, not by pointer, because the resize may move the array.
        const auto next = static_cast<int32_t>(entries_.size());
        entries_.resize(entries_.size() + (size_t{1} << nextWidth), Entry{0, 0, 1});
        entries_[static_cast<size_t>(first) + i] = Entry{next, static_cast<uint32_t>(nextWidth), 0};
        if (!BuildLevel(book, next, nextWidth, nextPrefix, depth + width))
            return false;
    }
    return true;
}

namespace {

struct Decoders {
    NMPEGHuffmanDecoder pairs[32];
    NMPEGHuffmanDecoder quads[2];
    Decoders() {
        for (int32_t t = 0; t < 32; ++t)
            pairs[t].Build(kMPEGPairBooks[t]);
        for (int32_t t = 0; t < 2; ++t)
            quads[t].Build(kMPEGQuadBooks[t]);
    }
};

const Decoders& AllDecoders() {
    static const Decoders decoders;
    return decoders;
}

} // namespace

const NMPEGHuffmanDecoder& NMPEGHuffmanDecoder::Pairs(int32_t table) noexcept {
    return AllDecoders().pairs[table & 31];
}

const NMPEGHuffmanDecoder& NMPEGHuffmanDecoder::Quads(int32_t table) noexcept {
    return AllDecoders().quads[table & 1];
}
