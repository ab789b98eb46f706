/*
 * Keeps a tree of named items with text, attributes and sub-items, and supports copying,
 * searching, iterating, mixing and storing binary data as hexadecimal text. Each item owns its
 * sub-items through a list, while parent, sibling and depth values repeat the structure for quick
 * walks, so a change to the list must update them too. Attributes stay sorted by name, because
 * lookups bisect them. HasAttribute and HasSubItem remember what they found for the getters
 * without arguments, and code that deletes the remembered object must reset that cache.
 */
#include "data/xml/NXMLItem.h"

#include "data/streams/NHexaStream.h"
#include "data/streams/NMemoryStream.h"
#include "data/streams/NZLibStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "foundation/time/NRandom.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::unique_ptr<NAttribute> CopyOf(const NAttribute& attribute) {
    auto copy = std::make_unique<NAttribute>();
    copy->name = attribute.name;
    copy->value = attribute.value;
    return copy;
}

// Keeps the order of the source, so a sorted list stays sorted and can be bisected in the copy as
// well.
NXMLItem::Attributes CopyOfAttributes(const NXMLItem::Attributes& attributes) {
    NXMLItem::Attributes copy;
    for (const NAttribute* attribute : attributes)
        copy.Add(CopyOf(*attribute));
    return copy;
}

bool NameMatches(const NString& a, const NString& b) noexcept {
    return NCompareNoCase(a, b) == 0;
}

/// The zlib quality of stored data: level 9.
constexpr int kBestCompression = 100;

/// The bytes a hexadecimal stream wrote into `stream`, as text.
NString HexDigitsOf(NMemoryStream& stream) {
    NString text;
    const NSharedBytes data = stream.GetData();
    const int32_t count = static_cast<int32_t>(stream.GetSize());
    text.ReserveUnique(count + 1);
    constexpr int32_t kChunk = 256;
    // The digits are widened to 16-bit units piece by piece through a fixed buffer: 600 bytes go
    // over as 256, 256 and 88.
    char16_t chunk[kChunk];
    for (int32_t done = 0; done < count;) {
        const int32_t piece = std::min(count - done, kChunk);
        for (int32_t i = 0; i < piece; ++i)
            chunk[i] = data.Data()[done + i];
        text.AppendWide(chunk, piece);
        done += piece;
    }
    return text;
}

/// A stream that reads the bytes of `text`'s 8-bit form.
class TextBytes {
public:
    explicit TextBytes(const NString& text) : bytes_(text.ToNarrow(false)) { stream_.AttachData(bytes_); }
    NMemoryStream& Stream() noexcept { return stream_; }

private:
    // Declared before the stream, so the bytes are destroyed after the stream that reads them.
    NSharedBytes bytes_;
    NMemoryStream stream_;
};

[[noreturn]] void ThrowIteratorNotInitialized() {
    throw NException("XML item iterator has not been initialized.");
}

} // namespace

NXMLItem::NXMLItem(const NXMLItem& other) : NXMLItem(other, 0) {}

// The sub-items are copied by this same constructor, one level deeper each time, so every copy is
// made with its final depth and no SetDepth walk is needed.
NXMLItem::NXMLItem(const NXMLItem& other, int32_t depth)
    : depth_(depth), name_(other.name_), text_(other.text_),
      attributes_(CopyOfAttributes(other.attributes_)) {
    SubItems copies = CopyOfSubItems(other, depth + 1);
    AppendSubItems(copies);
}

NXMLItem::~NXMLItem() {
    attached_.Reset();
    attributes_.Clear();
    if (subItems_.IsEmpty())
        return;
    // Near the top a recursion is cheapest; deeper down the sub-items are deleted one by one, each after
    // taking over its own, which keeps the stack flat at any depth. Both delete in the same order: every
    // item before the items below it.
    constexpr int32_t kRecursionLimit = 64;
    // Counts the item destructors now running inside one another on this thread; at 64 the loop
    // below takes over.
    thread_local int32_t nesting = 0;
    if (nesting < kRecursionLimit) {
        ++nesting;
        subItems_.Clear();
        --nesting;
        return;
    }
    std::vector<NXMLItem*> pending;
    pending.reserve(static_cast<size_t>(subItems_.GetCount()));
    // Pushed from last to first, so the first sub-item is popped first. Its own sub-items then go
    // on top of its siblings: for a with sub-item b, followed by c, the order is a, b, c.
    for (int32_t index = subItems_.GetCount() - 1; index >= 0; --index)
        pending.push_back(subItems_[index]);
    // The list lets go of the items without deleting them; from here on the pending stack is
    // responsible for them.
    subItems_.Clear(NKeep::Yes);
    while (!pending.empty()) {
        NXMLItem* item = pending.back();
        pending.pop_back();
        for (int32_t index = item->subItems_.GetCount() - 1; index >= 0; --index)
            pending.push_back(item->subItems_[index]);
        // An item is emptied before it is deleted, so its destructor returns early instead of
        // going down another level.
        item->subItems_.Clear(NKeep::Yes);
        delete item;
    }
}

