// The HTML blocks of the controls and the pictures cut out of the window's capture.
#include "gui/help/NDocumentationBlocks.h"

#include "data/files/NFileSystem.h"
#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "data/streams/NStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NPathText.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControl.h"
#include "gui/help/NFileNameFromID.h"
#include "gui/help/NHelpText.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NWindows.h"

#include <algorithm>
#include <array>

namespace {

constexpr char16_t kLF[] = u"\n";
constexpr char kImageStart[] = "<img src=\"images/";
constexpr char kControlTypeImageStart[] = "<img src=\"images/controls/";
constexpr char kSmallHeadingImageStart[] = "<h3><img src=\"images/";
constexpr char kImageEnd[] = "\" />";
constexpr char kCentredImageEnd[] = "\" align=\"center\" />";
constexpr char kTypeInfoStart[] = "<div class=\"controltypeinfo\">";
// Only the opening of the element is given, so whatever else stands before the closing ">" is
// taken along with the reference.
constexpr char kIconReference[] = "<img icon";
/// What an icon reference reads as inside a help text: the control it shows is the one described.
constexpr char kIconWord[] = "the";
constexpr char kControlsFolder[] = "controls";

/// Each id of a picture name is cut to this many characters.
constexpr int32_t kIdCut = 56;
/// A picture's path is held to this many characters.
constexpr int32_t kMaxPicturePath = 250;
// The numbers tried run from 0 to 999.
constexpr int32_t kMaxNumberedPictures = 1000;
/// A control smaller than this on both axes gets the small heading with its picture inline.
constexpr int32_t kLargePictureExtent = 8;

/// "CON", "PRN", "AUX", "NUL", "COM1" to "COM9" and "LPT1" to "LPT9", alone or before an extension.
bool IsDeviceName(const NString& name) {
    // For "com1.txt" the dot is at 4, so the head is "COM1". A name without a dot is compared as a
    // whole, and upper case makes the comparison independent of the name's own case.
    int32_t stem = name.Find(u'.');
    if (stem < 0)
        stem = name.GetLength();
    const NString head = name.Mid(0, stem).ToUpper();
    static constexpr std::array<const char*, 4> kPlain{"CON", "PRN", "AUX", "NUL"};
    for (const char* device : kPlain)
        if (head == NString(device))
            return true;
    // The length check comes first, so that head[3] exists when it is read. It also keeps "COM10"
    // an ordinary name, because that head has five characters.
    if (head.GetLength() == 4 && head[3] >= u'1' && head[3] <= u'9') {
        const NString prefix = head.Mid(0, 3);
        return prefix == NString("COM") || prefix == NString("LPT");
    }
    return false;
}

// The module of the window manager goes before the global one. The result can still be null, so
// callers check it.
NModule* DocumentationModule() {
    NWindows* windows = NGetWindowManager();
    if (windows != nullptr && windows->GetModule() != nullptr)
        return windows->GetModule();
    return NGetModule();
}

/// The size the control shows: a window's is its system window's client area, which the capture has
/// (a host may size an editor window apart from its layout); every other control's its effective size.
NSize DisplayedSize(const NControl& control, const NBitmap& windowImage) {
    // With an empty capture even a window falls back to its effective size, so the size tests in
    // WriteOwnBlock still have something to work on.
    if (control.IsWindow() && windowImage.Width() > 0 && windowImage.Height() > 0)
        return {windowImage.Width(), windowImage.Height()};
    return control.GetEffectiveSize();
}

// These types reach WriteOwnBlock even without a help text, and they get a large heading when they
// are big enough. Other types need a help text to be described at all.
bool IsSection(const NControl& control) {
    const NControlType type = control.GetControlType();
    return type == NControlType::Window || type == NControlType::Panel || type == NControlType::Control;
}

// The name is chosen directly before the file is written. Since the choice looks at which files
// exist, two controls with the same base name get different files only because the first picture
// is already on disk when the second name is chosen.
NString SaveBitmap(const NBitmap& picture, const NString& folder, const NString& base) {
    const NString file = NChooseDocumentationPictureName(folder, base);
    NSavePNGFile(picture, NJoinPath(folder, file));
    return file;
}

/// A picture's file name as it stands in a "src" attribute: a relative address, in which '%' would start
/// an escape and '#' a fragment, so both are escaped before the text is made fit for the attribute.
NString PictureSource(const NString& file) {
    // The '%' must go first, since the escape for '#' brings in a '%' of its own. "a#1%.png"
    // becomes "a%231%25.png"; in the other order the '#' would end up as "%2523".
    NString address = file;
    address.ReplaceCharacter(u'%', "%25");
    address.ReplaceCharacter(u'#', "%23");
    return NEscapeHTMLText(address);
}

/// "<img ...>" for a saved picture, or the plain word when there is none to show.
NString PictureReference(const NString& file) {
    return file.IsEmpty() ? NString(kIconWord)
                          : NString(kImageStart) + PictureSource(file) + NString(kImageEnd);
}

// The conversion changes its argument in place, so it works on a copy and the caller keeps the raw
// help text.
NString ToHTML(const NString& text) {
    NString html = text;
    NHelpTextToHTML(html);
    return html;
}

/// The control's own block: heading, picture and help text.
void WriteOwnBlock(NControl& control, NStream& stream, const NBitmap& windowImage,
                   const NString& imagesFolder, const NString& info, bool section) {
    NString title;
    // Both the module's name and the id below are plain text and are escaped. A subject taken from
    // the help text is left as markup, so that an icon reference in it can still be found and
    // replaced.
    if (control.GetState().documentedByModuleName) {
        if (const NModule* module = DocumentationModule())
            title = NEscapeHTMLText(module->GetName());
    } else {
        title = NHelpTextSubject(info);
    }
    if (title.IsEmpty() && control.GetControlType() == NControlType::Window)
        title = NEscapeHTMLText(control.GetID());
    // A panel without help text or subject ends here, so being a section is not enough to produce
    // an empty heading. A window without help text still gets a block as long as it has an id.
    if (info.IsEmpty() && title.IsEmpty())
        return;
    NString text = ToHTML(info);
    // The callback saves the picture while the title is being rewritten. A reference counts as
    // replaced even when there was nothing to save and it became the plain word, so the title
    // branch below does not try a second time.
    const bool titleHasPicture =
        NReplaceIconReferences(title, [&] {
            return PictureReference(NSaveDocumentationImage(control, windowImage, imagesFolder));
        }) > 0;
    // In the running text a reference becomes a word, so the picture appears with the heading and
    // is not repeated in the paragraph.
    NReplaceIconReferences(text, [] { return NString(kIconWord); });

    const NSize size = DisplayedSize(control, windowImage);
    NString block(kLF);
    block += kLF;
    // The larger side decides: a panel of 6 by 40 gets the large heading with a centred picture
    // below it, while one of 7 by 7 falls through to the small heading.
    if ((section || control.GetState().helpGroup) &&
        std::max(size.width, size.height) >= kLargePictureExtent) {
        const bool window = control.GetControlType() == NControlType::Window;
        block += (window ? "<h1>" : "<h2>") + title + (window ? "</h1>" : "</h2>") + kLF;
        const NString picture = NSaveDocumentationImage(control, windowImage, imagesFolder);
        if (!picture.IsEmpty())
            block += kImageStart + PictureSource(picture) + kCentredImageEnd + kLF;
    } else if (titleHasPicture) {
        block += "<h3>" + title + "</h3>";
    } else {
        // The title had no icon reference, so the picture is put in front of it inside the
        // heading. When nothing could be cut out, the heading stands alone.
        const NString picture = NSaveDocumentationImage(control, windowImage, imagesFolder);
        if (picture.IsEmpty())
            block += "<h3>" + title + "</h3>";
        else
            block += kSmallHeadingImageStart + PictureSource(picture) + kImageEnd + kLF + title + "</h3>";
    }
    if (!text.IsEmpty())
        block += NString(kLF) + "<p>" + kLF + text + kLF + "</p>";
    stream.WriteText(block);
}

void WriteCaptionButtonBlocks(NControl& control, NStream& stream, const NBitmap& windowImage,
                              const NString& imagesFolder) {
    // Both conditions must hold: the control has a caption, and its state asks for the caption's
    // help to be documented.
    if (control.GetCaptionType() == NCaptionType::None || !control.GetState().documentCaptionHelp)
        return;
    for (const NCaptionButton* button : control.GetCaptionButtons()) {
        if (!button->GetFlags().GetFlag(NCaptionButton::kVisible) || button->GetText().IsEmpty())
            continue;
        // A button whose help text has no subject is left out entirely, as there would be nothing
        // to put in its heading.
        NString title = NHelpTextSubject(button->GetText());
        if (title.IsEmpty())
            continue;
        NString text = ToHTML(button->GetText());
        // This works as for the control itself, but the picture comes from NSaveCaptionButtonImage
        // and the heading is "h3" whatever the size.
        const bool titleHasPicture =
            NReplaceIconReferences(title, [&] {
                return PictureReference(NSaveCaptionButtonImage(control, *button, windowImage, imagesFolder));
            }) > 0;
        NReplaceIconReferences(text, [] { return NString(kIconWord); });
        NString block(kLF);
        if (titleHasPicture) {
            block += "<h3>" + title + "</h3>" + kLF;
        } else {
            block += kLF;
            const NString picture = NSaveCaptionButtonImage(control, *button, windowImage, imagesFolder);
            if (picture.IsEmpty())
                block += "<h3>" + title + "</h3>";
            else
                block += kSmallHeadingImageStart + PictureSource(picture) + kImageEnd + kLF + title + "</h3>";
        }
        block += NString(kLF) + "<p>" + kLF + text + kLF + "</p>";
        stream.WriteText(block);
    }
}

/// The block of the control's kind for the control specification, the first time the kind is met.
void AddControlTypeBlock(NControl& control, NXMLItem& item, const NBitmap& windowImage,
                         const NString& imagesFolder, NStringPairTable& controlTypes) {
    // Controls in a window that has an owner add no kinds to the specification. A control without
    // a window is not held back by this test.
    const NControl* window = control.GetWindow();
    if (window != nullptr && window->GetOwner() != nullptr)
        return;
    // The item was filled by the control's GetHelpText in NWriteDocumentation. A control that
    // gives no kind name there adds nothing.
    const NString name = item.GetAttributeOr(kHelpKindNameKey, NString());
    if (name.IsEmpty() || controlTypes.Find(name) != nullptr)
        return;
    const NString folder = NJoinPath(imagesFolder, NString(kControlsFolder));
    // The sub-folder has to exist before the picture is saved into it, and it is created only once
    // a new kind is met.
    NCreatePath(folder);
    NString block = "<h2>" + name + "</h2>" + kLF + kLF;
    const NString picture = NSaveDocumentationImage(control, windowImage, folder);
    if (!picture.IsEmpty())
        block += kControlTypeImageStart + PictureSource(picture) + kCentredImageEnd + kLF + kLF;
    block += kTypeInfoStart + item.GetAttributeOr(kHelpUsageKey, NString()) + "</div>" + kLF + kLF + "<ul>";
    NXMLItem::Iterator lines(&item, NString(kHelpUsageLineKey));
    while (const NXMLItem* line = lines.Next())
        block += "<li>" + line->GetValue() + "</li>" + kLF;
    block += "</ul>";
    // The block goes into the table and not into the stream, so the caller decides where the
    // specification stands. The entry also stops later controls of the same kind, so the first one
    // met supplies the picture, or the lack of one.
    controlTypes.Insert({name, ToHTML(block)});
}

} // namespace

