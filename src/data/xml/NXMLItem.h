#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NList.h"
#include "foundation/containers/NListAlgorithms.h"
#include "foundation/containers/NOwnedPointer.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NString.h"

#include <cstdint>
#include <memory>

class NStream;
class NXMLEntities;
class NTextWriter;
namespace NLibraryInternals {
class NXMLParser;
}

/// One attribute of an XML element.
struct NAttribute {
    NString name;
    NString value;
};

/// Binary search of `name` among list[first..last], a list of pointers to records that begin with an
/// `NString` member `name`, sorted by `NCompareNoCase`: the index of an equal name, or -1. An empty or
/// reversed range gives -1 without comparing. The probe is the middle element, the lower of the two middle
/// ones for an even count. Serves XML attributes and HTTP reply headers.
template <class List>
int32_t NFindSortedByName(int32_t first, int32_t last, const List& list, const NString& name) {
    if (static_cast<uint32_t>(last - first) >= 0x7FFFFFFFu)
        return -1;
    return NBisect(list.Data(), first, last, name,
                   [](const auto* record, const NString& key) { return NCompareNoCase(record->name, key); });
}

/// The in-memory form of one XML element and, through its sub-items, of a whole document: settings,
/// presets, styles, configuration files, resource-pack indexes and bodies exchanged with web services.
///
/// An item has a name, a text (the element's character content), attributes kept sorted by name and an
/// ordered list of sub-items that it owns. Every look-up by name, of attributes and of sub-items, ignores
/// case and accents (`NCompareNoCase`). Sub-items know their parent, their neighbours in the parent's list
/// and their depth (the parent's depth + 1; 0 for an item of its own).
///
/// `HasAttribute` and `HasSubItem` remember what they found for `GetAttribute` and `GetSubItem`; every
/// operation that deletes an attribute or a sub-item forgets it when it is the one deleted.
///
/// Items are not thread-safe; deleting an item of any depth takes constant stack space. Documents read by
/// the parser are at most 256 levels deep, which bounds the recursion of copying and writing.
class NXMLItem {
public:
    using Attributes = NList<NAttribute, NOwnership::Owned>;
    using SubItems = NList<NXMLItem, NOwnership::Owned>;

    /// The deepest nesting the parser accepts: the root and 255 levels below it.
    static constexpr int32_t kMaxLevels = 256;

    NXMLItem() noexcept = default;
    explicit NXMLItem(const NString& name) noexcept : name_(name) {}
    NXMLItem(const NString& name, const NString& text) noexcept : name_(name), text_(text) {}
    /// A deep copy that stands on its own (no parent, depth 0); the attached object is not copied.
    NXMLItem(const NXMLItem& other);
    /// Deletes the attached object when owned, the attributes, then every sub-item.
    ~NXMLItem();

    /// Makes this item a deep copy of `other` (name, text, attributes, sub-items). The copy is complete
    /// before the old content goes, so `other` may be this item or one below it. Parent, depth, neighbours
    /// and the attached object stay.
    NXMLItem& operator=(const NXMLItem& other);

    // Name and text.

    NString GetName() const { return name_; }
    const NString& Name() const noexcept { return name_; }
    void SetName(const NString& name) noexcept { name_ = name; }
    /// The text.
    NString GetValue() const { return text_; }
    const NString& Text() const noexcept { return text_; }
    void SetValue(const NString& text) noexcept { text_ = text; }
    /// Appends a piece of character content, after one space when the text is not empty.
    void AppendText(const NString& piece);

    // Structure.

    NXMLItem* GetParent() const noexcept { return parent_; }
    NXMLItem* GetNext() const noexcept { return next_; }
    NXMLItem* GetPrevious() const noexcept { return previous_; }
    int32_t GetDepth() const noexcept { return depth_; }
    const SubItems& GetSubItems() const noexcept { return subItems_; }
    const Attributes& GetAttributes() const noexcept { return attributes_; }
    int32_t GetSubItemCount() const noexcept { return subItems_.GetCount(); }
    NXMLItem* GetSubItemAt(int32_t index) const noexcept { return subItems_[index]; }

    /// Appends a new sub-item with the name and text (parent this item, depth + 1, linked after the last
    /// sub-item) and returns it.
    NXMLItem* AddSubItem(const NString& name, const NString& text = NString());
    /// Appends a sub-item made elsewhere, which must have no parent; returns it.
    NXMLItem* AddSubItem(std::unique_ptr<NXMLItem> item);
    /// Deletes every sub-item.
    void DeleteSubItems();
    /// Deletes every attribute.
    void DeleteAttributes();
    /// Empties the item: name, text, attributes and sub-items.
    void Clear();
    /// Removes this item from its parent, which deletes it; an item without a parent is deleted as well
    /// (it must then have been made with new). The item must not be used afterwards.
    void Delete();
    /// Sets this item's parent and depth, then appends deep copies of the source's sub-items in order
    /// (name, text, attributes and their own sub-items; parent this item, depth + 1). The copies are made
    /// before they are appended, so the source may be this item or lie below it.
    void CopySubItemsFrom(const NXMLItem& source, NXMLItem* parent, int32_t depth);

