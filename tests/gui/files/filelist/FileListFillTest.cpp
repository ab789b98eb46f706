/*
 * Checks what Fill() puts into the list for a folder and a set of filters: which entries, under
 * which text, in which order and with which selection. An item keeps its file name apart from the
 * text shown, and several tests rest on that difference, since searching, paths and saved state go
 * by the name. The rest covers folders that are empty or cannot be read, the picture an item
 * shows, and selecting a single row.
 */
#include "FileListTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "graphics/NBitmap.h"

#include <variant>

namespace {

// One row of the filter table; texts holds the expected rows joined by "|". An empty filter list
// stands for no filters and is passed as null.
struct FilterCase {
    const char* label;
    NFileFilterList filters;
    const char* texts;
};

} // namespace

// Extensions match without regard to case, so "wav" takes song.WAV. The folder sub must not turn
// up in any row, because this list is built without folders.
TEST_F(FileListFixture, FileListFillFiltersDecideWhatIsListedAndHowItIsShown) {
    Touch({"song.WAV", "b take.wav", "A.b.c.wav", "mix.mp3", "notes.txt", "zeta"});
    folder_.WriteFile("\xC3\x84rger.wav", "x");
    std::filesystem::create_directories(folder_.Native("sub"));
    Build();
    const FilterCase cases[] = {
        {"none", {}, "A.b.c.wav|\xC3\x84rger.wav|b take.wav|mix.mp3|notes.txt|song.WAV|zeta"},
        // One extension in all: it is implied, so names lose their last extension only.
        {"wav", MakeFilters({{"Wave", {"wav"}}}), "A.b.c|\xC3\x84rger|b take|song"},
        {"mp3 and wav", MakeFilters({{"Audio", {"mp3", "wav"}}}),
         "A.b.c.wav|\xC3\x84rger.wav|b take.wav|mix.mp3|song.WAV"},
        {"two filters", MakeFilters({{"Wave", {"wav"}}, {"MPEG", {"mp3"}}}),
         "A.b.c.wav|\xC3\x84rger.wav|b take.wav|mix.mp3|song.WAV"},
        {"star", MakeFilters({{"All", {"*"}}}),
         "A.b.c.wav|\xC3\x84rger.wav|b take.wav|mix.mp3|notes.txt|song.WAV|zeta"},
        // A filter that takes every file implies no extension beside it.
        {"all and wav", MakeFilters({{"All", {}}, {"Wave", {"wav"}}}),
         "A.b.c.wav|\xC3\x84rger.wav|b take.wav|mix.mp3|notes.txt|song.WAV|zeta"},
    };
    for (const FilterCase& row : cases) {
        SCOPED_TRACE(row.label);
        Fill(row.filters.IsEmpty() ? nullptr : &row.filters);
        EXPECT_EQ(Texts(), row.texts);
        for (int32_t i = 0; i < list_->GetItemCount(); ++i)
            EXPECT_EQ(testsupport::Utf8(list_->GetItemText(*list_->GetItem(i))),
                      testsupport::Utf8(list_->GetItem(i)->text));
    }
}

// The filter drops c.mp3 but does not apply to folders. Alpha would sort before b by text alone;
// it comes third because files go first.
TEST_F(FileListFixture, FileListFillPutsFoldersAfterFilesAndSortsEachGroupByText) {
    Touch({"b.wav", "a.wav", "c.mp3"});
    for (const char* name : {"zz", "Alpha", "mid dle"})
        std::filesystem::create_directories(folder_.Native(name));
    Build(true);
    const NFileFilterList filters = MakeFilters({{"Wave", {"wav"}}});
    Fill(&filters);
    EXPECT_EQ(Texts(), "a|b|Alpha|mid dle|zz");
    EXPECT_TRUE(list_->GetItem(3)->IsFolder());
    EXPECT_FALSE(list_->GetItem(1)->IsFolder());
    list_->SelectOnly(3, false);
    // A folder is no file: no name, no path; its text is still shown.
    EXPECT_EQ(testsupport::Utf8(list_->GetSelectedFileName()), "");
    EXPECT_EQ(testsupport::Utf8(list_->GetSelectedFilePath()), "");
    EXPECT_EQ(testsupport::Utf8(list_->GetSelectedItemText()), "mid dle");
    list_->SelectOnly(1, false);
    // The row reads "b", yet the path ends in b.wav: it is made from the name and not from the
    // text.
    EXPECT_EQ(list_->GetSelectedFilePath(), folder_.Path("b.wav"));
}

TEST_F(FileListFixture, FileListFillTextsEqualButForCaseKeepANameOrderAndFindReachesTheFirst) {
    Touch({"take.wav", "Take.wav", "TAKE.mp3", "x.wav"});
    Build();
    const NFileFilterList filters = MakeFilters({{"Wave", {"wav"}}});
    // Both texts are "take" but for case, so the name decides, and capital T sorts before small t.
    // The second round shows that a refill gives the same order.
    for (int round = 0; round < 2; ++round) {
        Fill(&filters);
        EXPECT_EQ(Names(), "Take.wav|take.wav|x.wav");
    }
    // Two names match when case is ignored, and the first row is returned. "take" is a shown text
    // and no file's name, hence -1 below.
    EXPECT_EQ(list_->FindItem("TAKE.WAV"), 0);
    EXPECT_EQ(list_->FindItem("x.WAV"), 2);
    EXPECT_EQ(list_->FindItem("take"), -1);
    EXPECT_EQ(list_->FindItem(""), -1);
}

