#include "StylePacks.h"

#include "data/files/NFileSystem.h"
#include "data/files/NSystemFolders.h"
#include "data/module/NGlobalResources.h"
#include "data/module/NResourcePack.h"
#include "data/streams/NMemoryStream.h"
#include "data/streams/NStdFileStream.h"
#include "data/streams/NZLibStream.h"
#include "foundation/text/NPathText.h"
#include "graphics/NFont.h"
#include "gui/styles/NBaseStyle.h"

#include <cstdint>

namespace stylepacks {

namespace {

const char* const kCursorNames[] = {"arrow",  "wait",      "cross", "ibeam", "link",    "no",      "pen",
                                    "eraser", "selection", "move",  "size",  "arrowud", "arrowlr", "hollow"};
const char* const kFontNames[] = {"normal", "bold", "italic", "small", "large1", "large2", "large3"};

void AppendInt32(std::string& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

/// A 32-bit top-down TGA of one pixel.
std::string OnePixelTga() {
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 1;
    tga[14] = 1;
    tga[16] = 32;
    tga[17] = 0x28;
    return tga + std::string("\x40\x80\xC0\xFF", 4);
}

std::string Compress(const std::string& bytes) {
    NMemoryStream memory;
    {
        NZLibStream zlib(&memory, true, 100);
        zlib.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        zlib.Finish();
    }
    const NSharedBytes data = memory.GetData();
    return std::string(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(memory.GetSize()));
}

struct Resource {
    std::string name;
    std::string bytes;
    bool compressed;
    std::string extra;
};

/// {0, L, D}, the plain index `root` (its "resources" element written here), then the data.
std::string Pack(const std::string& rootName, const std::string& rootAttributes, const std::string& body,
                 const std::vector<Resource>& resources) {
    std::string data;
    std::string list;
    for (const Resource& resource : resources) {
        list += "<resource id=\"" + resource.name + "\" offset=\"" + std::to_string(data.size()) +
                "\" size=\"" + std::to_string(resource.bytes.size()) + "\"" +
                (resource.compressed ? " compressed=\"1\"" : "") + resource.extra + "/>";
        data += resource.bytes;
    }
    const std::string index = "<?xml version=\"1.0\" encoding=\"utf-8\"?><" + rootName + rootAttributes +
                              ">" + body + "<resources>" + list + "</resources></" + rootName + ">";
    std::string bytes;
    AppendInt32(bytes, 0);
    AppendInt32(bytes, static_cast<uint32_t>(index.size()));
    AppendInt32(bytes, static_cast<uint32_t>(data.size()));
    return bytes + index + data;
}

std::string Element(const std::string& name, const std::string& inside = "") {
    return "<" + name + "><normal/>" + inside + "</" + name + ">";
}

std::string Frame(const std::string& name, const std::string& extra = "") {
    std::string captions;
    for (const char* caption : {"smallcaption", "normalcaption", "largecaption"})
        captions += std::string("<") + caption + " captionheight=\"16\"><normal/></" + caption + ">";
    return "<" + name + ">" + Element("image") + captions + extra + "</" + name + ">";
}

std::string DefinitionBody() {
    std::string fonts = "<fonts>";
    for (const char* font : kFontNames)
        fonts += std::string("<") + font + " height=\"12\"><face name=\"" + kNEmbeddedFontFamily + "\"/></" +
                 font + ">";
    fonts += "</fonts>";
    const std::string selection = Element("selector") + Element("selecteditem");
    return "<defaultcontrolsizes x=\"12\" y=\"12\"/><minimalcontrolsizes x=\"12\" y=\"12\"/>" + fonts +
           "<colors text=\"000000\" shape=\"000000\" highlight=\"0000FF\" light=\"FFFFFF\" dark=\"808080\""
           " red=\"FF0000\" green=\"00FF00\" blue=\"0000FF\"/>" +
           Frame("window") + Frame("panel") + Frame("control") + Frame("edit") + Frame("menu", selection) +
           "<button>" + Element("image") + "</button><captionbutton>" + Element("image") +
           "</captionbutton>" + "<checkbox>" + Element("image") + Element("on") + Element("off") +
           Element("grayed") + "</checkbox>" + "<tracker>" + Element("image") + Element("selector") +
           "</tracker><progressbar>" + Element("image") + Element("selector") + "</progressbar>" +
           "<hscrollbar arrowsize=\"10\">" + Element("image") + Element("locator") +
           "</hscrollbar><vscrollbar arrowsize=\"10\">" + Element("image") + Element("locator") +
           "</vscrollbar>" + "<tabset>" + Element("image") + Element("item") + Element("selecteditem") +
           "</tabset><menubar>" + Element("image") + Element("item") + Element("selecteditem") +
           "</menubar>" + "<controlcheckbox iconon=\"check\" iconoff=\"check\" icongrayed=\"check\"/>" +
           "<listcontrol>" + selection + "</listcontrol><treecontrol/><splitter>" + Element("vimage") +
           Element("himage") + "</splitter>";
}

} // namespace

std::string Utf8(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

std::string PackBytes(const std::string& marker, Definition definition) {
    std::vector<Resource> resources;
    for (const char* cursor : kCursorNames)
        resources.push_back({std::string("cursor") + cursor, OnePixelTga(), false, " hotx=\"0\" hoty=\"0\""});
    resources.push_back({"check", OnePixelTga(), false, ""});
    const std::string attributes =
        " marker=\"" + marker + "\"" + (definition == Definition::Reads ? " iconcolor=\"000000FF\"" : "");
    return Pack("style", attributes, DefinitionBody(), resources);
}

std::string DamagedPackBytes() {
    std::string bytes;
    AppendInt32(bytes, 0);
    AppendInt32(bytes, 4096);
    AppendInt32(bytes, 0);
    return bytes + "<style/>";
}

void WriteFile(const NString& path, const std::string& bytes) {
    NCreatePath(NGetDirectoryFromPath(path));
    NStdFileStream file(path, NStdFileStream::kCreateForWriting);
    file.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Close();
}

NString UserStyleFolder() {
    return NJoinPath(NGetSystemPath(NSystemFolder::UserData), NString("NTexturedStyles"));
}

NString CommonStyleFolder() {
    return NJoinPath(NGetSystemPath(NSystemFolder::CommonData), NString("NTexturedStyles"));
}

void RemoveStyleFolders() {
    for (const NString& folder : {UserStyleFolder(), CommonStyleFolder()})
        if (NDirectoryExists(folder))
            NDeleteDirectoryTree(folder, false);
}

std::string MarkerOf(const NBaseStyle& style) {
    if (!style.HasResources())
        return "";
    return Utf8(style.GetResources().GetIndex().GetAttributeOr(NString("marker"), NString()));
}

BuiltInResources::BuiltInResources(const std::vector<std::pair<std::string, std::string>>& resources,
                                   bool compressed) {
    std::vector<Resource> entries;
    for (const auto& [name, bytes] : resources)
        entries.push_back({name, compressed ? Compress(bytes) : bytes, compressed, ""});
    block_ = Pack("pack", "", "", entries);
    NSetGlobalResources(
        {reinterpret_cast<const uint8_t*>(block_.data()), static_cast<int32_t>(block_.size())});
}

BuiltInResources::~BuiltInResources() {
    NResetGlobalResources();
}

} // namespace stylepacks