    // Attributes.

    /// Replaces the value of the attribute of that name, or inserts a new attribute before the first one
    /// whose name is not smaller.
    void SetAttribute(const NString& name, const NString& value);
    /// Deletes the attribute of that name; -1 when there is none, else its former index.
    int32_t RemoveAttribute(const NString& name);
    /// Whether the item has the attribute; remembers it for `GetAttribute` (forgets when absent).
    bool HasAttribute(const NString& name);
    /// The value of the attribute the last successful `HasAttribute` found. Throws "There is no attribute
    /// in the cache. Previous call to HasAttribute probably did not succeed." when there is none.
    NString GetAttribute() const;
    /// The value, or `fallback` when the item has no such attribute.
    NString GetAttributeOr(const NString& name, const NString& fallback) const;
    /// The value. Throws the translated "Could not find required attribute ({0})." with the name.
    NString GetRequiredAttribute(const NString& name) const;
    /// The attribute record, or null.
    NAttribute* FindAttribute(const NString& name) const;

    /// Decimal.
    void SetAttributeInt(const NString& name, int32_t value);
    void SetAttributeInt64(const NString& name, int64_t value);
    void SetAttributeUInt64(const NString& name, uint64_t value);
    /// Fixed notation with 6 decimals: 0.5 gives 0.500000.
    void SetAttributeFloat(const NString& name, float value);
    /// At most 12 significant digits, shortest form: 0.5 gives 0.5.
    void SetAttributeDouble(const NString& name, double value);

    // Sub-items by name.

    /// The first sub-item of that name, or null.
    NXMLItem* FindSubItem(const NString& name) const;
    /// Whether there is one; remembers the first for `GetSubItem` (forgets when there is none).
    bool HasSubItem(const NString& name);
    /// The sub-item the last successful `HasSubItem` found. Throws "There is no subitem in the cache.
    /// Previous call to HasSubItem probably did not succeed." when there is none.
    NXMLItem* GetSubItem() const;
    /// The first sub-item of that name. Throws the translated "Could not find required subitem ({0})."
    NXMLItem* GetRequiredSubItem(const NString& name) const;
    /// The first sub-item of that name; a new empty one appended when there is none.
    NXMLItem* GetOrCreateSubItem(const NString& name);
    /// The first sub-item of that name whose attribute `attributeName` equals `value` (all without regard
    /// to case), or null. Each sub-item of that name looked at remembers its attribute as `HasAttribute`.
    NXMLItem* FindSubItemByAttribute(const NString& name, const NString& attributeName, const NString& value);
    /// Deletes every sub-item of that name; the others keep their order.
    void RemoveSubItems(const NString& name);

    /// Walks the sub-items of one name in order.
    class Iterator {
    public:
        Iterator() noexcept = default;
        Iterator(NXMLItem* parent, const NString& name) noexcept { Start(parent, name); }
        void Start(NXMLItem* parent, const NString& name) noexcept;
        /// The next sub-item of the name, or null after the last.
        NXMLItem* Next();
        /// The current sub-item. Throws "XML item iterator has not been initialized." when there is none.
        NXMLItem* GetItem() const;
        /// The next step takes the sub-item at the present index again (for a caller that removed the
        /// current one).
        void Hold() noexcept { hold_ = true; }

    private:
        NXMLItem* parent_ = nullptr;
        NXMLItem* current_ = nullptr;
        NString name_;
        int32_t index_ = -1;
        bool hold_ = false;
    };

    /// Walks every item below a root once, in document order (a parent before its sub-items). It descends
    /// only into items that have attributes or sub-items.
    class RecursiveIterator {
    public:
        RecursiveIterator() noexcept = default;
        explicit RecursiveIterator(NXMLItem* root) { Start(root); }
        /// The root becomes current; it is not returned by `Next`.
        void Start(NXMLItem* root);
        /// The next item, or null at the end.
        NXMLItem* Next();
        /// The current item. Throws "XML item iterator has not been initialized." when there is none.
        NXMLItem* GetItem() const;
        /// Deletes the current item (with everything below it) from its parent; the next step continues
        /// with the item that followed it. Throws the iterator message when no item below the root is
        /// current.
        void RemoveCurrent();

    private:
        struct Level {
            NXMLItem* item;
            int32_t index;
        };
        NList<Level> stack_;
        NXMLItem* current_ = nullptr;
    };

    // Binary data in the text: hexadecimal digits, two per byte, upper-case; optionally a zlib stream.

