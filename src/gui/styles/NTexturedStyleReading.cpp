/*
 * Turns a resource pack's XML definition into what a textured style draws with: base tables, one
 * loaded element per control type, and borders derived from those elements. Initialize and
 * TakePackWithDefinition both go through PrepareRenderer to ReadDefinition, which fills new tables
 * and elements beside the ones in use and then exchanges them. The element loaders get the style
 * itself as an argument, so they work against whichever tables it holds at that moment. A failed
 * read puts the former tables back, and TakePackWithDefinition also puts back the former pack,
 * before the exception goes on to the caller.
 */
#include "data/module/NResourcePack.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "gui/styles/NRendererBitmap.h"
#include "gui/styles/NStyleDefinitionValues.h"
#include "gui/styles/NTexturedStyle.h"

#include <algorithm>
#include <iterator>
#include <utility>

using namespace NStyleValues;

namespace {

/// Whether `text` holds a decimal number at its start, after blanks (a sign, then a digit or a point
/// and a digit): anything else reads as 0, which for an opacity would hide what it draws.
bool StartsWithNumber(const NString& text) noexcept {
    // Each step checks the length before it looks at a character, so an empty text or a lone "-"
    // gives false. " -.5" passes the blank, the sign and the point, and the 5 makes it true; "+.x"
    // stops at the x and is false.
    int32_t i = 0;
    while (i < text.GetLength() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.GetLength() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    if (i < text.GetLength() && text[i] == u'.')
        ++i;
    return i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9';
}

/// Reads a rotary control's element when the definition has one. Failures end only this element's
/// reading: an `NException` quietly, anything else reported under `context`. True when it was read whole.
bool ReadRotary(const NXMLItem& root, const char* name, NTexturedRotaryElement& element, NBaseStyle& style,
                const char* context) noexcept {
    // The function is noexcept, so both handlers are needed: an exception that got out would end
    // the program. An element that fails halfway keeps what was loaded up to then, which is why
    // the result matters to a caller that goes on to use it.
    try {
        element.Load(*root.GetRequiredSubItem(name), style);
        return true;
    } catch (const NException&) {
    } catch (...) {
        NReportSystemException(context);
    }
    return false;
}

// Both parts are required. A throw on the second leaves the first loaded, which does no harm while
// the target belongs to a set of elements that ReadDefinition drops on failure.
void ReadSelection(const NXMLItem& item, NTexturedSelectionElement& element, NBaseStyle& style) {
    element.selector.Load(*item.GetRequiredSubItem("selector"), style);
    element.selectedItem.Load(*item.GetRequiredSubItem("selecteditem"), style);
}

NKindBorders BordersOf(const NTexturedElement& element) noexcept {
    return {element.borderX, element.borderY, element.contentOffsetX, element.contentOffsetY};
}

// Copies numbers out of images already loaded, so it has to run after all the loaders; an element
// changed later would not show here. Kinds without an element of their own borrow one: the
// switcher takes the edit's borders, the list box and the tree take the control's. A kind not set
// below keeps the empty value from the reset.
void FillKindBorders(NTexturedStyle::Elements& elements) noexcept {
    auto& borders = elements.kindBorders;
    borders = {};
    const auto set = [&borders](NControlType kind, const NTexturedElement& element) {
        borders[static_cast<size_t>(kind)] = BordersOf(element);
    };
    set(NControlType::Window, elements.window.image);
    set(NControlType::Panel, elements.panel.image);
    set(NControlType::Control, elements.control.image);
    set(NControlType::Edit, elements.edit.image);
    set(NControlType::Menu, elements.menu.image);
    set(NControlType::Button, elements.button.image);
    set(NControlType::CaptionButton, elements.captionButton.image);
    set(NControlType::CheckBox, elements.checkBox.image);
    set(NControlType::Tracker, elements.tracker.image);
    set(NControlType::ProgressBar, elements.progressBar.image);
    set(NControlType::Rotator, elements.rotator.image);
    set(NControlType::Knob, elements.knob.image);
    set(NControlType::HScrollBar, elements.hScrollBar.image);
    set(NControlType::VScrollBar, elements.vScrollBar.image);
    set(NControlType::TabSet, elements.tabSet.image);
    set(NControlType::MenuBar, elements.menuBar.image);
    set(NControlType::Switcher, elements.edit.image);
    set(NControlType::ListBox, elements.control.image);
    set(NControlType::TreeControl, elements.control.image);
}

} // namespace

// The elements exist from the start because ReadDefinition exchanges contents through the pointer
// without testing it.
NTexturedStyle::NTexturedStyle() : elements_(std::make_unique<Elements>()) {}

NTexturedStyle::~NTexturedStyle() = default;

NStyleDescription NTexturedStyle::GetDescription() const {
    NStyleDescription description;
    description.version = 0;
    description.revision = 1;
    description.className = u"NTexturedStyle";
    description.description = u"Universal textured style using XML definition";
    description.copyright = u"Copyright (c) NTessella developers";
    return description;
}

// May follow TakePackWithDefinition: a pack already taken is kept instead of the default one, and
// a definition already read from it is not read again.
void NTexturedStyle::Initialize(NWindows& windowManager) {
    NStyle::Initialize(windowManager);
    if (!HasResources())
        LoadDefaultResources();
    PrepareRenderer();
    if (!IsDefinitionCurrent())
        ReadDefinition();
}

void NTexturedStyle::TakePackWithDefinition(std::unique_ptr<NResourcePack> pack, const NXMLItem* settings,
                                            const NString& styleName) {
    // Refused before anything is touched, so the style stays as it was.
    if (!pack)
        throw NException(NString("Style resources have not been loaded."));
    // Settings go in before the reading, since the loaders scale and tint by them. They are
    // matched against the new pack's index while the former pack is still the one in use.
    if (settings != nullptr)
        ApplySettings(*settings, pack->GetIndex());
    // Noted before the packs change hands, so that the failure path can restore the flag along
    // with the former pack.
    const bool wasCurrent = IsDefinitionCurrent();
    std::unique_ptr<NResourcePack> previous = ReleaseResources();
    TakeResources(std::move(pack));
    try {
        PrepareRenderer();
        ReadDefinition();
    } catch (...) {
        TakeResources(std::move(previous));
        SetDefinitionCurrent(wasCurrent);
        throw;
    }
    // Set only once the whole definition has been read; after a failure the style still goes by
    // its former name.
    styleName_ = styleName;
}

// Works on the tables in use, which during ReadElements are the new ones. Sizes are raised, not
// set, so the tab set and the menu bar can each call this twice, for their image and for their
// item.
void NTexturedStyle::FitSizesToElement(const Element& element, NControlType kind) {
    const NSize size = element.NaturalSize();
    RaiseKindSize(GetTables(), kind, size.width, size.height);
}

// The renderer is made once, but its window manager is set on each call: a pack taken before
// Initialize creates the renderer early, and Initialize then supplies the manager. A renderer that
// is already there keeps its own shape and back buffer settings.
void NTexturedStyle::PrepareRenderer() {
    if (GetRenderer() == nullptr) {
        auto renderer = std::make_unique<NRenderer_NBitmap>();
        renderer->SetSystemShapes(false);
        renderer->SetClearBackBuffer(true);
        SetRenderer(std::move(renderer));
    }
    GetRenderer()->SetWindowManager(GetWindowManager());
}

void NTexturedStyle::ReadDefinition() {
    auto tables = std::make_unique<Tables>();
    auto elements = std::make_unique<Elements>();
    const NXMLItem& root = GetResources().GetIndex();
    // Fills tables that are not in use yet, so a throw here needs no undoing.
    ReadBaseDefinition(root, *tables);
    // The element readers tint toward the new main colours and scale by the new factors, and the kind
    // sizes they raise are the new ones: the new tables are in use while they run, and put back on failure.
    TakeTables(*tables);
    try {
        ReadElements(root, *elements);
    } catch (...) {
        // TakeTables exchanges contents, so the same call a second time brings the former tables
        // back.
        TakeTables(*tables);
        throw;
    }
    // Contents are exchanged, not the pointers: the style's Elements object keeps its address, and
    // the former images go away with the local one on return.
    std::swap(*elements_, *elements);
    SetDefinitionCurrent(true);
}

// Fills a set of elements the style does not draw with yet, so any throw may leave it half done.
// The radio button, the rotator and the knob may be absent; the elements fetched through
// `required` may not.
void NTexturedStyle::ReadElements(const NXMLItem& root, Elements& elements) {
    const auto required = [&root](const char* name) -> const NXMLItem& {
        return *root.GetRequiredSubItem(name);
    };
    elements.window.Load(required("window"), *this);
    const std::pair<FrameElement*, NControlType> frames[] = {{&elements.panel, NControlType::Panel},
                                                             {&elements.control, NControlType::Control},
                                                             {&elements.edit, NControlType::Edit},
                                                             {&elements.menu, NControlType::Menu}};
    // Runs parallel to `frames`: index 0 is the panel in both. A new frame needs an entry at the
    // same place in each, as the loop counts by `frames` alone.
    static constexpr const char* kFrameNames[] = {"panel", "control", "edit", "menu"};
    for (size_t i = 0; i < std::size(frames); ++i) {
        frames[i].first->Load(required(kFrameNames[i]), *this);
        FitSizesToElement(frames[i].first->image, frames[i].second);
    }
    elements.button.Load(required("button"), *this);
    FitSizesToElement(elements.button.image, NControlType::Button);
    elements.captionButton.Load(required("captionbutton"), *this);
    FitSizesToElement(elements.captionButton.image, NControlType::CaptionButton);
    elements.checkBox.Load(required("checkbox"), *this);
    // Without a definition of its own the radio button becomes a copy of the check box, which
    // therefore has to be loaded first.
    if (const NXMLItem* radio = root.FindSubItem("radiobutton"))
        elements.radioButton.Load(*radio, *this);
    else
        elements.radioButton = elements.checkBox;
    elements.tracker.Load(required("tracker"), *this);
    FitSizesToElement(elements.tracker.image, NControlType::Tracker);
    elements.progressBar.Load(required("progressbar"), *this);
    FitSizesToElement(elements.progressBar.image, NControlType::ProgressBar);

    // The result is not used: a definition without a usable rotator still loads, and no kind size
    // depends on it.
    ReadRotary(root, "rotator", elements.rotator, *this, "Load rotator");
    if (ReadRotary(root, "knob", elements.knob, *this, "Load knob")) {
        // The knob is as large as its value button's plate.
        const NBitmap* plate = elements.knob.valueButton.FirstNormalBitmap();
        const KindSize size = plate != nullptr
                                  ? KindSize{plate->Width(), ScaleSize(plate->Height(), GetResizeY())}
                                  : KindSize{};
        const auto knob = static_cast<size_t>(NControlType::Knob);
        // Overwrites both sizes where the other kinds raise theirs. When the knob could not be
        // read, the sizes from the base definition stay.
        GetTables().minimalSizes[knob] = size;
        GetTables().defaultSizes[knob] = size;
    }

    elements.hScrollBar.Load(required("hscrollbar"), *this);
    FitSizesToElement(elements.hScrollBar.image, NControlType::HScrollBar);
    elements.vScrollBar.Load(required("vscrollbar"), *this);
    FitSizesToElement(elements.vScrollBar.image, NControlType::VScrollBar);
    elements.tabSet.Load(required("tabset"), *this);
    FitSizesToElement(elements.tabSet.image, NControlType::TabSet);
    FitSizesToElement(elements.tabSet.item, NControlType::TabSet);
    elements.menuBar.Load(required("menubar"), *this);
    FitSizesToElement(elements.menuBar.image, NControlType::MenuBar);
    FitSizesToElement(elements.menuBar.item, NControlType::MenuBar);

    const NXMLItem& checkIcons = required("controlcheckbox");
    LoadBitmap(elements.checkIcons.on, checkIcons.GetRequiredAttribute("iconon"), false);
    LoadBitmap(elements.checkIcons.off, checkIcons.GetRequiredAttribute("iconoff"), false);
    LoadBitmap(elements.checkIcons.grayed, checkIcons.GetRequiredAttribute("icongrayed"), false);
    // The loop below appends, so sets from an earlier load must go first. Sub-items with other
    // names are skipped, and the sets keep the definition's order.
    elements.checkIcons.larger.clear();
    for (int32_t i = 0; i < checkIcons.GetSubItemCount(); ++i) {
        const NXMLItem& size = *checkIcons.GetSubItemAt(i);
        if (size.Name() != NString("size"))
            continue;
        // The reference holds only until the next emplace_back, which may move the vector's items.
        NTexturedCheckIconSet& set = elements.checkIcons.larger.emplace_back();
        LoadBitmap(set.on, size.GetRequiredAttribute("iconon"), false);
        LoadBitmap(set.off, size.GetRequiredAttribute("iconoff"), false);
        LoadBitmap(set.grayed, size.GetRequiredAttribute("icongrayed"), false);
    }
    elements.checkIcons.alpha = ReadByte(checkIcons, "alpha", 255);
    // Stays unset when the attribute is missing or does not start with a number, so "abc" counts
    // as no value instead of 0. Numbers are held to the range 0 to 1: 1.5 becomes 1 and -0.2
    // becomes 0.
    elements.checkIcons.disabledAlpha.reset();
    if (const NAttribute* disabled = checkIcons.FindAttribute("disabledalpha");
        disabled != nullptr && StartsWithNumber(disabled->value))
        elements.checkIcons.disabledAlpha =
            std::clamp(ReadFloat(checkIcons, "disabledalpha", 1.0F), 0.0F, 1.0F);

    ReadSelection(required("listcontrol"), elements.listControl, *this);
    // The "menu" item is read a second time: its frame went into `elements.menu` above, and here
    // it must also hold both selection images.
    ReadSelection(required("menu"), elements.menuList, *this);

    const NXMLItem& tree = required("treecontrol");
    // The tree's item is required, but each value in it has a fallback.
    elements.treeLook.lineColor = ReadColor(tree, "linecolor", NColorFromValue(0xA0000000));
    elements.treeLook.fillColor = ReadColor(tree, "fillcolor", NColorFromValue(0xC0C0C0C0));
    elements.treeLook.crossOffset = ReadSize(tree, "parentcrossoffset", 3);

    const NXMLItem& splitter = required("splitter");
    elements.splitter.vImage.Load(*splitter.GetRequiredSubItem("vimage"), *this);
    elements.splitter.hImage.Load(*splitter.GetRequiredSubItem("himage"), *this);

    FillKindBorders(elements);
}