TEST_F(FileListFixture, FileListFillOfAnEmptyFolderSelectsNothing) {
    Build();
    Fill();
    EXPECT_EQ(list_->GetItemCount(), 0);
    EXPECT_EQ(list_->GetSelectedItem(), nullptr);
    EXPECT_TRUE(list_->GetSelectedFilePath().IsEmpty());
    EXPECT_TRUE(list_->GetSelectedItemText().IsEmpty());
    EXPECT_EQ(list_->FindItem("a"), -1);
    // No index is valid in an empty list, so the call must change nothing.
    list_->SelectOnly(0, true);
    EXPECT_EQ(list_->GetSelectedItem(), nullptr);
}

TEST_F(FileListFixture, FileListFillOfAFolderThatCannotBeListedLeavesTheListEmptyAndDisabled) {
    // Numbers from 100 to 159 have three digits each, so text order is number order. Sixty rows
    // are far more than the small window can show.
    for (int i = 0; i < 60; ++i)
        folder_.WriteFile("f" + std::to_string(100 + i) + ".txt", "x");
    Build(false, false, {120, 80});
    Fill();
    list_->SetSelected(55, false);
    // Makes sure that the list has scrolled; otherwise the check for 0 below would prove nothing.
    ASSERT_GT(list_->GetFirstVisible(), 0);
    // A folder that is gone, and a file where a folder is expected.
    for (const NString& path : {folder_.Path("missing"), folder_.Path("f100.txt")}) {
        EXPECT_FALSE(list_->Fill(path, nullptr));
        Pump();
        EXPECT_EQ(list_->GetItemCount(), 0);
        EXPECT_FALSE(list_->GetState().enabled);
        EXPECT_EQ(list_->GetFirstVisible(), 0);
        EXPECT_EQ(list_->GetSelectedItem(), nullptr);
    }
    // A folder that can be read brings the list back, enabled and with the first row current.
    Fill();
    EXPECT_TRUE(list_->GetState().enabled);
    EXPECT_EQ(list_->GetItemCount(), 60);
    EXPECT_EQ(list_->GetCurrentIndex(), 0);
}

// The image source is a variant: empty for a plain file, a standard icon for a folder, and a
// bitmap pointer as soon as the item has an icon, even if it is a folder.
TEST_F(FileListFixture, FileListItemContentShowsTheIconElseTheFolderIconForFolders) {
    Build();
    NFileListBoxItem item;
    item.text = "name";
    NContentRef plain = item.GetContent(*list_, 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(plain->GetImageSource()));
    EXPECT_EQ(testsupport::Utf8(plain->GetText()), "name");
    EXPECT_EQ(plain->GetTextFormat(), NContentData::kBuilderTextFormat);

    item.kind = NFileListBoxItem::kFolder;
    NContentRef folder = item.GetContent(*list_, 0);
    ASSERT_TRUE(std::holds_alternative<NStdIcon>(folder->GetImageSource()));
    EXPECT_EQ(std::get<NStdIcon>(folder->GetImageSource()), NStdIcon::Directory);

    item.icon.Create(16, 16);
    NContentRef icon = item.GetContent(*list_, 0);
    ASSERT_TRUE(std::holds_alternative<NBitmap*>(icon->GetImageSource()));
    // The content points at the item's own bitmap and holds no copy, so the item must outlive the
    // use of this image.
    EXPECT_EQ(std::get<NBitmap*>(icon->GetImageSource()), &item.icon);
    EXPECT_EQ(icon->GetAlignment(), kAlignLeft);
}

TEST_F(FileListFixture, FileListStateFindsTheSelectionByNameAfterARefill) {
    Touch({"b.wav", "c.wav", "d.wav"});
    Build();
    Fill();
    Select("c.wav");
    NXMLItem state("state");
    list_->SaveState(state);
    EXPECT_EQ(testsupport::Utf8(state.GetAttributeOr("selected", "")), "c.wav");
    // The new files sort first and move c.wav from index 1 to 3. A state that kept the index would
    // now select a2.wav.
    Touch({"a.wav", "a2.wav"});
    Fill();
    ASSERT_EQ(testsupport::Utf8(list_->GetSelectedFileName()), "a.wav");
    list_->LoadState(state);
    EXPECT_EQ(testsupport::Utf8(list_->GetSelectedFileName()), "c.wav");
}

TEST_F(FileListFixture, FileListSelectOnlyLeavesOneMarkOnTheCurrentItem) {
    Touch({"a", "b", "c", "d"});
    Build();
    list_->SetOption(NListBoxCore::kMultiSelect, true);
    Fill();
    list_->SelectAll(true, false);
    list_->SelectOnly(2, false);
    EXPECT_EQ(list_->GetCurrentIndex(), 2);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ((list_->GetItemFlags(i) & NItemFlags::kMarked) != 0, i == 2) << i;
    // With four items 7 is out of range; the call is ignored and the current row stays.
    list_->SelectOnly(7, false);
    EXPECT_EQ(list_->GetCurrentIndex(), 2);
}
