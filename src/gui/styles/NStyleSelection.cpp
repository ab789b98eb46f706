// Which pack a style uses: the style folders, the choice of `NTexturedStyle::LoadSettings`, the list of
// available styles, and the default pack of a style initialised without one.

#include "data/files/NFileSystem.h"
#include "data/files/NListDirectory.h"
#include "data/files/NPathNames.h"
#include "data/files/NSystemFolders.h"
#include "data/module/NGlobalResources.h"
#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "data/module/NResourcePack.h"
#include "data/streams/NStdFileStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NPathText.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NWindows.h"

#include <memory>
#include <optional>

namespace {

constexpr char kPackExtension[] = "nrf";
constexpr char kDefaultPackResource[] = "nstyle";
constexpr char kDefaultPackFile[] = "nstyle.nrf";

/// Whether a remembered style name names a file of the style folder and nothing else: no separator, no
/// drive, no "..", no control character. Anything else is treated as a style that is not there.
bool IsPlainStyleName(const NString& name) {
    if (name.IsEmpty() || name.FindNoCase(NString("..")) >= 0)
        return false;
    for (int32_t index = 0; index < name.GetLength(); ++index) {
        const char16_t unit = name[index];
        if (unit < 32 || unit == u'/' || unit == u'\\' || unit == u':')
            return false;
    }
    return true;
}

NString PackFileName(const NString& styleName) {
    return styleName + NString(".") + NString(kPackExtension);
}

/// The module whose pack holds the library's own resources: the style's window manager's, else the
/// library's.
NModule* ResourceModule(const NStyle& style) {
    if (NWindows* windows = style.GetWindowManager())
        if (NModule* module = windows->GetModule())
            return module;
    return NGetModule();
}

/// The library's own resource pack: the module's when it has been loaded, else the global resource block
/// read in place.
class LibraryPack {
public:
    explicit LibraryPack(const NStyle& style) {
        NModule* module = ResourceModule(style);
        if (module != nullptr && !module->GetResources().GetResources().IsEmpty()) {
            pack_ = &module->GetResources();
            return;
        }
        const NResourceBlock block = NGetGlobalResources();
        if (block.data == nullptr)
            return;
        memory_.AttachData(NSharedBytes::Borrow(const_cast<uint8_t*>(block.data), block.size));
        try {
            own_.LoadFromMemory(memory_);
            pack_ = &own_;
        } catch (const NException&) {
            // A block that does not read holds no style; the style folder still serves.
        }
    }
    LibraryPack(const LibraryPack&) = delete;
    LibraryPack& operator=(const LibraryPack&) = delete;

    bool Has(const NString& resource) const noexcept {
        return pack_ != nullptr && pack_->HasResource(resource);
    }

    /// The resource, a pack of its own, read into a new pack (inflated when stored compressed).
    std::unique_ptr<NResourcePack> ReadPack(const NString& resource) {
        if (pack_ == nullptr)
            throw NException(NFormatter("Cannot find requested resource ({0}).").Arg(resource).GetText());
        NResourcePack::Resource& entry = pack_->GetResource(resource);
        auto pack = std::make_unique<NResourcePack>();
        if (!entry.IsCompressed()) {
            pack->LoadFromStream(entry.GetRawStream());
            return pack;
        }
        NZLibStream& inflater = entry.GetInflater();
        inflater.Attach(&entry.GetStream(), false, 0);
        try {
            pack->LoadFromStream(inflater);
        } catch (...) {
            inflater.Detach();
            throw;
        }
        inflater.Detach();
        return pack;
    }

private:
    NMemoryStream memory_;
    NResourcePack own_;
    NResourcePack* pack_ = nullptr;
};

/// The built-in style of that name (without regard to case).
const NBuiltInStyle* FindBuiltInStyle(const NString& styleName) {
    for (const NBuiltInStyle& style : kBuiltInStyles)
        if (NCompareNoCase(NString(style.styleName), styleName) == 0)
            return &style;
    return nullptr;
}

/// The pack files of the folder, sorted; none when the folder cannot be read.
NStringList ListPackFiles(const NString& folder) {
    NStringList files;
    if (folder.IsEmpty() || !NDirectoryExists(folder))
        return files;
    NStringList entries;
    NListDirectoryRequest request;
    request.path = folder;
    request.list = &entries;
    try {
        NListDirectory(request);
    } catch (const NException&) {
        return files;
    }
    for (int32_t index = 0; index < entries.GetCount(); ++index)
        if (NCompareNoCase(NGetFileExtension(entries[index]), NString(kPackExtension)) == 0)
            files.Add(entries[index]);
    return files;
}

std::unique_ptr<NResourcePack> ReadPackFile(const NString& path) {
    auto pack = std::make_unique<NResourcePack>();
    pack->LoadFromFile(path);
    return pack;
}

/// Where a style's pack comes from.
struct PackChoice {
    NString styleName;
    /// A file of the style folder, or empty.
    NString path;
    /// A resource of the library's own pack when `path` is empty.
    NString resource;
};

/// The pack for `requested`: its file in the folder; the built-in style of that name; "Default" of the
/// folder, then the built-in one; the first pack of the folder. None when there is nothing to choose.
std::optional<PackChoice> ChoosePack(const NString& folder, const NString& requested, LibraryPack& library) {
    const auto fromFolder = [&folder](const NString& name) -> std::optional<PackChoice> {
        if (folder.IsEmpty() || !IsPlainStyleName(name))
            return std::nullopt;
        const NString path = NJoinPath(folder, PackFileName(name));
        if (!NPathExists(path) || NDirectoryExists(path))
            return std::nullopt;
        return PackChoice{name, path, NString()};
    };
    const auto builtIn = [&library](const NString& name) -> std::optional<PackChoice> {
        const NBuiltInStyle* style = FindBuiltInStyle(name);
        if (style == nullptr || !library.Has(NString(style->resourceName)))
            return std::nullopt;
        return PackChoice{NString(style->styleName), NString(), NString(style->resourceName)};
    };
    const NString fallback("Default");
    for (const NString& name : {requested, fallback}) {
        if (auto choice = fromFolder(name))
            return choice;
        if (auto choice = builtIn(name))
            return choice;
    }
    const NStringList files = ListPackFiles(folder);
    if (files.GetCount() > 0)
        return PackChoice{NGetFileBaseName(files[0]), NJoinPath(folder, NGetFileName(files[0])), NString()};
    return std::nullopt;
}

/// The style folder, or empty when the system has none.
NString ReachableStyleFolder(const NStyle& style) {
    try {
        return style.GetStyleFolder();
    } catch (const NException&) {
        return NString();
    }
}

} // namespace