    /// The text becomes the whole stream (read from its start) as hexadecimal text; with `compressed`
    /// the bytes are zlib-compressed at level 9 first.
    void SetTextData(NStream& stream, bool compressed);
    void SetTextDataFromBuffer(const void* bytes, int32_t count, bool compressed);
    /// Decodes the text into `stream` at its position (inflating with `compressed`), then seeks the
    /// stream back to that position.
    void ReadTextData(NStream& stream, bool compressed) const;
    /// Fills `count` bytes. With `compressed` exactly `count` bytes must come, else "Value doesn't have
    /// correct format."; without, the first 2 x count digits are decoded and bytes beyond them stay.
    void ReadTextDataToBuffer(void* bytes, int32_t count, bool compressed) const;
    /// The text becomes `other` written as a whole "utf-8" document (indented) through `SetTextData`.
    void StoreItemAsTextData(const NXMLItem& other, bool compressed);

    /// Mixes `other` into this item with the library's shared random state (`NRandom32`), one draw per
    /// decision: its text (1 in 2); for each own sub-item with a same-named sub-item in `other`, a copy
    /// of it (1 in 8) or, with `recursive`, a recursive mix (6 in 8); the other's unmatched sub-items
    /// without their sub-items (1 in 2 each); its attributes (1 in 2 each). The matched sub-items of
    /// `other` are consumed: pass a copy.
    void MixRandomly(NXMLItem& other, bool recursive);

    // Attached object.

    /// Owns the object from now on (deleted with the item).
    void Attach(std::unique_ptr<NObject> object) noexcept { attached_.Own(std::move(object)); }
    /// Refers to an object that somebody else owns.
    void AttachBorrowed(NObject* object) noexcept { attached_.Borrow(object); }
    NObject* GetAttached() const noexcept { return attached_.Get(); }

    // Documents (reading: NXMLDocument.cpp; writing: NXMLWriter.cpp).

    /// Empties the item and reads a document from the stream ("utf-8" unless its declaration names
    /// another encoding). False when the stream holds no markup at all (the item stays empty); true when
    /// a root element was read, also when it was never closed. Throws "The XML does not contain any
    /// elements." for markup without an element, and "Invalid file contents. ..." (code 256) for damaged
    /// markup; the item then holds what was read.
    bool LoadFromStream(NStream& stream);
    /// `LoadFromStream` of the file; the file's open error propagates.
    bool LoadFromFile(const NString& path);
    /// Reads a zlib-compressed document, or, when that fails, the same bytes as plain XML.
    bool LoadFromZLibStream(NStream& stream);

    /// Writes the declaration naming `encoding`, then the item, indented or compact.
    void WriteDocument(NStream& stream, bool compact, const NString& encoding) const;
    /// One element with everything below it: one line per element, a TAB per level up to 32, texts
    /// wrapped at blanks. Throws "XML entity cannot have empty name." for an item without a name.
    void WriteIndented(NTextWriter& writer, const NXMLEntities& entities, int32_t depth) const;
    /// One element with everything below it, run together; a line end after the items of depth 0 and 1.
    void WriteCompact(NTextWriter& writer, const NXMLEntities& entities, int32_t depth) const;
    /// Writes the document to a temporary file beside `path` and replaces the file only when all went
    /// well: a failure leaves the old file whole. Throws "Error writing to file "{0}". Probably disk
    /// full." when the data cannot be written.
    void SaveToFile(const NString& path, bool compact, const NString& encoding) const;
    /// The compact document through a zlib stream (level 9) that is finished at the end.
    void SaveToZLibStream(NStream& stream, const NString& encoding) const;

private:
    friend class NLibraryInternals::NXMLParser;

    /// Appends and links a sub-item that has no parent yet.
    NXMLItem* Adopt(std::unique_ptr<NXMLItem> item);
    /// Unlinks and deletes the sub-item at `index`, forgetting it in the cache.
    void RemoveSubItemAt(int32_t index);
    /// A deep copy at `depth`, without parent.
    NXMLItem(const NXMLItem& other, int32_t depth);
    /// Deep copies of every sub-item of `source`, at `depth`, not yet linked.
    static SubItems CopyOfSubItems(const NXMLItem& source, int32_t depth);
    /// Moves `items` to the end of the sub-items and links them after the last one.
    void AppendSubItems(SubItems& items) noexcept;
    /// Sets this item's depth and the depths below it.
    void SetDepth(int32_t depth);

    NXMLItem* parent_ = nullptr;
    NXMLItem* next_ = nullptr;
    NXMLItem* previous_ = nullptr;
    int32_t depth_ = 0;
    SubItems subItems_;
    NString name_;
    NString text_;
    Attributes attributes_;
    NAttribute* attributeCache_ = nullptr;
    NXMLItem* subItemCache_ = nullptr;
    NOwnedPointer<NObject> attached_;
};
