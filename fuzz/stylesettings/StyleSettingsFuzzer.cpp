// Reads arbitrary bytes as "Style.cfg" and gives them to a textured style's `LoadSettings`, with a style
// folder that holds a good pack and a damaged one beside the library's two built-in styles. Whatever the
// file says, the style either takes one of the available styles whole or fails with an `NException` and
// keeps the style it had.

#include "../XmlSettingsFuzz.h"
#include "data/files/NFileSystem.h"
#include "data/module/NGlobalResources.h"
#include "data/module/NResourcePack.h"
#include "data/streams/NMemoryStream.h"
#include "data/streams/NStdFileStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NPathText.h"
#include "gui/styles/NTexturedStyle.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

void WriteFile(const NString& path, const uint8_t* bytes, int32_t size) {
    NStdFileStream file(path, NStdFileStream::kCreateForWriting);
    file.Write(bytes, size);
    file.Close();
}

/// The style folder with "Good.nrf" (the library's light style) and "Damaged.nrf" (its first half), and a
/// style that has taken the good one.
struct Fixture {
    Fixture() {
        const NResourceBlock block = NEmbeddedResourcePack();
        library.AttachData(NSharedBytes::Borrow(const_cast<uint8_t*>(block.data), block.size));
        pack.LoadFromMemory(library);
        NMemoryStream& light = pack.GetResource(NString(kBuiltInStyles[0].resourceName)).GetRawStream();
        const uint8_t* bytes = light.GetCurrentPointer();
        const auto size = static_cast<int32_t>(light.GetSize());
        const NString folder = style.GetStyleFolder();
        NCreatePath(folder);
        WriteFile(NJoinPath(folder, NString("Good.nrf")), bytes, size);
        WriteFile(NJoinPath(folder, NString("Damaged.nrf")), bytes, size / 2);
        NXMLItem settings(NString("StyleConfiguration"));
        settings.SetAttribute(NString("Style"), NString("Good"));
        style.LoadSettings(settings);
    }

    NMemoryStream library;
    NResourcePack pack;
    NTexturedStyle style;
};

bool IsAvailable(const NString& name) {
    for (const char* available : {"Good", "Default (light)", "Default"})
        if (NCompareNoCase(name, NString(available)) == 0)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    NXMLItem settings;
    if (!NFuzzReadSettingsXml(data, size, settings))
        return 0;
    const NString before = fixture.style.GetStyleName();
    try {
        fixture.style.LoadSettings(settings);
    } catch (const NException&) {
        Check(fixture.style.GetStyleName() == before);
    }
    Check(fixture.style.HasResources());
    Check(IsAvailable(fixture.style.GetStyleName()));
    return 0;
}
