/*
 * Builds style packs in memory for the tests. The constructor fills an XML tree with what a
 * reading requires and adds the cursor images; the tests then change the tree and the list of
 * resources through the other methods. Nothing is serialised until LoadInto calls Bytes, which
 * works on a copy of the tree, so one pack can be changed and loaded as often as needed.
 */
#include "StylePack.h"

#include "data/streams/NMemoryStream.h"
#include "gui/styles/NBaseStyle.h"
#include "values/NEnumParsers.h"

#include <zlib.h>

#include <algorithm>

namespace {

// Low byte first, whatever the machine's own order: 300 is 0x12C and becomes 2C 01 00 00.
std::string Field(uint32_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

std::string Deflate(const std::string& bytes) {
    // The largest size the result can have. compress2 replaces it with the size actually written,
    // and the string is then cut to that.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              static_cast<uLong>(bytes.size()), 9);
    out.resize(size);
    return out;
}

/// An owned copy: `NString(const char*)` would refer to the bytes of a temporary.
NString Text(const std::string& text) {
    return NString::FromNarrow(text.c_str());
}

// Finds or creates, so building the same part twice does not duplicate it. The constructor relies
// on this for "menu", which first gets a frame and later its selectors.
NXMLItem& Child(NXMLItem& parent, const std::string& name) {
    NXMLItem* found = parent.FindSubItem(Text(name));
    return found != nullptr ? *found : *parent.AddSubItem(Text(name));
}

/// An element with a normal state.
void AddElement(NXMLItem& parent, const char* name) {
    Child(Child(parent, name), "normal");
}

void AddFrame(NXMLItem& root, const char* name) {
    NXMLItem& frame = Child(root, name);
    AddElement(frame, "image");
    for (const char* caption : {"smallcaption", "normalcaption", "largecaption"}) {
        NXMLItem& band = Child(frame, caption);
        band.SetAttribute("captionheight", "16");
        Child(band, "normal");
    }
}

} // namespace

// Writes an uncompressed 32-bit TGA of 18 + 4 x width x height bytes; a 2 x 2 image takes 34. A
// size of 0 yields the header alone, which the tests use to build headers of their own.
std::string SolidTga(int32_t width, int32_t height, NColor color) {
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28; // eight alpha bits, rows from the top
    // TGA keeps the blue byte first and the alpha last.
    for (int32_t i = 0; i < width * height; ++i)
        bytes += std::string{static_cast<char>(color.blue), static_cast<char>(color.green),
                             static_cast<char>(color.red), static_cast<char>(color.alpha)};
    return bytes;
}

StylePack::StylePack() : root_("style") {
    root_.SetAttribute("iconcolor", "102030");
    Child(root_, "defaultcontrolsizes");
    Child(root_, "minimalcontrolsizes");
    NXMLItem& fonts = Child(root_, "fonts");
    // There is no large4 here, since a style derives it from large3.
    for (const char* name : {"normal", "bold", "italic", "small", "large1", "large2", "large3"})
        Child(Child(fonts, name), "face").SetAttribute("name", "DejaVu Sans");
    NXMLItem& colors = Child(root_, "colors");
    for (int i = 0; i < 8; ++i)
        colors.SetAttribute(NEnumNamesOf(NEnumKind::StdColor).GetName(i), "000000");
    for (const char* frame : {"window", "panel", "control", "edit", "menu"})
        AddFrame(root_, frame);
    for (const char* name : {"button", "captionbutton"})
        AddElement(Child(root_, name), "image");
    for (const char* part : {"image", "on", "off", "grayed"})
        AddElement(Child(root_, "checkbox"), part);
    for (const char* name : {"tracker", "progressbar"})
        for (const char* part : {"image", "selector"})
            AddElement(Child(root_, name), part);
    for (const char* name : {"hscrollbar", "vscrollbar"}) {
        NXMLItem& bar = Child(root_, name);
        bar.SetAttribute("arrowsize", "12");
        AddElement(bar, "image");
        AddElement(bar, "locator");
    }
    for (const char* name : {"tabset", "menubar"})
        for (const char* part : {"image", "item", "selecteditem"})
            AddElement(Child(root_, name), part);
    // No images are added under these three names, and the default pack still reads.
    NXMLItem& checkIcons = Child(root_, "controlcheckbox");
    checkIcons.SetAttribute("iconon", "checkon");
    checkIcons.SetAttribute("iconoff", "checkoff");
    checkIcons.SetAttribute("icongrayed", "checkgrayed");
    for (const char* name : {"listcontrol", "menu"})
        for (const char* part : {"selector", "selecteditem"})
            AddElement(Child(root_, name), part);
    Child(root_, "treecontrol");
    for (const char* part : {"vimage", "himage"})
        AddElement(Child(root_, "splitter"), part);
    // Cursors are required, unlike icons: a reading fails when one of them is missing. Their
    // resource names are "cursor" followed by the name from the enum.
    for (int i = 0; i < 14; ++i) {
        const NString name = NString("cursor") + NEnumNamesOf(NEnumKind::StdCursor).GetName(i);
        const NSharedBytes utf8 = name.ToUTF8(false);
        AddImage(std::string(reinterpret_cast<const char*>(utf8.Data()), static_cast<size_t>(utf8.Size())), 2,
                 2, NColorFromValue(0xFF000000));
    }
}

NXMLItem& StylePack::At(const std::string& path) {
    NXMLItem* item = &root_;
    // For "fonts/bold/face" the pieces are "fonts", "bold" and "face". After the last one, find
    // returns npos, min turns that into the length, and start moves past it, which ends the loop.
    // Missing items are created, so a misspelt path adds an item instead of failing. An empty path
    // asks for a child with an empty name, not for the root.
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        item = &Child(*item, path.substr(start, end - start));
        start = end + 1;
    }
    return *item;
}