// Replaces name, text, attributes and sub-items, while parent, siblings and depth stay, so the
// item keeps its place in its tree. Assigning an item to itself or from one of its own descendants
// works because of the copies made first.
NXMLItem& NXMLItem::operator=(const NXMLItem& other) {
    NString name = other.name_;
    NString text = other.text_;
    Attributes attributes = CopyOfAttributes(other.attributes_);
    SubItems copies = CopyOfSubItems(other, depth_ + 1);
    // Everything is copied; only now may the old content, which may hold `other`, go.
    DeleteSubItems();
    attributeCache_ = nullptr;
    attributes_ = std::move(attributes);
    name_ = std::move(name);
    text_ = std::move(text);
    AppendSubItems(copies);
    return *this;
}

// An empty piece added to existing text would still append the space, so callers should leave
// empty pieces out, as the document reader does.
void NXMLItem::AppendText(const NString& piece) {
    if (text_.IsEmpty()) {
        text_ = piece;
        return;
    }
    text_ += " ";
    text_ += piece;
}

// Structure.

NXMLItem* NXMLItem::Adopt(std::unique_ptr<NXMLItem> item) {
    NXMLItem* added = item.get();
    // Must be read before the new item is added, or the item would become its own previous
    // sibling.
    NXMLItem* last = subItems_.IsEmpty() ? nullptr : subItems_[subItems_.GetCount() - 1];
    subItems_.Add(std::move(item));
    added->parent_ = this;
    // The item may bring a whole subtree along, and SetDepth renumbers all of it.
    added->SetDepth(depth_ + 1);
    added->previous_ = last;
    added->next_ = nullptr;
    if (last != nullptr)
        last->next_ = added;
    return added;
}

NXMLItem* NXMLItem::AddSubItem(const NString& name, const NString& text) {
    auto item = std::make_unique<NXMLItem>(name);
    item->text_ = text;
    return Adopt(std::move(item));
}

NXMLItem* NXMLItem::AddSubItem(std::unique_ptr<NXMLItem> item) {
    return Adopt(std::move(item));
}

// The neighbours are linked to each other and the cache is reset while the item still exists;
// removing it from the list deletes it.
void NXMLItem::RemoveSubItemAt(int32_t index) {
    NXMLItem* item = subItems_[index];
    if (item->previous_ != nullptr)
        item->previous_->next_ = item->next_;
    if (item->next_ != nullptr)
        item->next_->previous_ = item->previous_;
    if (subItemCache_ == item)
        subItemCache_ = nullptr;
    subItems_.RemoveAt(index);
}

// The items move to a local list and are deleted when it goes out of scope, so this item already
// shows an empty list while their destructors run.
void NXMLItem::DeleteSubItems() {
    subItemCache_ = nullptr;
    SubItems old;
    old.Swap(subItems_);
}

void NXMLItem::DeleteAttributes() {
    attributeCache_ = nullptr;
    attributes_.Clear();
}

void NXMLItem::Clear() {
    DeleteAttributes();
    DeleteSubItems();
    name_.Clear();
    text_.Clear();
}

// An item without a parent deletes itself and must therefore have been allocated with new. Any
// other is searched for in the parent's list, which takes time in proportion to the siblings, and
// is deleted there. The item must not be used after the call.
void NXMLItem::Delete() {
    NXMLItem* parent = parent_;
    if (parent == nullptr) {
        delete this;
        return;
    }
    for (int32_t index = 0; index < parent->subItems_.GetCount(); ++index) {
        if (parent->subItems_[index] == this) {
            parent->RemoveSubItemAt(index);
            return;
        }
    }
}

