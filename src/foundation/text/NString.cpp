/*
 * Holds text either as a pointer to an unowned 8-bit literal or as UTF-16 units in a counted heap
 * block that copies share. Reads work on both forms, mostly through `VisitText`. Writes first call
 * `PrepareWrite`, which turns the text into a heap block with one owner and enough room, and then
 * set the new length and the final zero. `NSharedBytes` shares byte blocks in the same
 * copy-on-write way; the conversions return it, and some of them lend the string's own memory
 * instead of copying.
 */
#include "foundation/text/NString.h"

#include "foundation/NException.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NTextCodecUTF8.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

namespace {

/// Reference counts live in plain fields of heap blocks (realloc may move an unshared block), and are
/// changed through atomic references.
void AddReference(int32_t& count) noexcept {
    // Relaxed order is enough: the caller already reaches the block through a live reference, so
    // the count cannot fall to zero meanwhile.
    std::atomic_ref<int32_t>(count).fetch_add(1, std::memory_order_relaxed);
}

/// True when this was the last reference.
bool DropReference(int32_t& count) noexcept {
    // `fetch_sub` returns the count before the change, so 1 means none is left. The
    // acquire-release order makes the other owners' finished work visible before the block is
    // freed.
    return std::atomic_ref<int32_t>(count).fetch_sub(1, std::memory_order_acq_rel) == 1;
}

int32_t LoadCount(const int32_t& count) noexcept {
    // The cast only serves `atomic_ref`; nothing is written. Acquire pairs with the release in
    // `DropReference`, so an owner that finds itself alone may write in place.
    return std::atomic_ref<int32_t>(const_cast<int32_t&>(count)).load(std::memory_order_acquire);
}

/// The length of `a` + `b` characters, or "Out of memory." when no string can hold that many.
int32_t SumLength(int64_t a, int64_t b) {
    // Added in 64 bits, so two large lengths cannot wrap before the test. `kMaxCount` itself is
    // already refused.
    const int64_t sum = a + b;
    if (sum >= NString::kMaxCount)
        NThrowOutOfMemory();
    return static_cast<int32_t>(sum);
}

// Narrow units pass through `NCodeUnit`, the mapping that the searches and `operator==` also use,
// so a literal and its widened copy compare equal.
template <class Unit> void CopyUnits(char16_t* to, const Unit* from, int32_t count) noexcept {
    if constexpr (sizeof(Unit) == sizeof(char16_t)) {
        std::copy_n(from, count, to);
    } else {
        for (int32_t i = 0; i < count; ++i)
            to[i] = NCodeUnit(from[i]);
    }
}

int32_t WideLength(const char16_t* text) noexcept {
    int32_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

constexpr bool IsBlank(char16_t c) noexcept {
    // Covers code 0 and all control codes up to the space, not just the usual white space.
    return c <= 32;
}
constexpr bool IsDigit(char16_t c) noexcept {
    return c >= u'0' && c <= u'9';
}
constexpr bool IsBlankOrDigit(char16_t c) noexcept {
    return IsBlank(c) || IsDigit(c);
}
constexpr char16_t LowerAscii(char16_t c) noexcept {
    // Only A-Z changes; accented capitals stay as they are, so the searches without case tell them
    // apart from their small forms.
    return c >= u'A' && c <= u'Z' ? c + 32 : c;
}
constexpr char16_t UpperAscii(char16_t c) noexcept {
    return c >= u'a' && c <= u'z' ? c - 32 : c;
}

/// The value of a digit in radix 16, or 16 for a character that is none.
constexpr int DigitValue(char16_t c) noexcept {
    if (IsDigit(c))
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    // 16 is not below any radix that `ToInteger` accepts, so such a character ends the number.
    return 16;
}

void* HeapAllocate(size_t bytes) {
    // From malloc because string blocks grow by realloc; every block from here must go back
    // through free, not delete.
    void* block = std::malloc(bytes);
    if (!block)
        NThrowOutOfMemory();
    return block;
}

} // namespace

// NSharedBytes.

NSharedBytes::NSharedBytes() : block_(NewBlock()) {}

NSharedBytes::NSharedBytes(const NSharedBytes& other) noexcept : block_(other.block_) {
    AddReference(block_->count);
}

NSharedBytes& NSharedBytes::operator=(const NSharedBytes& other) noexcept {
    // The new reference comes first for the sake of self-assignment: a count of 1 goes to 2 and
    // back to 1. In the other order the block would be freed while still in use.
    AddReference(other.block_->count);
    Drop(block_);
    block_ = other.block_;
    return *this;
}

NSharedBytes::~NSharedBytes() {
    Drop(block_);
}

// No bytes are copied, so `data` must stay valid while the result or a copy of it still refers to
// it. `MutableData` and `Resize` switch to a private copy before changing anything.
NSharedBytes NSharedBytes::Borrow(void* data, int32_t size) {
    NSharedBytes bytes;
    bytes.block_->buffer.Borrow(data, size);
    return bytes;
}

int32_t NSharedBytes::ShareCount() const noexcept {
    return LoadCount(block_->count);
}

// Writes must not reach other owners or lent memory, so either case gets its own block first.
// Fetch the pointer again after a later `Resize`.
uint8_t* NSharedBytes::MutableData() {
    if (ShareCount() > 1 || IsBorrowed())
        MakePrivate(Size());
    return block_->buffer.Data();
}

void NSharedBytes::Resize(int32_t size) {
    // Resizing during the copy carries over only the bytes that the new size keeps.
    if (ShareCount() > 1 || IsBorrowed())
        MakePrivate(size);
    else
        block_->buffer.Resize(size);
}

NSharedBytes::Block* NSharedBytes::NewBlock() {
    return new (HeapAllocate(sizeof(Block))) Block{1, NByteBuffer()};
}

void NSharedBytes::Drop(Block* block) noexcept {
    if (DropReference(block->count)) {
        // The block was built by placement new in malloc memory, so its destructor is called by
        // hand before the free.
        block->~Block();
        std::free(block);
    }
}

void NSharedBytes::MakePrivate(int32_t size) {
    NSharedBytes copy;
    copy.block_->buffer.Resize(size);
    // Shrinking keeps the first `size` bytes, growing keeps all the old ones. Zero bytes skip
    // memcpy, which needs valid pointers even then.
    if (const int32_t kept = std::min(copy.Size(), Size()); kept > 0)
        std::memcpy(copy.block_->buffer.Data(), Data(), static_cast<size_t>(kept));
    *this = copy;
}

// NString: representation.

NString::NString(const char16_t* text) : NString() {
    // A null pointer leaves the empty text set by the delegated constructor.
    if (text)
        InitFromWide(text, WideLength(text));
}

// Copies the characters into a heap block, so `text` may go away afterwards; assigning a `const
// char*` keeps the pointer instead.
NString NString::FromNarrow(const char* text) {
    NString result;
    if (text)
        result.InitFromNarrow(text, static_cast<int32_t>(std::strlen(text)));
    return result;
}

// Shares the heap block or the literal pointer. Only the literal flag passes to the copy, and a
// literal has no count to raise.
NString::NString(const NString& other) noexcept
    : text_(other.text_), length_(other.length_), flags_(other.flags_ & kLiteral) {
    if (!IsLiteral())
        AddReference(GetHeader()->count);
}

NString::NString(NString&& other) noexcept
    : text_(other.text_), length_(other.length_), flags_(other.flags_) {
    // The reference changes hands without touching the count; the source must stop naming the
    // block or it would be released twice.
    other.SetLiteral(kEmpty);
}

NString& NString::operator=(const NString& other) noexcept {
    // Taken before `Release`, so assigning a string to itself, or to one sharing its block, cannot
    // free the text.
    if (!other.IsLiteral())
        AddReference(other.GetHeader()->count);
    Release();
    text_ = other.text_;
    length_ = other.length_;
    flags_ = other.flags_ & kLiteral;
    return *this;
}

NString& NString::operator=(NString&& other) noexcept {
    // Without this test a self-move would release the block and then go on using it.
    if (this != &other) {
        Release();
        text_ = other.text_;
        length_ = other.length_;
        flags_ = other.flags_;
        other.SetLiteral(kEmpty);
    }
    return *this;
}

// Stores the pointer, not the characters: the literal must outlive this string and all copies that
// still point to it.
NString& NString::operator=(const char* literal) noexcept {
    Release();
    SetLiteral(literal ? literal : kEmpty);
    return *this;
}

void NString::Clear() noexcept {
    Release();
    SetLiteral(kEmpty);
}

NString::Header* NString::GetHeader() const noexcept {
    // The header lies directly before the first unit. A literal has none, so callers check
    // `IsLiteral` first.
    return reinterpret_cast<Header*>(reinterpret_cast<char*>(Units()) - sizeof(Header));
}

int32_t NString::GetCapacity() const noexcept {
    return IsLiteral() ? 0 : GetHeader()->capacity;
}

int32_t NString::GetShareCount() const noexcept {
    return IsLiteral() ? 0 : LoadCount(GetHeader()->count);
}

// Capacity is in bytes, header included, and rounded up to a power of two, so repeated appends
// seldom move the block. With an 8-byte header, 5 units need 18 bytes and get 32. The limit is
// itself a power of two, so rounding cannot pass it and the result fits 32 bits.
int32_t NString::CapacityFor(int32_t count) {
    constexpr int64_t kLargestBlock = int64_t(1) << 30;
    const int64_t bytes = 2 * static_cast<int64_t>(std::max(count, 0)) + static_cast<int64_t>(sizeof(Header));
    if (bytes > kLargestBlock)
        NThrowOutOfMemory();
    return static_cast<int32_t>(std::bit_ceil(static_cast<uint64_t>(bytes)));
}

// `count` includes the final zero. The units are not initialised; the caller fills them and
// becomes the single owner.
char16_t* NString::NewBuffer(int32_t count) {
    const int32_t capacity = CapacityFor(count);
    auto* header = static_cast<Header*>(HeapAllocate(static_cast<size_t>(capacity)));
    header->capacity = capacity;
    header->count = 1;
    return reinterpret_cast<char16_t*>(header + 1);
}

// Leaves `text_`, `length_` and `flags_` as they were, so the caller must set all three before the
// string is read again.
void NString::Release() noexcept {
    if (!IsLiteral() && DropReference(GetHeader()->count))
        std::free(GetHeader());
}

// Does not release the old text; callers do that first or have already handed the block on.
void NString::SetLiteral(const char* literal) noexcept {
    text_ = literal;
    length_ = static_cast<int32_t>(std::strlen(literal));
    flags_ = kLiteral;
}

// Overwrites the fields without a release, so it is meant for a string that still holds a literal.
// The fields change last: if the allocation throws, the string keeps its old text.
void NString::InitFromNarrow(const char* text, int32_t length) {
    char16_t* units = NewBuffer(SumLength(length, 1));
    CopyUnits(units, text, length);
    units[length] = 0;
    text_ = units;
    length_ = length;
    flags_ = 0;
}

void NString::InitFromWide(const char16_t* text, int32_t length) {
    char16_t* units = NewBuffer(SumLength(length, 1));
    CopyUnits(units, text, length);
    units[length] = 0;
    text_ = units;
    length_ = length;
    flags_ = 0;
}

// Afterwards this string is the only owner of a heap block with room for `count` units, final zero
// included. A block that is already unshared never shrinks and keeps its text and length.
void NString::ReserveUnique(int32_t count) {
    count = std::max(count, 1);
    if (!IsLiteral() && GetShareCount() < 2) {
        const int32_t capacity = CapacityFor(count);
        if (GetHeader()->capacity < capacity) {
            void* block = std::realloc(GetHeader(), static_cast<size_t>(capacity));
            // When realloc fails the old block is still valid and `text_` still names it, so the
            // string survives the exception.
            if (!block)
                NThrowOutOfMemory();
            static_cast<Header*>(block)->capacity = capacity;
            text_ = static_cast<Header*>(block) + 1;
        }
        return;
    }
    char16_t* units = NewBuffer(count);
    // One unit is kept for the final zero, so a small count cuts the text: "abc" as a literal with
    // count 3 leaves "ab". `PrepareWrite` avoids this by asking for at least the present length.
    const int32_t kept = std::min(length_, count - 1);
    VisitText([&](const auto* text, int32_t) { CopyUnits(units, text, kept); });
    units[kept] = 0;
    // Only now, as the copy above may have read from the old block.
    Release();
    text_ = units;
    length_ = kept;
    flags_ = 0;
}

// Makes room but leaves `length_` alone; the caller sets it after writing. Earlier pointers into
// the text may no longer be valid.
char16_t* NString::PrepareWrite(int32_t newLength) {
    ReserveUnique(SumLength(std::max(length_, newLength), 1));
    return Units();
}

// Needs a heap block this string owns alone, with room for `length` + 1 units; `PrepareWrite` must
// have run before.
void NString::SetLength(int32_t length) noexcept {
    length_ = length;
    Units()[length] = 0;
}

// Appending and inserting.

template <class Unit> void NString::AppendUnits(const Unit* units, int32_t count) {
    if (count <= 0)
        return;
    const int32_t oldLength = length_;
    const int32_t newLength = SumLength(oldLength, count);
    // `units` may point into this string's own buffer, which the reservation may move: take its offset.
    const char16_t* own = IsLiteral() ? nullptr : Units();
    if constexpr (sizeof(Unit) == sizeof(char16_t)) {
        // `std::less` orders unrelated pointers reliably, which the plain operator does not
        // promise.
        const std::less<const char16_t*> before;
        // For "abcd" with `units` at b and a count of 2, the offset is 1. After the reservation
        // "bc" is read again from the new address, giving "abcdbc". A literal needs none of this,
        // as reserving leaves its memory in place.
        if (own && !before(units, own) && before(units, own + oldLength)) {
            const auto offset = units - own;
            char16_t* to = PrepareWrite(newLength);
            std::copy_n(to + offset, count, to + oldLength);
            SetLength(newLength);
            return;
        }
    }
    char16_t* to = PrepareWrite(newLength);
    CopyUnits(to + oldLength, units, count);
    SetLength(newLength);
}

NString& NString::operator+=(const NString& other) {
    if (&other == this) {
        // The copy holds a second reference, so the reservation must build a new block and the
        // source stays alive during the append.
        const NString copy(other);
        copy.VisitText([&](const auto* text, int32_t length) { AppendUnits(text, length); });
    } else {
        other.VisitText([&](const auto* text, int32_t length) { AppendUnits(text, length); });
    }
    return *this;
}

NString& NString::operator+=(const char* text) {
    if (text)
        AppendUnits(text, static_cast<int32_t>(std::strlen(text)));
    return *this;
}

void NString::AppendWide(const char16_t* units, int32_t count) {
    AppendUnits(units, count);
}

void NString::AppendRepeated(char16_t character, int32_t count) {
    if (count <= 0)
        return;
    const int32_t oldLength = length_;
    const int32_t newLength = SumLength(oldLength, count);
    char16_t* to = PrepareWrite(newLength);
    std::fill_n(to + oldLength, count, character);
    SetLength(newLength);
}

void NString::AppendNewLine() {
    AppendRepeated(u'\n', 1);
}

NString operator+(const NString& a, const NString& b) {
    NString result(a);
    // `result` still shares the text of `a`; this one call gives it a private block large enough
    // for both parts, so the append does not move it again.
    result.ReserveUnique(SumLength(SumLength(a.GetLength(), b.GetLength()), 1));
    result += b;
    return result;
}

NString operator+(const char* a, const NString& b) {
    return NString(a) + b;
}

void NString::Insert(int32_t index, const NString& text) {
    // Shifting the tail would change the text that is being inserted, so a string inserted into
    // itself is read from a copy.
    if (&text == this) {
        const NString copy(text);
        Insert(index, copy);
        return;
    }
    const int32_t count = text.length_;
    if (count == 0)
        return;
    // An index below 0 inserts at the front, one past the end appends.
    index = std::clamp(index, 0, length_);
    const int32_t oldLength = length_;
    const int32_t newLength = SumLength(oldLength, count);
    char16_t* units = PrepareWrite(newLength);
    // Copied from the back because the ranges overlap towards higher addresses. The extra unit
    // takes the final zero along: for XY at 1 in abcd, units 1 to 4 move to 3 to 6, giving aXYbcd.
    std::copy_backward(units + index, units + oldLength + 1, units + newLength + 1);
    text.VisitText([&](const auto* from, int32_t) { CopyUnits(units + index, from, count); });
    length_ = newLength;
}

void NString::InsertCharacter(int32_t index, char16_t character) {
    index = std::clamp(index, 0, length_);
    const int32_t oldLength = length_;
    const int32_t newLength = SumLength(oldLength, 1);
    char16_t* units = PrepareWrite(newLength);
    std::copy_backward(units + index, units + oldLength + 1, units + newLength + 1);
    units[index] = character;
    length_ = newLength;
}

// Removing and replacing.

void NString::Remove(int32_t index, int32_t count) {
    // Unlike `Insert`, an index outside the text does nothing. The trims at the right rely on it
    // when they find nothing to cut and pass `length_`.
    if (index < 0 || index >= length_)
        return;
    count = std::min(count, length_ - index);
    if (count <= 0)
        return;
    char16_t* units = PrepareWrite(length_);
    // A forward copy is right here, as the target lies before the source; the final zero moves
    // too. Removing 2 at 1 from abcdef leaves adef.
    std::copy(units + index + count, units + length_ + 1, units + index);
    length_ -= count;
}

int32_t NString::ReplaceCharacter(char16_t character, const NString& text) {
    int32_t replaced = 0;
    for (int32_t found = Find(character); found >= 0; found = Find(character, found + 1))
        ++replaced;
    if (replaced == 0)
        return 0;
    const NString source(*this);
    // `text` may be this very string; both copies keep their characters until the result is
    // complete.
    const NString insert(text);
    NString result;
    // Every hit swaps one character for the inserted text: a,b,c with "; " for the comma gives 5 +
    // 2 x (2 - 1) = 7, plus the final zero.
    result.ReserveUnique(SumLength(length_ + int64_t(replaced) * (insert.length_ - 1), 1));
    int32_t from = 0;
    source.VisitText([&](const auto* units, int32_t length) {
        for (int32_t found = source.Find(character); found >= 0; found = source.Find(character, found + 1)) {
            result.AppendUnits(units + from, found - from);
            result += insert;
            from = found + 1;
        }
        result.AppendUnits(units + from, length - from);
    });
    *this = std::move(result);
    return replaced;
}

int32_t NString::ReplaceNoCase(const NString& find, const NString& replacement) {
    // An empty pattern is refused, since it would give the search no way forward.
    if (find.IsEmpty() || FindNoCase(find) < 0)
        return 0;
    const NString source(*this);
    const NString pattern(find);
    const NString insert(replacement);
    NString result;
    int32_t replaced = 0;
    int32_t from = 0;
    source.VisitText([&](const auto* units, int32_t length) {
        for (int32_t found = source.FindNoCase(pattern); found >= 0;
             found = source.FindNoCase(pattern, found + pattern.length_)) {
            result.AppendUnits(units + from, found - from);
            result += insert;
            from = found + pattern.length_;
            ++replaced;
        }
        result.AppendUnits(units + from, length - from);
    });
    *this = std::move(result);
    return replaced;
}

void NString::TrimLeft() {
    int32_t count = 0;
    while (count < length_ && IsBlank((*this)[count]))
        ++count;
    Remove(0, count);
}

void NString::TrimRight() {
    int32_t count = 0;
    while (count < length_ && IsBlank((*this)[length_ - 1 - count]))
        ++count;
    Remove(length_ - count, count);
}

void NString::Trim() {
    TrimLeft();
    TrimRight();
}

NString NString::Trimmed() const {
    NString copy(*this);
    copy.Trim();
    return copy;
}

void NString::TrimLeftBlanksAndDigits() {
    int32_t count = 0;
    while (count < length_ && IsBlankOrDigit((*this)[count]))
        ++count;
    Remove(0, count);
}

void NString::TrimRightBlanksAndDigits() {
    int32_t count = 0;
    while (count < length_ && IsBlankOrDigit((*this)[length_ - 1 - count]))
        ++count;
    Remove(length_ - count, count);
}

template <class Predicate> void NString::RemoveWhere(Predicate remove) {
    // Looks for the first character to drop before writing, so a text that loses nothing keeps its
    // literal or shared block.
    int32_t first = 0;
    while (first < length_ && !remove((*this)[first]))
        ++first;
    if (first == length_)
        return;
    char16_t* units = PrepareWrite(length_);
    // Compacts in place; `kept` stays below `i`, so no unit is overwritten before it is read.
    // Without blanks, "a b c" starts at 1, moves b to 1 and c to 2, and ends with length 3.
    int32_t kept = first;
    for (int32_t i = first + 1; i < length_; ++i) {
        if (!remove(units[i]))
            units[kept++] = units[i];
    }
    SetLength(kept);
}

void NString::RemoveWhitespace() {
    RemoveWhere(IsBlank);
}

void NString::RemoveControlCharacters() {
    // Code 0, tab and line feed stay.
    RemoveWhere([](char16_t c) { return c >= 1 && c <= 31 && c != u'\t' && c != u'\n'; });
}

void NString::ControlCharactersToSpaces() {
    int32_t first = 0;
    // Plain spaces do not count as a change, so a text with no other blank is not copied.
    while (first < length_ && !(IsBlank((*this)[first]) && (*this)[first] != u' '))
        ++first;
    if (first == length_)
        return;
    char16_t* units = PrepareWrite(length_);
    for (int32_t i = first; i < length_; ++i) {
        if (IsBlank(units[i]))
            units[i] = u' ';
    }
}

void NString::ApplyCharFilter(const NCharFilter::Interface& filter) {
    RemoveWhere([&](char16_t c) { return !filter.Accept(c); });
}

// Searching.

int32_t NString::Find(char16_t character, int32_t start) const noexcept {
    return VisitText([&](const auto* text, int32_t length) -> int32_t {
        // A negative start means the beginning; a start past the end finds nothing.
        for (int32_t i = std::max(start, 0); i < length; ++i) {
            if (NCodeUnit(text[i]) == character)
                return i;
        }
        return -1;
    });
}

int32_t NString::FindLast(char16_t character, int32_t start) const noexcept {
    return VisitText([&](const auto* text, int32_t length) -> int32_t {
        // The start is cut to the last character, so any large value searches the whole text; a
        // negative one gives -1.
        for (int32_t i = std::min(start, length - 1); i >= 0; --i) {
            if (NCodeUnit(text[i]) == character)
                return i;
        }
        return -1;
    });
}

int32_t NString::FindNoCase(const NString& text, int32_t start) const noexcept {
    const int32_t count = text.length_;
    if (count == 0 || start > length_)
        return -1;
    start = std::max(start, 0);
    // A pattern longer than the text makes the bound negative, so the loop does not run.
    for (int32_t i = start; i <= length_ - count; ++i) {
        int32_t j = 0;
        while (j < count && LowerAscii((*this)[i + j]) == LowerAscii(text[j]))
            ++j;
        if (j == count)
            return i;
    }
    return -1;
}

// True for the empty text as well, so callers that need a number test `IsEmpty` first, as
// `NNormalizeWordList` does.
bool NString::IsDigits() const noexcept {
    for (int32_t i = 0; i < length_; ++i) {
        if (!IsDigit((*this)[i]))
            return false;
    }
    return true;
}

uint32_t NString::HashNoCase() const noexcept {
    const auto hashed = [&](int32_t i) {
        // The low byte is widened with its sign, so codes from 128 up also set the high bits. For
        // "ab" the parts are 97 and 98 << 1 = 196, and their exclusive or is 165.
        const auto low = static_cast<int8_t>(LowerAscii(NBaseLetter((*this)[i])) & 0xFF);
        return static_cast<uint32_t>(static_cast<int32_t>(low)) << i;
    };
    uint32_t hash = 0;
    if (length_ < 16) {
        for (int32_t i = 0; i < length_; ++i)
            hash ^= hashed(i);
    } else {
        const int32_t end = std::min(length_ / 4, 8);
        for (int32_t i = 0; i < end; i += 4)
            hash ^= hashed(i);
    }
    return hash;
}

NString NString::Mid(int32_t index, int32_t count) const {
    if (index < 0 || index > length_)
        return NString();
    // Limits the count by subtraction, so a huge `count` cannot overflow the way `index + count`
    // could.
    count = std::min(count, length_ - index);
    if (count <= 0)
        return NString();
    // The whole text is returned as a shared copy, with no new block.
    if (index == 0 && count == length_)
        return *this;
    NString part;
    VisitText([&](const auto* text, int32_t) { part.AppendUnits(text + index, count); });
    return part;
}

// Case.

NString NString::ToUpper() const {
    NString result(*this);
    for (int32_t i = 0; i < length_; ++i) {
        // `result` shares its text until the first letter that changes; `PrepareWrite` then
        // detaches it, while reading goes on from this string. With nothing to change, no block is
        // made.
        if (const char16_t c = (*this)[i]; UpperAscii(c) != c)
            result.PrepareWrite(length_)[i] = UpperAscii(c);
    }
    return result;
}

NString NString::ToLower() const {
    NString result(*this);
    for (int32_t i = 0; i < length_; ++i) {
        if (const char16_t c = (*this)[i]; LowerAscii(c) != c)
            result.PrepareWrite(length_)[i] = LowerAscii(c);
    }
    return result;
}

// Numbers.

int64_t NString::ToInteger(int radix, int32_t* used) const noexcept {
    radix = std::clamp(radix, 2, 16);
    int32_t i = 0;
    const bool negative = length_ > 0 && (*this)[0] == u'-';
    if (negative)
        ++i;
    // Unsigned, so a number too large wraps modulo 2^64 instead of being undefined, and the lowest
    // 64-bit value can be reached by negation.
    uint64_t value = 0;
    for (; i < length_; ++i) {
        const char16_t c = (*this)[i];
        const int digit = radix == 10 ? (IsDigit(c) ? c - u'0' : 10) : DigitValue(c);
        if (digit >= radix)
            break;
        value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
    }
    // Counts the minus sign too: "-12x" in radix 10 gives -12 with 3 used, and "-" alone gives 0
    // with 1.
    if (used)
        *used = i;
    return static_cast<int64_t>(negative ? 0 - value : value);
}

namespace {

/// The decimal exponent of the number in `text`, clamped; tells overflow from underflow when a number is
/// out of range.
int64_t RoughExponent(const char* text, const char* end) noexcept {
    // Counts whole digits from the first nonzero one, or minus the zeros between the point and
    // that digit: 1234.5 gives 4, 0.001 gives -2. The written exponent is added.
    int64_t exponent = 0;
    bool significant = false;
    bool afterPoint = false;
    const char* p = text;
    for (; p < end && (*p == '.' || IsDigit(static_cast<char16_t>(*p))); ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        significant = significant || *p != '0';
        if (significant && !afterPoint)
            ++exponent;
        else if (!significant && afterPoint)
            --exponent;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        // The cap stops a long row of exponent digits from overflowing; it is still far larger
        // than any `double` needs.
        int64_t value = 0;
        for (; p < end && IsDigit(static_cast<char16_t>(*p)); ++p)
            value = std::min<int64_t>(value * 10 + (*p - '0'), int64_t(1) << 40);
        exponent += negative ? -value : value;
    }
    return exponent;
}

} // namespace

double NString::ToDouble() const noexcept {
    // Decimal numbers only: no hexadecimal form, no infinity or NaN, which would reach values and samples.
    int32_t i = 0;
    while (i < length_ && ((*this)[i] == u' ' || ((*this)[i] >= 9 && (*this)[i] <= 13)))
        ++i;
    // Only these characters can continue a number; the reading stops at any other.
    const auto canContinue = [](char16_t c) {
        return IsDigit(c) || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-';
    };
    int32_t count = 0;
    while (i + count < length_ && canContinue((*this)[i + count]))
        ++count;
    // Short numbers need no allocation. The heap request does not throw, as this method is
    // noexcept; if it fails the result is 0.
    constexpr int32_t kStaged = 1024;
    char onStack[kStaged];
    std::unique_ptr<char[]> onHeap;
    char* staged = onStack;
    if (count > kStaged) {
        onHeap.reset(new (std::nothrow) char[static_cast<size_t>(count)]);
        if (!onHeap)
            return 0.0;
        staged = onHeap.get();
    }
    // The narrowing loses nothing, since `canContinue` let only ASCII through.
    for (int32_t k = 0; k < count; ++k)
        staged[k] = static_cast<char>((*this)[i + k]);
    const char* p = staged;
    const char* end = staged + count;
    bool negative = false;
    // The sign is read here because `from_chars` takes no plus. A second sign then fails the next
    // test, so "--1" gives 0.
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    const bool startsNumber = p < end && (IsDigit(static_cast<char16_t>(*p)) ||
                                          (*p == '.' && p + 1 < end && IsDigit(static_cast<char16_t>(p[1]))));
    if (!startsNumber)
        return 0.0;
    double value = 0.0;
    // Reads the longest valid beginning whatever the locale: "1-2" gives 1, and "1.5e+" gives 1.5.
    const std::errc error = std::from_chars(p, end, value, std::chars_format::general).ec;
    // `from_chars` leaves `value` alone in this case. 1e999 has a rough exponent of 1000 and
    // becomes `HUGE_VAL`; 1e-999 has -998 and becomes 0.
    if (error == std::errc::result_out_of_range)
        value = RoughExponent(p, end) > 0 ? HUGE_VAL : 0.0;
    else if (error != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

// Conversions.

NSharedBytes NString::WidenLiteral(bool zeroTerminate) const {
    // With the final zero counted in, the copy below simply takes the literal's own zero as well.
    const int32_t units = SumLength(length_, zeroTerminate ? 1 : 0);
    NSharedBytes bytes;
    // Two bytes per unit, with the doubling checked for overflow.
    bytes.Resize(SumLength(units, units));
    // The block comes from malloc, so it is aligned for UTF-16 units.
    CopyUnits(reinterpret_cast<char16_t*>(bytes.MutableData()), Literal(), units);
    return bytes;
}

NSharedBytes NString::ToWide(bool zeroTerminate) const {
    if (IsLiteral())
        return WidenLiteral(zeroTerminate);
    // Lends this string's buffer: the result holds no reference to the block, so it must not be
    // used after the string changes or goes away.
    return NSharedBytes::Borrow(Units(), (length_ + (zeroTerminate ? 1 : 0)) * 2);
}

NSharedBytes NString::ToNarrow(bool zeroTerminate) const {
    // The reverse of `ToWide`: here a literal is lent and heap text is converted.
    if (IsLiteral())
        return NSharedBytes::Borrow(const_cast<char*>(Literal()), length_ + (zeroTerminate ? 1 : 0));
    return ConvertToNarrow(zeroTerminate);
}

NSharedBytes NString::ConvertToNarrow(bool zeroTerminate) const {
    NSharedBytes bytes;
    bytes.Resize(SumLength(length_, zeroTerminate ? 1 : 0));
    uint8_t* to = bytes.MutableData();
    for (int32_t i = 0; i < length_; ++i)
        to[i] = static_cast<uint8_t>(NBaseLetter((*this)[i]) & 0xFF);
    if (zeroTerminate)
        to[length_] = 0;
    return bytes;
}

NSharedBytes NString::ToUTF8(bool zeroTerminate) const {
    return NEncodeUTF8(*this, zeroTerminate);
}

NSharedBytes NString::ToUTF8OrLiteral(bool zeroTerminate) const {
    // ASCII is the same in UTF-8, so such a literal can be lent as it is; one byte with the high
    // bit set sends the text through the encoder.
    if (IsLiteral() && std::all_of(Literal(), Literal() + length_, [](char c) { return (c & 0x80) == 0; }))
        return NSharedBytes::Borrow(const_cast<char*>(Literal()), length_ + (zeroTerminate ? 1 : 0));
    return ToUTF8(zeroTerminate);
}

void NString::AssignNarrowBytes(const NSharedBytes& bytes) {
    const auto* text = reinterpret_cast<const char*>(bytes.Data());
    int32_t count = 0;
    // The block needs no final zero; its size ends the text as well.
    while (count < bytes.Size() && text[count] != 0)
        ++count;
    // Built apart, because `bytes` may be lent from this string; the old text is released only
    // once the copy is complete.
    NString result;
    if (count > 0)
        result.InitFromNarrow(text, count);
    *this = std::move(result);
}

void NString::AssignWideBytes(const NSharedBytes& bytes) {
    // An odd last byte is ignored: 5 bytes hold 2 units.
    const int32_t limit = bytes.Size() / 2;
    int32_t count = 0;
    char16_t unit = 0;
    // The block's bytes need not be aligned for char16_t: read each unit by copying.
    const auto unitAt = [&](int32_t i) {
        std::memcpy(&unit, bytes.Data() + 2 * i, 2);
        return unit;
    };
    while (count < limit && unitAt(count) != 0)
        ++count;
    NString result;
    if (count > 0) {
        char16_t* units = NewBuffer(SumLength(count, 1));
        std::memcpy(units, bytes.Data(), static_cast<size_t>(count) * 2);
        units[count] = 0;
        // `result` held the empty literal until now, so setting its fields directly leaks no
        // block.
        result.text_ = units;
        result.length_ = count;
        result.flags_ = 0;
    }
    *this = std::move(result);
}

bool operator==(const NString& a, const NString& b) noexcept {
    if (a.GetLength() != b.GetLength())
        return false;
    return a.VisitText([&](const auto* x, int32_t length) {
        // The nested visits cover each pairing of narrow and wide text. The inner length can be
        // ignored, as the lengths were found equal above.
        return b.VisitText([&](const auto* y, int32_t) {
            for (int32_t i = 0; i < length; ++i) {
                if (NCodeUnit(x[i]) != NCodeUnit(y[i]))
                    return false;
            }
            return true;
        });
    });
}
