/*
 * Fills a small textured style with fixed measures and gives the caption tests their windows and
 * lookups. The style's constructor writes the records, and Initialize later adds the window
 * manager and a bitmap renderer. The fixture initializes the style before a test makes a window
 * and deletes the windows still alive before the style goes. The file helpers at the top work on
 * the data root alone and do nothing when it is not set.
 */
#include "CaptionTestSupport.h"

#include "gui/styles/NRendererBitmap.h"
#include "platform/NPlatformShell.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

std::string DataRoot() {
    const char* root = std::getenv(nt::platform::kDataRootVariable);
    // A std::string must not be built from a null pointer, so an unset variable becomes an empty
    // string.
    return root != nullptr ? root : "";
}

std::vector<std::string> ScreenshotNames() {
    std::vector<std::string> names;
    const std::string root = DataRoot();
    if (root.empty())
        return names;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception. Directory order is unspecified, hence the sort below.
    for (const auto& entry : std::filesystem::directory_iterator(root, error))
        if (entry.path().extension() == ".png")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void RemoveScreenshots() {
    const std::filesystem::path folder = DataRoot();
    for (const std::string& name : ScreenshotNames()) {
        std::error_code ignored;
        std::filesystem::remove(folder / name, ignored);
    }
}

CaptionStyle::CaptionStyle() {
    Elements& elements = MutableElements();
    for (FrameElement* frame :
         {&elements.window, &elements.panel, &elements.control, &elements.menu, &elements.edit})
        for (CaptionElement& caption : frame->captions) {
            caption.captionHeight = kCaptionHeight;
            caption.captionImageHeight = kCaptionHeight;
            caption.contentLeftBorder = kLeft;
            caption.contentTopBorder = kTop;
            caption.contentRightBorder = kRight;
            caption.contentBottomBorder = kBottom;
        }
    for (NKindBorders& borders : elements.kindBorders)
        borders = {kBorder, kBorder, 0, 0};
    // These exceptions must follow the loop, which would overwrite them. The caption button's
    // border of 1 on each side of an 8 pixel icon gives the 10 of kButtonWidth.
    elements.kindBorders[static_cast<size_t>(NControlType::Empty)] = {};
    elements.kindBorders[static_cast<size_t>(NControlType::NoBackground)] = {};
    elements.kindBorders[static_cast<size_t>(NControlType::CaptionButton)] = {1, 1, 0, 0};
    Tables& tables = GetTables();
    for (NBitmap& icon : tables.icons) {
        icon.Create(kIconSize, kIconSize);
        icon.Fill(NColor{0, 0, 0, 255});
    }
    tables.colors[static_cast<size_t>(NStdColor::Light)] = NColor{0xE0, 0xE0, 0xE0, 255};
}

void CaptionStyle::Initialize(NWindows& windowManager) {
    // Calls NStyle directly and so bypasses NTexturedStyle, the immediate base.
    NStyle::Initialize(windowManager);
    if (GetRenderer() == nullptr)
        SetRenderer(std::make_unique<NRenderer_NBitmap>());
    GetRenderer()->SetWindowManager(&windowManager);
}

CaptionFixture::CaptionFixture() {
    captionStyle.Initialize(Manager());
}

CaptionFixture::~CaptionFixture() {
    // The destructor's body runs before the members are destroyed, so captionStyle still exists
    // while windows that use it are deleted.
    for (const NControlWatch& window : windows_)
        if (NControl* alive = window.Get())
            DeleteWindow(*alive);
}

NWindow& CaptionFixture::MakeCaptionedWindow(NSize size, uint8_t captionFlags) {
    NWindow& window = MakeWindow(size);
    windows_.push_back(window.Watch());
    window.SetStyle(&captionStyle);
    window.SetCaption(u"Captioned", NCaptionType::Normal);
    window.SetCaptionFlags(captionFlags);
    return window;
}

NPanel& CaptionFixture::AddSection(NWindow& window, const char* id) {
    auto& section = window.AddChild<NPanel>(NString(id), true);
    window.SetLinkedControl(&section);
    section.SetCaption(u"Section", NCaptionType::Normal);
    return section;
}

void CaptionFixture::Replace(NControl& window) {
    window.InvalidateLayout();
    Pump();
}

NPanel* CaptionFixture::PanelOf(const NControl& control) {
    const auto* instance = NTexturedStyle::ControlCaptionInstance::Find(control);
    // Null covers both a control without an instance and an instance whose panel was deleted.
    return instance != nullptr ? instance->GetPanel() : nullptr;
}

std::vector<std::string> CaptionFixture::VisibleButtons(const NControl& control) {
    std::vector<const NControl*> buttons;
    if (const NPanel* panel = PanelOf(control))
        for (const NControl* child : panel->GetChildren())
            if (child->GetState().visible)
                buttons.push_back(child);
    // Sorts by position, so the result does not depend on the order of the children in the panel.
    std::sort(buttons.begin(), buttons.end(),
              [](const NControl* a, const NControl* b) { return a->GetX() < b->GetX(); });
    std::vector<std::string> ids;
    for (const NControl* button : buttons)
        ids.push_back(Utf8(button->GetID()));
    return ids;
}

NButton* CaptionFixture::ButtonOf(const NControl& control, const char* id) {
    if (const NPanel* panel = PanelOf(control))
        for (NControl* child : panel->GetChildren())
            if (child->GetState().visible && Utf8(child->GetID()) == id)
                return static_cast<NButton*>(child);
    return nullptr;
}

void CaptionFixture::DoubleClickCaption(const NControl& control) {
    // The control must have a panel. Buttons stack from the right, so its point 1, 1 stays free
    // until they fill the whole width.
    const NPanel& panel = *PanelOf(control);
    MoveTo(panel, 1, 1);
    Desktop().DoubleClick(kModLeftButton);
    Pump();
}