// In "<name>Cutoff</name>" the tags are found at 0 and 12, so 12 - 0 - 6 = 6 characters are taken
// from position 6. The end is tested against the end of the opening tag, which keeps that length
// from going negative.
NString NHelpTextSubject(const NString& text) {
    const NString open("<name>");
    const int32_t start = text.FindNoCase(open);
    const int32_t end = text.FindNoCase(NString("</name>"));
    if (start < 0 || end < start + open.GetLength())
        return NString();
    return text.Mid(start + open.GetLength(), end - start - open.GetLength());
}

// In "See <img icon> here" the element runs from 4 to 13, so 10 characters are removed and "the"
// is inserted at 4. The search goes on at 7, behind the inserted text: a replacement is not
// scanned again, and the loop moves forward even if it contains a reference itself.
int32_t NReplaceIconReferences(NString& text, const std::function<NString()>& replacement) {
    const NString reference(kIconReference);
    int32_t count = 0;
    int32_t from = 0;
    for (;;) {
        const int32_t start = text.FindNoCase(reference, from);
        if (start < 0)
            break;
        const int32_t end = text.Find(u'>', start + reference.GetLength());
        if (end < 0)
            break;
        const NString replaced = replacement();
        text.Remove(start, end - start + 1);
        text.Insert(start, replaced);
        from = start + replaced.GetLength();
        ++count;
    }
    return count;
}

