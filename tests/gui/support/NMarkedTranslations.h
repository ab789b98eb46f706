#pragma once

#include "foundation/text/NTranslation.h"
#include "support/NTestText.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <string>

/// Installs, for as long as it lives, a translation table in which each of `texts` translates to itself
/// in brackets, so that a test tells a translated fixed text from one shown as written, and a fixed text
/// with a slip in it (it finds no entry) from the one meant. Removes the table again when it goes.
class NMarkedTranslations {
public:
    NMarkedTranslations(std::initializer_list<const char*> texts)
        : NMarkedTranslations(std::span<const char* const>(texts.begin(), texts.size())) {}
    explicit NMarkedTranslations(std::span<const char* const> texts) {
        auto table = std::make_unique<NTranslationTable>();
        for (const char* text : texts)
            table->Add(NString::FromNarrow(text), NString(), NString::FromNarrow(Marked(text).c_str()));
        NInstallTranslationTable(std::move(table));
    }
    ~NMarkedTranslations() { NDeleteTranslationTable(); }
    NMarkedTranslations(const NMarkedTranslations&) = delete;
    NMarkedTranslations& operator=(const NMarkedTranslations&) = delete;

    /// What a text of the table shows translated.
    static std::string Marked(const std::string& text) { return "[" + text + "]"; }
};