NString NTexturedStyle::GetStyleFolder() const {
    if (!GetStyleFolderOverride().IsEmpty())
        return GetStyleFolderOverride();
    const NString folderName("NTexturedStyles");
    try {
        const NString user = NJoinPath(NGetSystemPath(NSystemFolder::UserData), folderName);
        if (NDirectoryExists(user))
            return user;
    } catch (const NException&) {
        // Without a per-user folder the all-users one serves.
    }
    return NJoinPath(NGetSystemPath(NSystemFolder::CommonData), folderName);
}

void NTexturedStyle::LoadSettings(const NXMLItem& settings) {
    NString requested = settings.GetAttributeOr(NString("Style"), NString());
    if (requested.IsEmpty())
        requested = defaultStyleName_;
    const NString folder = ReachableStyleFolder(*this);
    LibraryPack library(*this);
    const std::optional<PackChoice> choice = ChoosePack(folder, requested, library);
    if (!choice)
        throw NException(NTranslate("No styles are available. Please reinstall the software."));
    std::unique_ptr<NResourcePack> pack =
        choice->path.IsEmpty() ? library.ReadPack(choice->resource) : ReadPackFile(choice->path);
    TakePackWithDefinition(std::move(pack), &settings, choice->styleName);
}

void NTexturedStyle::StoreSettings(NXMLItem& settings) const {
    NBaseStyle::StoreSettings(settings);
    // A style that never chose a pack shows the default pack, the light built-in style; an empty name
    // would read back as "Default", the dark one.
    settings.SetAttribute(NString("Style"),
                          styleName_.IsEmpty() ? NString(kBuiltInStyles[0].styleName) : styleName_);
}

std::vector<NString> NTexturedStyle::ListStyles() const {
    std::vector<NString> names;
    const auto listed = [&names](const NString& name) {
        for (const NString& known : names)
            if (NCompareNoCase(known, name) == 0)
                return true;
        return false;
    };
    const NStringList files = ListPackFiles(ReachableStyleFolder(*this));
    for (int32_t index = 0; index < files.GetCount(); ++index) {
        const NString name = NGetFileBaseName(files[index]);
        if (IsPlainStyleName(name) && !listed(name))
            names.push_back(name);
    }
    LibraryPack library(*this);
    for (const NBuiltInStyle& style : kBuiltInStyles) {
        const NString name(style.styleName);
        if (library.Has(NString(style.resourceName)) && !listed(name))
            names.push_back(name);
    }
    return names;
}

void NBaseStyle::LoadDefaultResources() {
    try {
        LibraryPack library(*this);
        std::unique_ptr<NResourcePack> pack = library.ReadPack(NString(kDefaultPackResource));
        TakeResources(std::move(pack));
        return;
    } catch (const NException&) {
        // Not built in (or unreadable): a pack file beside the library or in the current folder serves.
    }
    NStringList folders;
    if (const NModule* module = ResourceModule(*this); module != nullptr && !module->GetPath().IsEmpty())
        folders.Add(NGetDirectoryFromPath(module->GetPath()));
    folders.Add(NGetCurrentDirectory());
    for (int32_t index = 0; index < folders.GetCount(); ++index) {
        const NString path = NJoinPath(folders[index], NString(kDefaultPackFile));
        if (NPathExists(path) && !NDirectoryExists(path)) {
            TakeResources(ReadPackFile(path));
            return;
        }
    }
    throw NException(NString("No style definition has been found."));
}