NString NEscapeHTMLText(const NString& text) {
    NString escaped = text;
    // The '&' must be replaced first. Done later, it would also hit the entities written by the
    // other lines and turn "&lt;" into "&amp;lt;".
    escaped.ReplaceCharacter(u'&', "&amp;");
    escaped.ReplaceCharacter(u'<', "&lt;");
    escaped.ReplaceCharacter(u'>', "&gt;");
    escaped.ReplaceCharacter(u'"', "&quot;");
    return escaped;
}

// The general clean-up runs first, and the dots and device names are checked on its result. "..a"
// becomes "__a" and "con" becomes "_con".
NString NMakeDocumentationFileName(const NString& name) {
    NString safe = NMakeFileName(name);
    // Listings pass over names that begin with "..", so that such a picture could never be deleted again;
    // a leading dot also hides a file on some systems.
    for (int32_t i = 0; i < safe.GetLength() && safe[i] == u'.'; ++i) {
        safe.Remove(i, 1);
        safe.InsertCharacter(i, u'_');
    }
    // This comes after the dots are replaced, because IsDeviceName takes the text before the first
    // dot and a leading dot would leave it with an empty head.
    if (IsDeviceName(safe))
        safe.InsertCharacter(0, u'_');
    return safe;
}

// The parents are collected from the control upwards and then read backwards, so the root's id
// comes first. The ids "Main", "" and "Osc" give "Main_Osc", with no doubled "_" for the empty
// one. Controls can share a base name; the choice of the file name keeps their pictures apart.
NString NDocumentationPictureName(const NControl& control) {
    std::vector<const NControl*> chain;
    for (const NControl* link = &control; link != nullptr; link = link->GetParent())
        chain.push_back(link);
    NString joined;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const NString& id = (*it)->GetID();
        if (id.IsEmpty())
            continue;
        if (!joined.IsEmpty())
            joined += "_";
        joined += id.GetLength() > kIdCut ? id.Mid(0, kIdCut) : id;
    }
    return NMakeDocumentationFileName(joined);
}