NXMLItem::SubItems NXMLItem::CopyOfSubItems(const NXMLItem& source, int32_t depth) {
    SubItems copies;
    for (const NXMLItem* item : source.subItems_)
        copies.Add(std::unique_ptr<NXMLItem>(new NXMLItem(*item, depth)));
    return copies;
}

// Takes over the items, appends them in order and links them to this parent and to each other.
// Depths are not touched: the items must have been made with a depth one greater than this item's.
void NXMLItem::AppendSubItems(SubItems& items) noexcept {
    if (items.IsEmpty())
        return;
    const int32_t first = subItems_.GetCount();
    items.MoveItemsTo(subItems_);
    NXMLItem* previous = first > 0 ? subItems_[first - 1] : nullptr;
    for (int32_t index = first; index < subItems_.GetCount(); ++index) {
        NXMLItem* item = subItems_[index];
        item->parent_ = this;
        item->previous_ = previous;
        item->next_ = nullptr;
        if (previous != nullptr)
            previous->next_ = item;
        previous = item;
    }
}

void NXMLItem::SetDepth(int32_t depth) {
    depth_ = depth;
    // An explicit stack replaces recursion, so deep trees do not use up the call stack. An item is
    // popped before its sub-items are pushed, so the parent's depth is already the new one when it
    // is read.
    std::vector<NXMLItem*> pending(subItems_.begin(), subItems_.end());
    while (!pending.empty()) {
        NXMLItem* item = pending.back();
        pending.pop_back();
        item->depth_ = item->parent_->depth_ + 1;
        pending.insert(pending.end(), item->subItems_.begin(), item->subItems_.end());
    }
}

// Appends copies to the sub-items already here instead of replacing them. The copies are made
// before anything changes, so the source may be this item itself. The parent is only recorded;
// this item is not entered in the parent's list.
void NXMLItem::CopySubItemsFrom(const NXMLItem& source, NXMLItem* parent, int32_t depth) {
    SubItems copies = CopyOfSubItems(source, depth + 1);
    parent_ = parent;
    if (depth != depth_)
        SetDepth(depth);
    AppendSubItems(copies);
}

// Attributes.

NAttribute* NXMLItem::FindAttribute(const NString& name) const {
    // The bounds are inclusive, so an empty list is searched from 0 to -1.
    const int32_t index = NFindSortedByName(0, attributes_.GetCount() - 1, attributes_, name);
    return index < 0 ? nullptr : attributes_[index];
}

