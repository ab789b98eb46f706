/*
 * Exercises translation lookup with and without an installed table. A test fills a table, hands
 * its ownership over through NInstallTranslationTable, and then calls NTranslate, which returns
 * the given text when no entry fits. The installed table is shared by the whole program, so the
 * fixture deletes it after each test.
 */
#include "foundation/NTranslate.h"
#include "foundation/text/NTranslation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Narrow(const NString& text) {
    std::string bytes;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        bytes += static_cast<char>(text[i]);
    return bytes;
}

std::string Numbered(const char* prefix, int number) {
    std::string text = prefix;
    text += std::to_string(number);
    return text;
}

class Translation : public ::testing::Test {
protected:
    // Runs even after a failed check, so no table leaks into the next test.
    void TearDown() override { NDeleteTranslationTable(); }
};

} // namespace

TEST_F(Translation, WithoutATableTheTextComesBackShared) {
    NString text = NString::FromNarrow("Out of memory.");
    NString translated = NTranslate(text);
    EXPECT_EQ(Narrow(translated), "Out of memory.");
    // A count of 2 shows that the result shares the caller's buffer and was not copied.
    EXPECT_EQ(text.GetShareCount(), 2);
    EXPECT_EQ(Narrow(NTranslate("Close", "Button")), "Close");
}

TEST_F(Translation, AnInstalledTableMatchesTextAndContext) {
    auto table = std::make_unique<NTranslationTable>();
    table->Add("Close", "", "Schliessen");
    table->Add("Close", "Menu", "Beenden");
    table->Add(NString(u"R\u00e9glages"), "", "Settings");
    // Keys ignore case, so this entry has the same key as the first one, and the later translation
    // wins.
    table->Add("close", "", "Zumachen");
    NInstallTranslationTable(std::move(table));

    EXPECT_EQ(Narrow(NTranslate("Close")), "Zumachen");
    EXPECT_EQ(Narrow(NTranslate("CLOSE", "menu")), "Beenden");
    // A context without an entry does not fall back to the entry with the empty context.
    EXPECT_EQ(Narrow(NTranslate("Close", "Dialog")), "Close");
    // Accents are ignored too: the key was added with U+00E9 and is found with a plain E.
    EXPECT_EQ(Narrow(NTranslate("REGLAGES")), "Settings");
    EXPECT_EQ(Narrow(NTranslate("Open")), "Open");

    NDeleteTranslationTable();
    EXPECT_EQ(Narrow(NTranslate("Close")), "Close");
}

TEST_F(Translation, EveryEntryOfACrowdedBucketIsFound) {
    auto table = std::make_unique<NTranslationTable>();
    // Adds 2000 similar texts under three contexts, so many keys must share a bucket and lookup
    // has to compare entries.
    for (int i = 0; i < 2000; ++i) {
        std::string text = Numbered("Text ", i);
        table->Add(NString::FromNarrow(text.c_str()), NString::FromNarrow(std::to_string(i % 3).c_str()),
                   NString::FromNarrow(Numbered("T", i).c_str()));
    }
    NInstallTranslationTable(std::move(table));
    for (int i = 0; i < 2000; ++i) {
        // Uses a lower-case t, so each lookup must also match without regard to case.
        std::string text = Numbered("text ", i);
        NString context = NString::FromNarrow(std::to_string(i % 3).c_str());
        EXPECT_EQ(Narrow(NTranslate(NString::FromNarrow(text.c_str()), context)), Numbered("T", i));
    }
}