// Nothing is reserved here: the result holds only until a file is created in the folder, so the
// picture has to be saved before the next name is asked for.
NString NChooseDocumentationPictureName(const NString& folder, const NString& base) {
    const int32_t room = std::max(kMaxPicturePath - folder.GetLength(), 0);
    const NString stem = base.GetLength() > room ? base.Mid(0, room) : base;
    NString file = stem + ".png";
    if (!NPathExists(NJoinPath(folder, file)))
        return file;
    for (int32_t number = 0; number < kMaxNumberedPictures; ++number) {
        file = stem + NString::Format("%d", static_cast<int>(number)) + ".png";
        if (!NPathExists(NJoinPath(folder, file)))
            break;
    }
    return file;
}

NString NSaveDocumentationImage(NControl& control, const NBitmap& windowImage, const NString& folder) {
    // Without pixels there is nothing to read, so the test stands before the first ColorAt.
    if (windowImage.Width() <= 0 || windowImage.Height() <= 0 || !windowImage.HasPixels())
        return NString();
    const NSize size = DisplayedSize(control, windowImage);
    // The part of the control that the capture holds.
    const int32_t left = std::max(control.GetWindowX(), 0);
    const int32_t top = std::max(control.GetWindowY(), 0);
    const int32_t right = std::min(control.GetWindowX() + size.width, windowImage.Width());
    const int32_t bottom = std::min(control.GetWindowY() + size.height, windowImage.Height());
    if (right <= left || bottom <= top)
        return NString();
    NBitmap picture(right - left, bottom - top);
    for (int32_t y = top; y < bottom; ++y) {
        NColor* row = picture.Row(y - top);
        for (int32_t x = left; x < right; ++x) {
            NColor color = windowImage.ColorAt(x, y);
            // The picture is made opaque, so whatever alpha the capture carries does not show on
            // the page.
            color.alpha = 255;
            row[x - left] = color;
        }
    }
    return SaveBitmap(picture, folder, NDocumentationPictureName(control));
}

