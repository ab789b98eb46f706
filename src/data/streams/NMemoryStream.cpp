/*
 * Holds the content in one byte block whose size is the capacity, while size_ counts the bytes in
 * use and position_ marks the next transfer; 0 <= position_ <= size_ <= data_.Size() holds between
 * calls. Write grows the block through Reserve, and the reading methods just advance position_.
 * The block may also come from outside through AttachBuffer or AttachData, and attached_ tells
 * Write which of the two it was.
 */
#include "data/streams/NMemoryStream.h"

#include "foundation/NException.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr int64_t kMaxSize = std::numeric_limits<int32_t>::max();

// Compares half-open ranges, so a source that starts exactly at the block's end does not overlap.
// std::less also orders pointers into unrelated memory, which the plain < operator does not
// guarantee.
bool Overlaps(const void* bytes, int32_t count, const uint8_t* block, int32_t size) noexcept {
    const auto* first = static_cast<const uint8_t*>(bytes);
    std::less<const uint8_t*> before;
    return before(first, block + size) && before(block, first + count);
}

} // namespace

NMemoryStream::NMemoryStream() = default;

NMemoryStream::~NMemoryStream() = default;

void NMemoryStream::Write(const void* bytes, int32_t count) {
    if (count <= 0)
        return;
    const int64_t end = static_cast<int64_t>(position_) + count;
    if (end > kMaxSize)
        NThrowOutOfMemory();
    // Bytes from this very block would move with it.
    std::vector<uint8_t> copy;
    if (Overlaps(bytes, count, data_.Data(), data_.Size())) {
        const auto* first = static_cast<const uint8_t*>(bytes);
        copy.assign(first, first + count);
        bytes = copy.data();
    }
    // Reserve cuts size_ down to the capacity it is given, so the larger value is passed: writing
    // 5 bytes at position 10 of 100 must not shorten the content to 15. Growing may move the
    // memory, so the block pointer is taken afterwards.
    Reserve(static_cast<int32_t>(std::max<int64_t>(size_, end)));
    // Memory handed in with AttachBuffer is the caller's to write; anything else is copied on write.
    uint8_t* block =
        attached_ && data_.IsBorrowed() ? const_cast<uint8_t*>(data_.Data()) : data_.MutableData();
    std::memcpy(block + position_, bytes, static_cast<size_t>(count));
    position_ = static_cast<int32_t>(end);
    size_ = std::max(size_, position_);
}

int32_t NMemoryStream::Read(void* buffer, int32_t count) {
    if (count <= 0)
        return 0;
    const int32_t n = std::min(count, size_ - position_);
    if (n > 0) {
        std::memcpy(buffer, data_.Data() + position_, static_cast<size_t>(n));
        position_ += n;
    }
    return n;
}

NLineStatus NMemoryStream::ReadLineBytes(char* buffer, int32_t size) {
    if (size < 1)
        return NLineStatus::Nothing;
    if (position_ >= size_) {
        buffer[0] = 0;
        return NLineStatus::Nothing;
    }
    const uint8_t* data = data_.Data();
    int32_t length = 0;
    while (position_ < size_) {
        // Tested before a byte is taken, so nothing is lost between calls. With a size of 4,
        // "abcdef" and a line feed arrive as "abc" and "def", both Continues, then as empty text
        // with Complete.
        if (size - length <= 1) {
            buffer[length] = 0;
            return NLineStatus::Continues;
        }
        const char byte = static_cast<char>(data[position_++]);
        if (byte == '\n') {
            buffer[length] = 0;
            return NLineStatus::Complete;
        }
        if (byte != '\r')
            buffer[length++] = byte;
    }
    buffer[length] = 0;
    return NLineStatus::Complete;
}

void NMemoryStream::Seek(int64_t offset, NSeekOrigin origin) {
    int64_t base;
    switch (origin) {
    case NSeekOrigin::Start:
        base = 0;
        break;
    case NSeekOrigin::Current:
        base = position_;
        break;
    case NSeekOrigin::End:
        base = size_;
        break;
    default:
        NThrowInvalidSeekOrigin();
    }
    // |base| < 2^31, so clamping the offset first keeps the sum in range.
    const int64_t target = base + std::clamp<int64_t>(offset, -2 * kMaxSize, 2 * kMaxSize);
    // Targets outside the content stop at its edges: offset -9 from position 4 gives 0, and a seek
    // past the end gives size_, so no gap can arise.
    position_ = static_cast<int32_t>(std::clamp<int64_t>(target, 0, size_));
}

int64_t NMemoryStream::GetPosition() {
    return position_;
}

void NMemoryStream::Flush() {}

bool NMemoryStream::IsEnd() {
    return position_ >= size_;
}

int64_t NMemoryStream::GetSize() {
    return size_;
}

// Points into the current block, so a later write that moves the block leaves the pointer stale.
const uint8_t* NMemoryStream::GetCurrentPointer() const noexcept {
    return data_.Data() + position_;
}

void NMemoryStream::AttachBuffer(void* data, int32_t length) {
    length = std::max(length, 0);
    data_ = NSharedBytes::Borrow(data, length);
    attached_ = true;
    size_ = length;
    position_ = 0;
}

void NMemoryStream::AttachData(const NSharedBytes& bytes) noexcept {
    data_ = bytes;
    // Clearing the flag makes Write go through MutableData, even if a caller's buffer was attached
    // before.
    attached_ = false;
    size_ = data_.Size();
    position_ = 0;
}

void NMemoryStream::Clear() {
    data_ = NSharedBytes();
    attached_ = false;
    size_ = 0;
    position_ = 0;
}

// Grows by doubling, so repeated small writes seldom reallocate: from 100, a request for 350 goes
// to 200 and then 400. A smaller request keeps the memory but cuts size_ and position_ to it.
void NMemoryStream::Reserve(int32_t capacity) {
    if (capacity < 0)
        return;
    const int32_t current = data_.Size();
    if (capacity == current)
        return;
    int64_t grown = current;
    if (grown == 0)
        grown = capacity;
    while (grown < capacity)
        grown *= 2;
    grown = std::min(grown, kMaxSize);
    if (grown != current)
        data_.Resize(static_cast<int32_t>(grown));
    size_ = std::min(size_, capacity);
    position_ = std::min(position_, capacity);
}

void NMemoryStream::Compact() {
    if (size_ == 0) {
        // Empty content gives up the whole block, an attached one included.
        Clear();
        return;
    }
    if (data_.Size() != size_)
        data_.Resize(size_);
}
