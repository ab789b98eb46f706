#include "gui/widgets/NMenuItem.h"

#include "foundation/text/NFormatter.h"
#include "gui/richtext/NSTML.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NMenu.h"
#include "values/NEnumNames.h"
#include "values/NEnumParsers.h"

#include <algorithm>

namespace {

/// The width, in style units, at which the text of a title row wraps, ragged: long help texts become a
/// few lines of a readable length instead of one line across the screen.
constexpr int32_t kDescriptionWrapWidth = 320;

/// The icon cell of a caption row: the standard icon's image tag, or nothing.
NString IconCell(std::optional<NStdIcon> icon) {
    if (!icon.has_value())
        return NString();
    return NFormatter("<img icon={0} align=center valign=center>")
        .Arg(NEnumNamesOf(NEnumKind::StdIcon).GetName(static_cast<int>(*icon)))
        .GetText();
}

/// A rich-text content of `document` with borders of its own of 0 x 0, so that the style's content
/// borders do not apply.
NContentRef RowContent(std::unique_ptr<NSTML> document) {
    NContentRef content = NMakeContentFromSTML(std::move(document));
    content.MakePrivate().SetBorders(0, 0);
    return content;
}

std::unique_ptr<NSTML> ParseRow(const NString& markup) {
    auto document = std::make_unique<NSTML>();
    document->SetText(markup);
    return document;
}

} // namespace

NMenuItem::NMenuItem(NContentRef content, int32_t id) : id(id), content(std::move(content)) {}

NMenuItem::NMenuItem(const NString& title, const NString& description, std::optional<NStdIcon> icon,
                     int32_t id)
    : id(id), text_(title) {
    content = RowContent(ParseRow(NFormatter("<tr padding=0 cellspaces=0 height=100%><td valign=center "
                                             "width=MaxStdIconSizeX fillalpha=50 padding=3>{0}</td><td "
                                             "valign=center autosize=1 maxwidth={3}><left><b>{1}</b><p>{2}"
                                             "</td></tr>")
                                      .Arg(IconCell(icon))
                                      .Arg(title)
                                      .Arg(description)
                                      .Arg(static_cast<long long>(kDescriptionWrapWidth))
                                      .GetText()));
}

NMenuItem::NMenuItem(const NString& caption, std::optional<NStdIcon> icon, int32_t id)
    : id(id), text_(caption) {
    content = RowContent(ParseRow(NFormatter("<tr padding=0 cellspaces=0 height=100%><td valign=center "
                                             "width=MaxStdIconSizeX fillalpha=50 padding=3>{0}</td><td "
                                             "valign=center>{1}</td></tr>")
                                      .Arg(IconCell(icon))
                                      .Arg(caption)
                                      .GetText()));
}

NMenuItem::NMenuItem(const NString& caption, NBitmap& bitmap, int32_t id) : id(id), text_(caption) {
    std::unique_ptr<NSTML> document =
        ParseRow(NFormatter("<tr padding=0 cellspaces=0 height=100%><td valign=center "
                            "width=MaxStdIconSizeX fillalpha=50 padding=3><img "
                            "number=0 align=center valign=center></td><td "
                            "valign=center>{0}</td></tr>")
                     .Arg(caption)
                     .GetText());
    document->SetImage(0, &bitmap);
    content = RowContent(std::move(document));
}

NMenuItem::~NMenuItem() = default;

NString NMenuItem::GetText() const {
    if (!text_.IsEmpty())
        return text_;
    return content ? content->GetText() : NString();
}

NContentRef NMenuItem::GetContent(NListBoxCore&, uint8_t) const {
    return content;
}

int32_t NMenuItem::GetHeight(NListBoxCore& list, int32_t width) const {
    if (!content)
        return 1;
    NMeasuringDrawer drawer(list);
    if (drawer.Get() == nullptr)
        return 1;
    return std::max(1, content->GetSizeForWidth(*drawer.Get(), std::max(1, width))) + kRowGap;
}

NMenu* NMenuItem::GetSubmenu() const noexcept {
    return dynamic_cast<NMenu*>(submenu_.Get());
}

void NMenuItem::SetSubmenu(std::unique_ptr<NMenu> menu) {
    ownedSubmenu_ = std::move(menu);
    submenu_ = ownedSubmenu_ != nullptr ? ownedSubmenu_->Watch() : NControlWatch();
}

void NMenuItem::LendSubmenu(NMenu& menu) {
    if (ownedSubmenu_.get() == &menu)
        return;
    ownedSubmenu_.reset();
    submenu_ = menu.Watch();
}