void StylePack::RemoveAt(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The parent is looked up with At and is therefore created if it does not exist.
    NXMLItem& parent = slash == std::string::npos ? root_ : At(path.substr(0, slash));
    parent.RemoveSubItems(Text(slash == std::string::npos ? path : path.substr(slash + 1)));
}

void StylePack::Add(const std::string& name, const std::string& bytes, bool compressed,
                    std::vector<std::pair<std::string, std::string>> attributes) {
    // Keeps names unique, so adding under an existing name replaces that resource and moves it to
    // the end.
    Remove(name);
    resources_.push_back({name, compressed ? Deflate(bytes) : bytes, compressed, std::move(attributes)});
}

void StylePack::AddImage(const std::string& name, int32_t width, int32_t height, NColor color,
                         bool compressed) {
    Add(name, SolidTga(width, height, color), compressed);
}

void StylePack::Remove(const std::string& name) {
    std::erase_if(resources_, [&](const Resource& resource) { return resource.name == name; });
}

std::string StylePack::Bytes() const {
    // The list of resources goes into a copy. In root_ it would pile up with each call.
    NXMLItem index(root_);
    NXMLItem& list = *index.AddSubItem("resources");
    std::string data;
    for (const Resource& resource : resources_) {
        NXMLItem& entry = *list.AddSubItem("resource");
        entry.SetAttribute("id", Text(resource.name));
        // Counted from the start of the data block, not of the pack, and taken before this
        // resource's bytes are appended. Three 34-byte cursors get 0, 34 and 68.
        entry.SetAttributeInt("offset", static_cast<int32_t>(data.size()));
        // The size as stored, so for a compressed resource the size after compression.
        entry.SetAttributeInt("size", static_cast<int32_t>(resource.bytes.size()));
        if (resource.compressed)
            entry.SetAttribute("compressed", "1");
        for (const auto& [key, value] : resource.attributes)
            entry.SetAttribute(Text(key), Text(value));
        data += resource.bytes;
    }
    NMemoryStream stream;
    index.WriteDocument(stream, true, "utf-8");
    const NSharedBytes written = stream.GetData();
    const std::string xml(reinterpret_cast<const char*>(written.Data()),
                          static_cast<size_t>(stream.GetSize()));
    // Twelve bytes of header, then the XML, then the data, which thus starts at 12 plus the XML's
    // size. Both sizes must be known first, hence the XML is written to a stream of its own.
    return Field(0) + Field(static_cast<uint32_t>(xml.size())) + Field(static_cast<uint32_t>(data.size())) +
           xml + data;
}

void StylePack::LoadInto(NBaseStyle& style) const {
    const std::string bytes = Bytes();
    NMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position at the end, where the style would find nothing to read.
    stream.Seek(0, NSeekOrigin::Start);
    // The stream ends with this method while Read is called later, so the style has to take what
    // it needs during this call.
    style.LoadResources(stream);
}
