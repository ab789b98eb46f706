// Reads arbitrary bytes as help: pieces separated by 0x00, each a kind byte and a text. Kinds: the asked
// control's own help text ("info"), its kind's usage text ("control"), a usage line ("controlitem"), a
// part's help text, a caption button's help text, a hidden part. The help page of the control is built and
// made a content; for one input in four it is shown in the viewer, which is painted, scrolled and closed.
// Whatever the texts hold, building never throws, a page with any help starts with the tag sets, and the
// viewer closes cleanly.

#include "../GuiFuzz.h"
#include "data/xml/NXMLItem.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/dialogs/NViewerWindow.h"
#include "gui/help/NHelpText.h"
#include "gui/help/NHelpViewer.h"
#include "gui/widgets/NScroller.h"
#include "gui/widgets/NStatic.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using guifuzz::Check;

enum class PieceKind : uint8_t { Info, Usage, UsageLine, Part, CaptionButton, HiddenPart, Count };

struct Piece {
    PieceKind kind;
    NString text;
};

/// The asked control: writes the fuzzed help item as a widget would.
class FuzzedControl : public NControl {
public:
    FuzzedControl(NControl* parent, const std::vector<Piece>& pieces)
        : NControl(parent, "fuzzed"), pieces_(pieces) {}
    void GetHelpText(NXMLItem& item) override {
        NControl::GetHelpText(item);
        for (const Piece& piece : pieces_) {
            if (piece.kind == PieceKind::Usage)
                item.SetAttribute(kHelpUsageKey, piece.text);
            else if (piece.kind == PieceKind::UsageLine)
                item.AddSubItem(kHelpUsageLineKey, piece.text);
        }
    }

private:
    const std::vector<Piece>& pieces_;
};

std::vector<Piece> Split(const uint8_t* data, size_t size) {
    std::vector<Piece> pieces;
    size_t at = 0;
    while (at < size && pieces.size() < 32) {
        const auto kind = static_cast<PieceKind>(data[at] % static_cast<uint8_t>(PieceKind::Count));
        ++at;
        NString text;
        while (at < size && data[at] != 0) {
            const auto character = static_cast<char16_t>(data[at]);
            text.AppendWide(&character, 1);
            ++at;
        }
        ++at;
        pieces.push_back({kind, text});
    }
    return pieces;
}

struct Desktop : guifuzz::FuzzDesktop {
    Desktop() : guifuzz::FuzzDesktop("helppage fuzz") {
        // A small screen keeps the viewer, which takes a share of it, quick to paint.
        system->SetWorkAreas({{0, 0, 319, 239}});
        window = guifuzz::MakeWindow("fuzzwindow", "Fuzz", {20, 20, 99, 79});
        window->ShowWindow();
        system->ActivateWindow(*window);
        Pump();
    }
    NViewerWindow* OpenViewer() const {
        for (NControl* control : NGetWindowManager()->GetTopLevelControls())
            if (auto* viewer = dynamic_cast<NViewerWindow*>(control);
                viewer != nullptr && viewer->IsWindowVisible())
                return viewer;
        return nullptr;
    }
    std::unique_ptr<NWindow> window;
};

Desktop& TheDesktop() {
    static Desktop* const desktop = new Desktop;
    return *desktop;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Desktop& desktop = TheDesktop();
    const std::vector<Piece> pieces = Split(data, size);
    auto& panel = desktop.window->AddChild<NPanel>("panel", false);
    auto& control = panel.AddChild<FuzzedControl>(pieces);
    bool anyHelp = false;
    NString info;
    for (const Piece& piece : pieces) {
        switch (piece.kind) {
        case PieceKind::Info:
            control.SetHelpText(piece.text);
            info = piece.text;
            break;
        case PieceKind::Part:
        case PieceKind::HiddenPart: {
            auto& part = control.AddChild<NStatic>(NString(), NMakeTextContent("part"));
            part.SetHelpText(piece.text);
            part.EditState().visible = piece.kind == PieceKind::Part;
            break;
        }
        case PieceKind::CaptionButton: {
            auto button = std::make_unique<NCaptionButton>("button", NMakeTextContent("b"), false);
            button->SetText(piece.text);
            control.AddCaptionButton(std::move(button));
            break;
        }
        default:
            break;
        }
        const bool shownPart = piece.kind == PieceKind::Part || piece.kind == PieceKind::CaptionButton;
        anyHelp = anyHelp || (shownPart && !piece.text.IsEmpty()) || piece.kind == PieceKind::Usage ||
                  piece.kind == PieceKind::UsageLine;
    }
    anyHelp = anyHelp || !info.IsEmpty();
    NXMLItem item;
    NControl& owner = NCollectHelpItem(control, item);
    const NString page = NBuildHelpPage(owner, item);
    Check(page.IsEmpty() != anyHelp);
    Check(page.IsEmpty() || page.FindNoCase(kHelpTagSets) == 0);
    const NContentRef content = NMakeHelpPageContent(page);
    Check(static_cast<bool>(content));
    // Painting a viewer is slow in this build: one input in four shows its page.
    if (!page.IsEmpty() && size % 4 == 0) {
        desktop.system->Post([&desktop] {
            NViewerWindow* viewer = desktop.OpenViewer();
            Check(viewer != nullptr);
            NScrollBar& bar = viewer->GetViewer().GetVerticalBar();
            bar.SetPosition(bar.GetMaximum(), true);
            desktop.Pump();
            desktop.system->PaintPending();
            viewer->CloseWindow(kModalAccepted);
        });
        Check(!NShowHelpPage(content, &control));
        Check(desktop.OpenViewer() == nullptr);
    }
    delete &panel;
    desktop.Pump();
    return 0;
}
