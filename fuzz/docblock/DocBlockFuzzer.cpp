// Writes the documentation block of a control whose help text, caption-button help and id come from the
// input (three parts split at zero bytes; the first byte chooses the control's kind and size and whether
// its pictures are cut from a capture).
// Whatever the texts hold, the run ends normally, the subject and icon references follow their rules, the
// HTML conversion is settled after one pass, and every picture lands inside the images folder under a name
// that a file may take.

#include "../GuiFuzz.h"
#include "data/files/NFileSystem.h"
#include "data/files/NListDirectory.h"
#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NPathText.h"
#include "foundation/text/NTextCodecUTF8.h"
#include "graphics/NBitmap.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControl.h"
#include "gui/help/NDocumentation.h"
#include "gui/help/NDocumentationBlocks.h"
#include "gui/help/NHelpText.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using guifuzz::Check;

// Built once and shared by all runs. The window is shown and pumped before the capture, and the
// capture is taken before a run adds its control, so pictures are cut from the window without it.
struct Desktop : guifuzz::FuzzDesktop {
    Desktop() : guifuzz::FuzzDesktop("docblock fuzz") {
        window = guifuzz::MakeWindow("fuzzwindow", "Fuzz", {20, 20, 219, 139});
        window->ShowWindow();
        Pump();
        system->CaptureWindowImage(*window, capture);
        folder = NJoinPath(NGetDocumentationsFolder(), "fuzz/images");
    }
    std::unique_ptr<NWindow> window;
    NBitmap capture;
    NString folder;
};

// Never deleted, so no destructor of it runs at exit, when other statics may already be gone.
Desktop& TheDesktop() {
    static Desktop* const desktop = new Desktop;
    return *desktop;
}

// Always returns three parts; those the input does not reach stay empty, and bytes after a third
// zero are ignored. The bytes "ab", 0, 0, "c" give "ab", an empty part and "c".
std::vector<NString> SplitParts(const uint8_t* data, size_t size) {
    std::vector<NString> parts(3);
    size_t start = 0;
    for (size_t part = 0; part < parts.size() && start <= size; ++part) {
        size_t end = start;
        while (end < size && data[end] != 0)
            ++end;
        parts[part] = NDecodeUTF8(data + start, static_cast<int32_t>(end - start));
        start = end + 1;
    }
    return parts;
}

bool IsSafeName(const NString& name) {
    if (name.IsEmpty() || name == NString(".") || name == NString(".."))
        return false;
    for (int32_t i = 0; i < name.GetLength(); ++i) {
        const char16_t unit = name[i];
        if (unit < 32 || unit == u'/' || unit == u'\\' || unit == u':' || unit == u'*' || unit == u'?' ||
            unit == u'"' || unit == u'<' || unit == u'>' || unit == u'|')
            return false;
    }
    return true;
}

void CheckTextRules(const NString& text) {
    const NString subject = NHelpTextSubject(text);
    if (!subject.IsEmpty())
        Check(text.FindNoCase("<name>" + subject + "</name>") >= 0);
    NString replaced = text;
    NReplaceIconReferences(replaced, [] { return NString("the"); });
    const int32_t left = replaced.FindNoCase("<img icon");
    // An icon reference may stay only if it is never closed: "<img icon=a" may, "<img icon=a>" may
    // not. Testing the first one left is enough, since no '>' after it means none after later
    // ones.
    Check(left < 0 || replaced.Find(u'>', left) < 0);
    NString once = text;
    NHelpTextToHTML(once);
    NString twice = once;
    NHelpTextToHTML(twice);
    Check(once == twice);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096)
        return 0;
    Desktop& desktop = TheDesktop();
    // The fields of the first byte overlap: bits 2 to 6 give the first size, bits 4 to 7 the
    // second. 0xB7 asks for pictures and a panel of 13 by 11; either size can be 0.
    const bool pictures = (data[0] & 1) != 0;
    const std::vector<NString> parts = SplitParts(data + 1, size - 1);
    CheckTextRules(parts[0]);
    CheckTextRules(parts[1]);

    auto& control = desktop.window->AddChild<NControl>(parts[2]);
    control.SetHelpText(parts[0]);
    control.SetControlType((data[0] & 2) != 0 ? NControlType::Panel : NControlType::Button);
    control.SetCaption("Part", NCaptionType::Small);
    auto button = std::make_unique<NCaptionButton>("Extra", NMakeTextContent("X"), false);
    button->SetText(parts[1]);
    control.AddCaptionButton(std::move(button));
    control.StorePosition(4, 4);
    control.StoreSize((data[0] >> 2) & 31, (data[0] >> 4) & 15);
    Check(IsSafeName(NDocumentationPictureName(control)));

    // Needed in every run, because the end of the run deletes the tree.
    NCreatePath(NJoinPath(desktop.folder, "controls"));
    NMemoryStream stream;
    NStringPairTable table;
    try {
        NWriteDocumentation(control, stream, pictures ? desktop.capture : NBitmap(), desktop.folder, table);
    } catch (const NException&) {
        Check(false);
    }
    {
        NStringList names;
        NListDirectoryRequest request;
        request.path = desktop.folder;
        request.list = &names;
        request.directories = true;
        request.recursive = true;
        request.baseFolder = desktop.folder;
        NListDirectory(request);
        // A search without a match gives a negative number, so only a name that starts with ".."
        // fails the second test; "a..b" passes.
        for (const NString& name : names)
            Check(name.Find(u'\\') < 0 && name.FindNoCase("..") != 0);
        NDeleteDirectoryTree(desktop.folder, false);
    }
    // The window outlives the run, so its child has to go here, or each input would add one more
    // control to it.
    delete &control;
    return 0;
}