void NXMLItem::SetAttribute(const NString& name, const NString& value) {
    if (NAttribute* attribute = FindAttribute(name)) {
        attribute->value = value;
        return;
    }
    // Before the first attribute whose name is not smaller, found by bisection.
    int32_t low = 0;
    // The upper bound is exclusive and may equal the count, which means appending. Adding "d" to
    // "a", "c", "e": the middle is 1 and "c" is smaller, so low is 2; then "e" is not smaller,
    // high is 2, and "d" goes in at index 2.
    int32_t high = attributes_.GetCount();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (NCompareNoCase(attributes_[middle]->name, name) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    auto attribute = std::make_unique<NAttribute>();
    attribute->name = name;
    attribute->value = value;
    attributes_.InsertAt(low, std::move(attribute));
}

// Returns the index the attribute had, or -1 when there is none with this name.
int32_t NXMLItem::RemoveAttribute(const NString& name) {
    const int32_t index = NFindSortedByName(0, attributes_.GetCount() - 1, attributes_, name);
    if (index < 0)
        return -1;
    if (attributeCache_ == attributes_[index])
        attributeCache_ = nullptr;
    attributes_.RemoveAt(index);
    return index;
}

bool NXMLItem::HasAttribute(const NString& name) {
    // A failed search clears the cache, so a following GetAttribute throws instead of returning
    // the value of an earlier hit.
    attributeCache_ = FindAttribute(name);
    return attributeCache_ != nullptr;
}

NString NXMLItem::GetAttribute() const {
    if (attributeCache_ == nullptr)
        throw NException("There is no attribute in the cache. Previous call to HasAttribute probably did not "
                         "succeed.");
    return attributeCache_->value;
}

NString NXMLItem::GetAttributeOr(const NString& name, const NString& fallback) const {
    const NAttribute* attribute = FindAttribute(name);
    return attribute != nullptr ? attribute->value : fallback;
}

NString NXMLItem::GetRequiredAttribute(const NString& name) const {
    const NAttribute* attribute = FindAttribute(name);
    if (attribute == nullptr)
        throw NException(
            NFormatter(NTranslate("Could not find required attribute ({0}).")).Arg(name).GetText());
    return attribute->value;
}

void NXMLItem::SetAttributeInt(const NString& name, int32_t value) {
    SetAttribute(name, NIntegerToString(value));
}

void NXMLItem::SetAttributeInt64(const NString& name, int64_t value) {
    SetAttribute(name, NIntegerToString(value));
}

void NXMLItem::SetAttributeUInt64(const NString& name, uint64_t value) {
    SetAttribute(name, NUnsignedToString(value));
}

void NXMLItem::SetAttributeFloat(const NString& name, float value) {
    SetAttribute(name, NDoubleToString(value, 6));
}

void NXMLItem::SetAttributeDouble(const NString& name, double value) {
    SetAttribute(name, NDoubleToString(value, 12));
}

// Sub-items by name.

NXMLItem* NXMLItem::FindSubItem(const NString& name) const {
    for (NXMLItem* item : subItems_) {
        if (NameMatches(item->name_, name))
            return item;
    }
    return nullptr;
}

bool NXMLItem::HasSubItem(const NString& name) {
    // As with attributes, a miss forgets the earlier hit, and GetSubItem then throws.
    subItemCache_ = FindSubItem(name);
    return subItemCache_ != nullptr;
}

NXMLItem* NXMLItem::GetSubItem() const {
    if (subItemCache_ == nullptr)
        throw NException("There is no subitem in the cache. Previous call to HasSubItem probably did not "
                         "succeed.");
    return subItemCache_;
}

NXMLItem* NXMLItem::GetRequiredSubItem(const NString& name) const {
    NXMLItem* item = FindSubItem(name);
    if (item == nullptr)
        throw NException(
            NFormatter(NTranslate("Could not find required subitem ({0}).")).Arg(name).GetText());
    return item;
}

NXMLItem* NXMLItem::GetOrCreateSubItem(const NString& name) {
    NXMLItem* item = FindSubItem(name);
    return item != nullptr ? item : AddSubItem(name);
}

// Calls HasAttribute on the sub-items with a matching name, which changes their attribute caches.
// The item returned therefore has the attribute cached, and GetAttribute on it gives the value at
// once. Both name and value are compared without regard to case.
NXMLItem* NXMLItem::FindSubItemByAttribute(const NString& name, const NString& attributeName,
                                           const NString& value) {
    for (NXMLItem* item : subItems_) {
        if (NameMatches(item->name_, name) && item->HasAttribute(attributeName) &&
            NameMatches(item->attributeCache_->value, value))
            return item;
    }
    return nullptr;
}

void NXMLItem::RemoveSubItems(const NString& name) {
    // One pass: the kept items move to the front in order, the others are cut off together.
    int32_t kept = 0;
    for (int32_t index = 0; index < subItems_.GetCount(); ++index) {
        NXMLItem* item = subItems_[index];
        if (NameMatches(item->name_, name)) {
            if (subItemCache_ == item)
                subItemCache_ = nullptr;
            continue;
        }
        // Swapping, not overwriting, keeps every item in the list exactly once until the cut.
        // Removing x from a, x, b, x swaps indexes 1 and 2, giving a, b, x, x, and the list is
        // then cut to 2.
        if (index != kept)
            subItems_.Swap(kept, index);
        ++kept;
    }
    subItems_.Truncate(kept);
    // The sibling links still reflect the old order and may point to deleted items, so they are
    // rebuilt from the list.
    NXMLItem* previous = nullptr;
    for (NXMLItem* item : subItems_) {
        item->previous_ = previous;
        item->next_ = nullptr;
        if (previous != nullptr)
            previous->next_ = item;
        previous = item;
    }
}

// Iterators.

void NXMLItem::Iterator::Start(NXMLItem* parent, const NString& name) noexcept {
    parent_ = parent;
    name_ = name;
    current_ = nullptr;
    // Next moves forward before it looks, so -1 makes the first call start at index 0.
    index_ = -1;
    hold_ = false;
}

NXMLItem* NXMLItem::Iterator::Next() {
    // With the hold flag set, the same index is looked at again instead of the one after it; the
    // flag works for one call.
    if (!hold_)
        ++index_;
    hold_ = false;
    current_ = nullptr;
    if (parent_ == nullptr)
        return nullptr;
    const SubItems& items = parent_->subItems_;
    for (; index_ < items.GetCount(); ++index_) {
        if (NameMatches(items[index_]->name_, name_)) {
            current_ = items[index_];
            return current_;
        }
    }
    return nullptr;
}

NXMLItem* NXMLItem::Iterator::GetItem() const {
    if (current_ == nullptr)
        ThrowIteratorNotInitialized();
    return current_;
}

// Each level on the stack holds an item and the index of the sub-item visited last, -1 for none
// yet. The root is the current item after the start, but Next never returns it.
void NXMLItem::RecursiveIterator::Start(NXMLItem* root) {
    stack_.Clear();
    current_ = root;
    if (root != nullptr)
        stack_.Add(Level{root, -1});
}

// Goes depth first, each item before those below it: a root holding a, with sub-item b, and c
// gives a, b, c, then null.
NXMLItem* NXMLItem::RecursiveIterator::Next() {
    while (!stack_.IsEmpty()) {
        Level& top = stack_[stack_.GetCount() - 1];
        ++top.index;
        if (top.index < top.item->subItems_.GetCount()) {
            current_ = top.item->subItems_[top.index];
            // An item with neither attributes nor sub-items gets no level, so sub-items added to
            // it after it was returned are not visited. The reference to the top level must not be
            // used after the add, which may move the stack's storage.
            if (!current_->attributes_.IsEmpty() || !current_->subItems_.IsEmpty())
                stack_.Add(Level{current_, -1});
            return current_;
        }
        stack_.RemoveAt(stack_.GetCount() - 1);
    }
    current_ = nullptr;
    return nullptr;
}

NXMLItem* NXMLItem::RecursiveIterator::GetItem() const {
    if (current_ == nullptr)
        ThrowIteratorNotInitialized();
    return current_;
}

// Works once after each successful Next; the root cannot be removed, since it has no level above
// it on the stack.
void NXMLItem::RecursiveIterator::RemoveCurrent() {
    if (current_ == nullptr || stack_.IsEmpty() || current_ == stack_[0].item)
        ThrowIteratorNotInitialized();
    // The item's own level must go first, as it refers to the item about to be deleted. The level
    // below it then belongs to the parent.
    if (stack_[stack_.GetCount() - 1].item == current_)
        stack_.RemoveAt(stack_.GetCount() - 1);
    Level& parent = stack_[stack_.GetCount() - 1];
    parent.item->RemoveSubItemAt(parent.index);
    // The following siblings have moved down by one. After removing index 2 the level holds 1, and
    // Next goes to 2 again, where the former item 3 now stands.
    --parent.index;
    current_ = nullptr;
}

// Binary data in the text.

void NXMLItem::SetTextData(NStream& stream, bool compressed) {
    if (!compressed) {
        text_ = stream.ReadAllAsHexText(true);
        return;
    }
    stream.Seek(0, NSeekOrigin::Start);
    NMemoryStream digits;
    NHexaStream hex(&digits);
    // Written bytes pass through compression, then become hexadecimal digits, then land in memory.
    NZLibStream zlib(&hex, true, kBestCompression);
    stream.CopyTo(zlib);
    // Compression holds back output until it is finished, so the digits are complete only after
    // this call.
    zlib.Finish();
    text_ = HexDigitsOf(digits);
}

void NXMLItem::SetTextDataFromBuffer(const void* bytes, int32_t count, bool compressed) {
    NMemoryStream digits;
    NHexaStream hex(&digits);
    if (compressed) {
        NZLibStream zlib(&hex, true, kBestCompression);
        zlib.Write(bytes, count);
        zlib.Finish();
    } else {
        hex.Write(bytes, count);
    }
    text_ = HexDigitsOf(digits);
}

// Writes the decoded bytes at the stream's current position and then returns to that position, so
// the caller can read them straight away.
void NXMLItem::ReadTextData(NStream& stream, bool compressed) const {
    const int64_t start = stream.GetPosition();
    if (compressed) {
        TextBytes source(text_);
        NHexaStream hex(&source.Stream());
        NZLibStream zlib(&hex, false, kBestCompression);
        zlib.CopyTo(stream);
    } else {
        stream.WriteBytesFromHexText(text_);
    }
    stream.Seek(start, NSeekOrigin::Start);
}

void NXMLItem::ReadTextDataToBuffer(void* bytes, int32_t count, bool compressed) const {
    auto* out = static_cast<uint8_t*>(bytes);
    if (!compressed) {
        // Two digits make one byte, and an odd last digit is ignored: "0AFF" gives 10 and 255,
        // "0AF" only 10. When the text is shorter than the buffer, the remaining bytes stay as
        // they were.
        const int32_t decoded = std::min(count, text_.GetLength() / 2);
        for (int32_t i = 0; i < decoded; ++i)
            out[i] =
                static_cast<uint8_t>(NHexDigitValue(text_[2 * i]) * 16 + NHexDigitValue(text_[2 * i + 1]));
        return;
    }
    TextBytes source(text_);
    NHexaStream hex(&source.Stream());
    NZLibStream zlib(&hex, false, kBestCompression);
    int32_t done = 0;
    // One read may give fewer bytes than asked for, so reading goes on until the buffer is full or
    // the data ends; ending early is an error.
    while (done < count) {
        const int32_t got = zlib.Read(out + done, count - done);
        if (got <= 0)
            break;
        done += got;
    }
    if (done < count)
        throw NException("Value doesn't have correct format.");
}

// The other item is written out completely before this text changes, so it may be this item
// itself.
void NXMLItem::StoreItemAsTextData(const NXMLItem& other, bool compressed) {
    NMemoryStream document;
    other.WriteDocument(document, false, "utf-8");
    SetTextData(document, compressed);
}

// Random mix.

namespace {

/// One draw of the shared random state; bits 16 and up are used.
uint32_t Draw() noexcept {
    return NRandom32() >> 16;
}

/// Whether `item` is `root` or lies below it.
bool IsWithin(const NXMLItem* item, const NXMLItem* root) noexcept {
    for (; item != nullptr; item = item->GetParent()) {
        if (item == root)
            return true;
    }
    return false;
}

} // namespace

// Mixes parts of the other item into this one by random draws and uses up the other's matching
// sub-items on the way. Only when one item lies within the other, or both are the same, is a copy
// used up instead.
void NXMLItem::MixRandomly(NXMLItem& other, bool recursive) {
    if (IsWithin(&other, this) || IsWithin(this, &other)) {
        // Consuming the other's sub-items would delete what this mix walks.
        NXMLItem copy(other);
        MixRandomly(copy, recursive);
        return;
    }
    if ((Draw() & 1) != 0)
        text_ = other.text_;

    // For three random bits, 1 replaces the own sub-item by its match, 2 to 7 mix the two if the
    // call is recursive, and 0 keeps the own one.
    for (NXMLItem* own : subItems_) {
        NXMLItem* match = other.FindSubItem(own->name_);
        if (match == nullptr)
            continue;
        const uint32_t choice = Draw() & 7;
        if (choice == 1)
            *own = *match;
        else if (choice >= 2 && recursive)
            own->MixRandomly(*match, true);
        // Deleted whatever the draw was: a second own sub-item of the same name then meets the
        // next match, and the loop below sees only sub-items without a partner here.
        match->Delete();
    }

    // Runs after the loop over the own sub-items, which must not grow during that walk. Each
    // leftover is added on an even chance, with name, text and attributes but without its
    // sub-items.
    for (const NXMLItem* left : other.subItems_) {
        if ((Draw() & 1) == 0)
            continue;
        NXMLItem* added = AddSubItem(left->name_, left->text_);
        added->attributes_ = CopyOfAttributes(left->attributes_);
    }

    // Each attribute is taken over on its own draw; SetAttribute overwrites one of the same name
    // or inserts it in sorted position.
    for (const NAttribute* attribute : other.attributes_) {
        if ((Draw() & 1) != 0)
            SetAttribute(attribute->name, attribute->value);
    }
}
