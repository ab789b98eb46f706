#include "LayoutDump.h"

#include "gui/richtext/NSTML.h"
#include "gui/richtext/NSTMLParagraph.h"
#include "gui/widgets/NListBoxCore.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NTabSet.h"

#include <cstdio>
#include <vector>

namespace nt::layout {

namespace {

std::string Utf8(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    std::string out(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
    // One record a line: a caption never breaks it.
    for (char& c : out)
        if (c == '\n' || c == '\r')
            c = ' ';
    return out;
}

/// " CAPTION" for a caption that is there, nothing for an empty one: the caption ends the record.
std::string CaptionField(const NString& caption) {
    return caption.IsEmpty() ? std::string() : " " + Utf8(caption);
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string BoxText(const Box& box) {
    return std::to_string(box.x) + " " + std::to_string(box.y) + " " + std::to_string(box.width) + " " +
           std::to_string(box.height);
}

/// `rectangle` (inclusive, own coordinates of `control`) relative to the client area of its window.
Box InWindow(const NControl& control, const NRect& rectangle) {
    return {control.GetWindowX() + rectangle.left, control.GetWindowY() + rectangle.top,
            rectangle.right - rectangle.left + 1, rectangle.bottom - rectangle.top + 1};
}

/// The text of the first paragraph with text in a rich-text block: the title of a menu row whose content
/// is markup (the name in bold above its description).
NString FirstParagraphText(const NSTMLItem& item) {
    if (const auto* paragraph = dynamic_cast<const NSTMLParagraph*>(&item)) {
        NString text;
        for (int32_t i = 0; i < paragraph->GetRunCount(); ++i)
            if (!paragraph->GetRun(i).object)
                text += paragraph->GetRun(i).text;
        return text.Trimmed();
    }
    if (const auto* container = dynamic_cast<const NSTMLContainer*>(&item))
        for (int32_t i = 0; i < container->GetItemCount(); ++i)
            if (NString text = FirstParagraphText(container->GetItem(i)); !text.IsEmpty())
                return text;
    return NString();
}

/// What the user reads on a row: its text, or for a menu row of markup its first line.
NString ItemCaption(NListBoxCore& list, int32_t index) {
    NString text = list.GetItemText(index);
    if (!text.IsEmpty())
        return text;
    if (auto* menu = dynamic_cast<NMenu*>(&list))
        if (const NMenuItem* item = menu->GetItem(index); item != nullptr && item->content)
            if (const NSTML* rich = item->content->GetRichText())
                return FirstParagraphText(*rich);
    return NString();
}

Box OfControl(const NControl& control) {
    return {control.GetWindowX(), control.GetWindowY(), control.GetWidth(), control.GetHeight()};
}

void AppendControls(std::string& out, const NControl& root, const NControl& control) {
    for (const NControl* child : control.GetChildren()) {
        out += "control " + IdPathBelow(root, *child) + " " + BoxText(OfControl(*child)) + " " +
               (child->IsShownOnScreen() ? "1" : "0") + CaptionField(child->GetCaption()) + "\n";
        AppendControls(out, root, *child);
    }
}

/// The control's id; a later sibling of the same id gets "~2", "~3" after it, and a control without id is
/// "#N" by its place among its parent's children, so that every path names one control.
std::string NameAmongSiblings(const NControl& control) {
    int32_t index = 0;
    int32_t sameId = 1;
    if (const NControl* parent = control.GetParent())
        for (const NControl* sibling : parent->GetChildren()) {
            if (sibling == &control)
                break;
            ++index;
            if (!control.GetID().IsEmpty() && sibling->GetID() == control.GetID())
                ++sameId;
        }
    if (control.GetID().IsEmpty())
        return "#" + std::to_string(index);
    std::string name = Utf8(control.GetID());
    if (sameId > 1)
        name += "~" + std::to_string(sameId);
    return name;
}

/// A "tab" line for every tab of every tab set below `control`.
void AppendTabs(std::string& out, const std::string& window, const NControl& control) {
    for (NControl* child : control.GetChildren()) {
        if (auto* tabs = dynamic_cast<NTabSet*>(child))
            for (int32_t i = 0; i < tabs->GetTabCount(); ++i) {
                const NControl* page = tabs->GetPage(i);
                out += "tab " + window + " " + std::to_string(i) + " " +
                       BoxText(InWindow(*tabs, tabs->GetTabRect(i))) +
                       (page != nullptr ? " " + Utf8(page->GetID()) : std::string()) + "\n";
            }
        AppendTabs(out, window, *child);
    }
}

} // namespace

std::string IdPathBelow(const NControl& root, const NControl& control) {
    std::vector<const NControl*> chain;
    for (const NControl* at = &control; at != nullptr && at != &root; at = at->GetParent())
        chain.push_back(at);
    std::string path;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        if (!path.empty())
            path += '/';
        std::string name = NameAmongSiblings(**at);
        for (char& c : name)
            if (c == ' ' || c == '/')
                c = '_';
        path += name;
    }
    return path;
}

std::string DumpControls(const NControl& root, const Look& look) {
    std::string out = "editor " + std::to_string(root.GetWidth()) + " " + std::to_string(root.GetHeight()) +
                      " " + look.style + " " + look.factor + " " + look.mode + "\n";
    AppendControls(out, root, root);
    return out;
}

std::string DumpPlot(const NGraphEditor& graphs) {
    return "plot " + BoxText(InWindow(graphs, graphs.GetPlotRectangle())) + " " + Number(graphs.GetMinX()) +
           " " + Number(graphs.GetMaxX()) + " " + Number(graphs.GetViewXStart()) + " " +
           Number(graphs.GetViewXEnd()) + " " + Number(graphs.GetMinY()) + " " + Number(graphs.GetMaxY()) +
           " " + Number(graphs.GetViewYStart()) + " " + Number(graphs.GetViewYEnd()) + "\n";
}

std::string DumpOrigin(NRect screenRectangle) {
    return "origin " + std::to_string(screenRectangle.left) + " " + std::to_string(screenRectangle.top) +
           "\n";
}

std::string DumpWindow(const NControl& window, NRect screenRectangle) {
    std::string name = window.GetID().IsEmpty() ? std::string("#window") : Utf8(window.GetID());
    for (char& c : name)
        if (c == ' ')
            c = '_';
    std::string out =
        "window " + name + " " +
        BoxText({screenRectangle.left, screenRectangle.top, screenRectangle.right - screenRectangle.left + 1,
                 screenRectangle.bottom - screenRectangle.top + 1}) +
        " " + Utf8(window.GetCaption()) + "\n";
    if (auto* list = dynamic_cast<NListBoxCore*>(const_cast<NControl*>(&window))) {
        for (int32_t i = 0; i < list->GetItemCount(); ++i) {
            const NRect row = list->GetItemRectangle(i);
            if (row.right >= row.left)
                out += "item " + name + " " + std::to_string(i) + " " + BoxText(InWindow(*list, row)) +
                       CaptionField(ItemCaption(*list, i)) + "\n";
        }
    }
    AppendTabs(out, name, window);
    AppendControls(out, window, window);
    return out;
}

} // namespace nt::layout
