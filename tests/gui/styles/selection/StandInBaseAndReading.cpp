// Minimal definitions of the base style and of the textured style's construction and reading, so that the
// selection tests link before the style's reader is part of the library. This file is compiled only while
// src/gui/styles/NBaseStyle.cpp does not exist (see CMakeLists.txt).
//
// The reading checks only the definition's first required attribute, "iconcolor", which is what the
// tests' damaged definitions lack, and applies the settings as the base style does.
#include "data/module/NResourcePack.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NTexturedStyle.h"

namespace {

void ApplySettings(NXMLItem& root, const NXMLItem& settings) {
    for (const char* name : {"maincolor0", "maincolor1", "maincolor2", "maincolor3"})
        if (const NAttribute* attribute = settings.FindAttribute(NString(name)))
            root.SetAttribute(attribute->name, attribute->value);
    for (const char* name : {"ResizeX", "ResizeY"})
        root.SetAttributeDouble(NString(name),
                                settings.GetAttributeOr(NString(name), NString("1.000000")).ToDouble());
}

} // namespace

NBaseStyle::NBaseStyle() : tables_(std::make_unique<Tables>()) {}
NBaseStyle::~NBaseStyle() = default;

void NBaseStyle::LoadResources(NStream& stream) {
    auto pack = std::make_unique<NResourcePack>();
    pack->LoadFromStream(stream);
    TakeResources(std::move(pack));
}
void NBaseStyle::StoreResources(NStream& stream) {
    GetResources().Save(stream);
}
NResourcePack& NBaseStyle::GetResources() const {
    if (!resources_)
        throw NException(NString("Style resources have not been loaded."));
    return *resources_;
}
void NBaseStyle::LoadSettings(const NXMLItem& settings) {
    ApplySettings(GetResources().GetIndex(), settings);
}
void NBaseStyle::StoreSettings(NXMLItem& settings) const {
    const NXMLItem& root = GetResources().GetIndex();
    for (const char* name : {"maincolor0", "maincolor1", "maincolor2", "maincolor3"})
        if (const NAttribute* attribute = root.FindAttribute(NString(name)))
            settings.SetAttribute(attribute->name, attribute->value);
    settings.SetAttributeDouble(NString("ResizeX"), tables_->resizeX);
    settings.SetAttributeDouble(NString("ResizeY"), tables_->resizeY);
}
void NBaseStyle::Initialize(NWindows& windowManager) {
    NStyle::Initialize(windowManager);
    if (!resources_)
        LoadDefaultResources();
}
bool NBaseStyle::Configure(NControl*) {
    return false;
}
void NBaseStyle::TakeResources(std::unique_ptr<NResourcePack> resources) noexcept {
    resources_ = std::move(resources);
}

NBitmap* NBaseStyle::GetStdIcon(NStdIcon icon, const NControl*, uint8_t) {
    return &tables_->icons[static_cast<size_t>(icon)];
}
NBitmap* NBaseStyle::GetStdBitmap(NStdBitmap bitmap, const NControl*, uint8_t) {
    return &tables_->bitmaps[static_cast<size_t>(bitmap)];
}
NFont* NBaseStyle::GetStdFont(NStdFont font, const NControl*, uint8_t) {
    return &tables_->fonts[static_cast<size_t>(font)];
}
NCursor* NBaseStyle::GetStdCursor(NStdCursor cursor, const NControl*, uint8_t) {
    return &tables_->cursors[static_cast<size_t>(cursor)];
}
NColor NBaseStyle::GetColor(NStdColor color, const NControl*, uint8_t) {
    return tables_->colors[static_cast<size_t>(color)];
}
int32_t NBaseStyle::GetMetric(NStdMetric metric) {
    return tables_->metrics[static_cast<size_t>(metric)];
}
uint8_t NBaseStyle::GetTextShadowAlpha(const NControl&) {
    return 0;
}
void NBaseStyle::ExcludeCaption(const NControl&, NRect&) {}
int32_t NBaseStyle::AddBorders(const NControl&, bool, int32_t size) {
    return size;
}
int32_t NBaseStyle::RemoveBorders(const NControl&, bool, int32_t size) {
    return size;
}
void NBaseStyle::ComputeClientRectangles(const NControl& control, NRect& clientRectangle,
                                         NRect& contentRectangle) {
    clientRectangle = contentRectangle = NRectOfSize(control.GetEffectiveSize());
}
bool NBaseStyle::ContainsPoint(const NControl&, int32_t, int32_t) {
    return true;
}
bool NBaseStyle::IsInCaption(const NControl&, int32_t, int32_t) {
    return false;
}
void NBaseStyle::GetMinimalClientSize(const NControl&, int32_t& width, int32_t& height) {
    width = height = 0;
}
void NBaseStyle::GetDefaultSize(const NControl&, int32_t& width, int32_t& height) {
    width = height = 0;
}
void NBaseStyle::GetCollapsedSize(const NControl&, int32_t& width, int32_t& height) {
    width = height = 0;
}
NControl* NBaseStyle::GetCaptionButtonControl(const NCaptionButton&) {
    return nullptr;
}
int32_t NBaseStyle::ConvertSizeX(int32_t size) {
    return size;
}
int32_t NBaseStyle::ConvertSizeY(int32_t size) {
    return size;
}
void NBaseStyle::ClientToOuterSize(const NControl&, int32_t clientWidth, int32_t clientHeight, int32_t& width,
                                   int32_t& height) {
    width = clientWidth;
    height = clientHeight;
}
void NBaseStyle::UpdateControl(NControl&) {}
bool NBaseStyle::ProcessSystemEvent(NControl&, const NSystemEvent&) {
    return false;
}
void NBaseStyle::ReleaseControl(NControl&) {}

NTexturedStyle::NTexturedStyle() : elements_(std::make_unique<Elements>()) {}
NTexturedStyle::~NTexturedStyle() = default;

NStyleDescription NTexturedStyle::GetDescription() const {
    return {};
}
void NTexturedStyle::Initialize(NWindows& windowManager) {
    NBaseStyle::Initialize(windowManager);
}
bool NTexturedStyle::Configure(NControl*) {
    return false;
}
void NTexturedStyle::TakePackWithDefinition(std::unique_ptr<NResourcePack> pack, const NXMLItem* settings,
                                            const NString& styleName) {
    if (settings != nullptr)
        ApplySettings(pack->GetIndex(), *settings);
    if (pack->GetIndex().FindAttribute(NString("iconcolor")) == nullptr)
        throw NException(NString("Could not find required attribute (iconcolor)."));
    TakeResources(std::move(pack));
    styleName_ = styleName;
}