NString NSaveCaptionButtonImage(NControl& control, const NCaptionButton& button, const NBitmap& windowImage,
                                const NString& folder) {
    NStyle* style = control.GetStyle();
    if (style == nullptr)
        return NString();
    // A button that the style shows as a control is cut from the capture like any other control,
    // and the file is then named after that control's ids, not after the button's.
    if (NControl* shown = style->GetCaptionButtonControl(button))
        return NSaveDocumentationImage(*shown, windowImage, folder);
    const NContentRef& content = button.GetContent();
    if (!content)
        return NString();
    // The drawer is declared before the bitmap, so on return the bitmap is destroyed first. That
    // is why the target is taken away again after painting.
    NDrawerUsingStyle<NDrawerToNBitmap> drawer(&control, *style);
    int32_t width = 0;
    int32_t height = 0;
    content->GetSize(drawer, width, height);
    if (width <= 0 || height <= 0)
        return NString();
    NBitmap picture(width, height);
    picture.Fill(NColor{0, 0, 0, 0});
    drawer.SetTarget(&picture);
    // The rectangle names its last column and row, so content of 16 by 16 is painted into 0 to 15
    // on both axes. Pixels the content leaves alone stay transparent.
    content->Paint(drawer, NRect{0, 0, width - 1, height - 1});
    drawer.SetTarget(nullptr);
    return SaveBitmap(picture, folder,
                      NDocumentationPictureName(control) + "_" + NMakeDocumentationFileName(button.GetID()));
}

// This walks the tree depth first, with a control's own block before its caption buttons and those
// before its children, so the page follows the order of the controls. Stream, capture, folder and
// table are handed down unchanged: all positions refer to the one capture, and a kind met anywhere
// in the tree is known everywhere after.
void NWriteDocumentation(NControl& control, NStream& stream, const NBitmap& windowImage,
                         const NString& imagesFolder, NStringPairTable& controlTypes) {
    // Returning here leaves out the children too, so the flag switches off a whole branch.
    if (!control.GetState().documented)
        return;
    NXMLItem item;
    control.GetHelpText(item);
    const NString info = item.GetAttributeOr(kHelpInfoKey, NString());
    const bool section = IsSection(control);
    if (!info.IsEmpty() || section)
        WriteOwnBlock(control, stream, windowImage, imagesFolder, info, section);
    WriteCaptionButtonBlocks(control, stream, windowImage, imagesFolder);
    AddControlTypeBlock(control, item, windowImage, imagesFolder, controlTypes);
    for (NControl* child : control.GetChildren()) {
        // Visibility is tested for children before the descent, so the control the caller starts
        // with is written even when it is hidden. Caption panels are passed over together with
        // everything below them.
        if (child->GetState().visible && !child->GetState().captionPanel)
            NWriteDocumentation(*child, stream, windowImage, imagesFolder, controlTypes);
    }
}
