#include "gui/help/NHelpText.h"

namespace {

/// The tags that become spans of their own class, in the order they are rewritten.
constexpr const char* kSpanTags[] = {"name",      "shortcut", "shortcutnop", "control", "value", "range",
                                     "reference", "symbol",   "example",     "cred",    "cblue", "cgreen"};

struct TagRewrite {
    const char* from;
    const char* to;
};

/// What the rich text's own paragraph and large-font tags become, in order.
constexpr TagRewrite kBlockTags[] = {
    {"<p>", "<br />"}, {"</p>", ""},       {"<l1>", "<h2>"}, {"</l1>", "</h2>"},
    {"<l2>", "<h1>"},  {"</l2>", "</h1>"}, {"<l3>", "<h1>"}, {"</l3>", "</h1>"},
};

} // namespace

void NHelpTextToHTML(NString& text) {
    for (const char* tag : kSpanTags) {
        const NString name(tag);
        text.ReplaceNoCase("<" + name + ">", "<span class=\"" + name + "\">");
        text.ReplaceNoCase("</" + name + ">", "</span>");
    }
    for (const TagRewrite& rewrite : kBlockTags)
        text.ReplaceNoCase(rewrite.from, rewrite.to);
}
