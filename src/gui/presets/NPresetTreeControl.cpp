#include "gui/presets/NPresetTreeControl.h"

#include "foundation/NTranslate.h"

NContentRef NTreeItemTraits<NPresetTree>::GetContent(NPresetTree& node, NTreeControlCore&, uint8_t) {
    if (node.parent != nullptr)
        return NMakeTextContent(node.name, NContentData::kBuilderTextFormat);
    // The root stands for the whole library, whatever the root element is called.
    NContentRef content = NMakeTextContent(NTranslate("Default"), NContentData::kBuilderTextFormat);
    content.MakePrivate().SetFontId(static_cast<int32_t>(NStdFont::Italic));
    return content;
}
