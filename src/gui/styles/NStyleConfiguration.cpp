#include "gui/styles/NStyleConfiguration.h"

#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/text/NPathText.h"

namespace {

constexpr char kConfigurationFile[] = "Style.cfg";
constexpr char kRootName[] = "StyleConfiguration";

struct DefaultAttribute {
    const char* name;
    const char* value;
};

/// The configuration of a fresh installation, in the order it is written.
constexpr DefaultAttribute kDefaultConfiguration[] = {
    {"Style", "Default (light)"}, {"maincolor0", "F9A002B6"}, {"maincolor1", "F9A002FF"},
    {"maincolor2", "E7DE81DC"},   {"maincolor3", "2CE312FF"},
};

} // namespace

NString NGetStyleConfigurationPath(const NModule& module) {
    return NJoinPath(module.GetOwnDataPath(), NString(kConfigurationFile));
}

void NMakeDefaultStyleConfiguration(NXMLItem& settings) {
    settings = NXMLItem(NString(kRootName));
    for (const DefaultAttribute& attribute : kDefaultConfiguration)
        settings.SetAttribute(NString(attribute.name), NString(attribute.value));
}

void NReadStyleConfiguration(const NModule* module, NXMLItem& settings) {
    try {
        if (module != nullptr && settings.LoadFromFile(NGetStyleConfigurationPath(*module)))
            return;
    } catch (const NException&) {
        // A missing or damaged file: the default configuration below.
    }
    NMakeDefaultStyleConfiguration(settings);
}

void NWriteStyleConfiguration(const NModule& module, const NXMLItem& settings) {
    settings.SaveToFile(NGetStyleConfigurationPath(module), false, NString("utf-8"));
}
