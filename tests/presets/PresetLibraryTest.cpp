/*
 * Exercises the library functions on documents in memory: collecting presets in order, compressing
 * and expanding them, merging one folder tree into another, and building the linked folder tree.
 * Compression and merging change the document they are given, so the tests read the results back
 * from that document. Two rules recur: names are compared without regard to case, and folders
 * nested too deep are refused with an exception by the functions that walk them.
 */
#include "presets/NPresetLibrary.h"
#include "presets/NPresetTree.h"

#include "PresetTestSupport.h"
#include "data/streams/NMemoryStream.h"
#include "data/streams/NZLibStream.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A preset without a name shows up as "?", so it cannot vanish unnoticed from the order.
std::vector<std::string> NamesInOrder(NXMLItem& folder) {
    NPresetItemList presets;
    NCollectPresetItems(folder, presets);
    std::vector<std::string> names;
    for (NXMLItem* preset : presets)
        names.push_back(Narrow(preset->GetAttributeOr(NString("name"), NString("?"))));
    return names;
}

/// Folders nested `levels` deep below `root`, with one preset at the bottom.
void NestFolders(NXMLItem& root, int32_t levels) {
    // With levels 2 the result is root, Directory, Directory, preset; with 0 the preset would sit
    // directly in root.
    NXMLItem* folder = &root;
    for (int32_t i = 0; i < levels; ++i) {
        folder = folder->AddSubItem(NString("Directory"));
        folder->SetAttribute(NString("Name"), NString("F"));
    }
    folder->AddSubItem(NString("preset"))->SetAttribute(NString("name"), NString("deep"));
}

} // namespace

TEST(PresetLibrary, CollectsTopLevelPresetsBeforeFoldersWhateverTheCaseOfNames) {
    NXMLItem root = ParseXML(R"(<lib>
        <directory Name="x"><preset name="x1"/><Directory Name="y"><PRESET name="y1"/></Directory><preset name="x2"/></directory>
        <Directory Name="z"><preset name="z1"/></Directory>
        <Preset name="top"/>
        <other><preset name="ignored"/></other></lib>)");
    // In each folder its own presets come first, then its subfolders in file order: x2 precedes y1
    // although folder y stands before it in the markup. The element called other is not a folder,
    // so its preset is passed over.
    EXPECT_EQ(NamesInOrder(root), (std::vector<std::string>{"top", "x1", "x2", "y1", "z1"}));
}

TEST(PresetLibrary, CompressedPresetExpandsToThePlainElementAndKeepsItsExchangeIndex) {
    NXMLItem root = ParseXML(R"(<lib><preset name="A" ExchangeIndex="3" gain="0.5"><Point x="1"/>text</preset>
        <preset name="B"><Sub/></preset></lib>)");
    // Compression rewrites the items in place, so the plain form is copied beforehand for the last
    // check.
    const NXMLItem original(*root.GetSubItemAt(0));
    ASSERT_EQ(NCompressPresetItems(root), 2);
    EXPECT_EQ(NCompressPresetItems(root), 0) << "already compressed presets are left alone";

    const NXMLItem& packed = *root.GetSubItemAt(0);
    EXPECT_EQ(packed.GetSubItemCount(), 0);
    // name, ExchangeIndex and the new compressed mark stay readable outside; gain, the text and
    // the Point are found only inside the packed text.
    ASSERT_EQ(packed.GetAttributes().GetCount(), 3);
    EXPECT_EQ(Narrow(packed.GetAttributeOr(NString("compressed"), NString())), "1");
    EXPECT_EQ(Narrow(packed.GetAttributeOr(NString("name"), NString())), "A");
    EXPECT_EQ(Narrow(packed.GetAttributeOr(NString("ExchangeIndex"), NString())), "3");
    const std::string hex = Narrow(packed.Text());
    EXPECT_EQ(hex.size() % 2, 0u);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(root.GetSubItemAt(1)->GetAttributes().GetCount(), 2) << "no ExchangeIndex where there was none";

    NXMLItem expanded;
    NExpandPresetItem(packed, expanded);
    EXPECT_EQ(Narrow(expanded.Name()), "preset");
    // name, ExchangeIndex and gain make three; the compressed mark must not come back with the
    // expanded preset.
    EXPECT_EQ(expanded.GetAttributes().GetCount(), 3);
    EXPECT_EQ(Narrow(expanded.GetAttributeOr(NString("gain"), NString())), "0.5");
    EXPECT_EQ(Narrow(expanded.Text()), "text");
    ASSERT_EQ(expanded.GetSubItemCount(), 1);
    EXPECT_EQ(Narrow(expanded.GetSubItemAt(0)->GetAttributeOr(NString("x"), NString())), "1");

    NXMLItem copy;
    NExpandPresetItem(original, copy);
    EXPECT_EQ(copy.GetAttributes().GetCount(), original.GetAttributes().GetCount())
        << "a plain preset is copied";
}

TEST(PresetLibrary, PresetWithoutNameStopsCompression) {
    NXMLItem root = ParseXML(
        R"(<lib><preset name="1"/><preset name="2"/><preset value="FF0000FF"/><preset name="4"/></lib>)");
    // The result is 0 although the preset at index 1 has been compressed by then, so 0 does not
    // mean that the document is unchanged.
    EXPECT_EQ(NCompressPresetItems(root), 0);
    EXPECT_NE(root.GetSubItemAt(1)->FindAttribute(NString("compressed")), nullptr);
    EXPECT_EQ(root.GetSubItemAt(3)->FindAttribute(NString("compressed")), nullptr);
}

TEST(PresetLibrary, DamagedOrOversizedCompressedPresetThrowsTheDamagedPresetError) {
    // A well-formed document beyond the limit: a preset whose text is blanks.
    NMemoryStream bomb;
    {
        NZLibStream deflater(&bomb, true, 100);
        const std::string head = "<preset name=\"x\">";
        deflater.Write(head.data(), static_cast<int32_t>(head.size()));
        const std::vector<uint8_t> blanks(1 << 20, ' ');
        // The condition is tested before each block of 1048576 blanks, and with <= the loop ends
        // only once the blanks alone exceed the limit. The markup is well formed, so size is the
        // only ground for refusal.
        for (int64_t written = 0; written <= kMaxExpandedPresetBytes; written += blanks.size())
            deflater.Write(blanks.data(), static_cast<int32_t>(blanks.size()));
        const std::string tail = "</preset>";
        deflater.Write(tail.data(), static_cast<int32_t>(tail.size()));
        deflater.Finish();
    }
    NXMLItem bombPreset(NString("preset"));
    bombPreset.SetTextData(bomb, false);

    // The first text has an odd number of digits and the second has no hex digits at all; the
    // other two are proper hex that holds no whole preset.
    const std::vector<std::string> texts = {"ABC", "ZZZZ", "00112233", "789C"};
    for (const std::string& text : texts) {
        NXMLItem preset(NString("preset"), NString::FromNarrow(text.c_str()));
        preset.SetAttribute(NString("compressed"), NString("1"));
        NXMLItem target;
        EXPECT_THROW(NExpandPresetItem(preset, target), NException) << text;
    }
    bombPreset.SetAttribute(NString("compressed"), NString("1"));
    NXMLItem target;
    EXPECT_THROW(NExpandPresetItem(bombPreset, target), NException);

    // A whole zlib stream of a document cut short inside its root element: not a smaller preset.
    NMemoryStream cut;
    {
        NZLibStream deflater(&cut, true, 100);
        const std::string text = "<preset name=\"x\"><Band Gain=\"3\"/>";
        deflater.Write(text.data(), static_cast<int32_t>(text.size()));
        // Finish ends the zlib stream properly, so only the missing end tag can reveal the cut.
        deflater.Finish();
    }
    NXMLItem cutPreset(NString("preset"));
    cutPreset.SetTextData(cut, false);
    cutPreset.SetAttribute(NString("compressed"), NString("1"));
    EXPECT_THROW(NExpandPresetItem(cutPreset, target), NException);
}

TEST(PresetLibrary, MergeAddsWhatIsMissingByCaseInsensitiveNamesAndCountsTheRest) {
    NXMLItem local = ParseXML(
        R"(<lib><preset name="Warm"/><Directory Name="Drums"><preset name="Kick"/></Directory></lib>)");
    NXMLItem received =
        ParseXML(R"(<presets><preset name="WARM" new="1"/><preset name="Bright"/><preset name="Bright"/>
        <Directory Name="drums"><preset name="kick"/><preset name="Snare"/></Directory>
        <Directory Name="Keys"><preset name="Piano" ExchangeIndex="9"/><Directory Name="Old"><preset name="Organ"/></Directory></Directory>
        </presets>)");
    const NPresetMergeCount count = NMergePresetFolder(local, received, 5);
    EXPECT_EQ(count.added, 5); // Bright twice, Snare, Piano, Organ
    // WARM and kick are skipped. The second Bright is added too, since local had no Bright of its
    // own before the merge.
    EXPECT_EQ(count.skipped, 2);
    EXPECT_EQ(NamesInOrder(local),
              (std::vector<std::string>{"Warm", "Bright", "Bright", "Kick", "Snare", "Piano", "Organ"}));
    NPresetItemList presets;
    NCollectPresetItems(local, presets);
    EXPECT_EQ(presets[0]->FindAttribute(NString("new")), nullptr) << "the local preset is kept";
    EXPECT_EQ(presets[0]->FindAttribute(NString("ExchangeIndex")), nullptr);
    // Piano arrives with ExchangeIndex 9 and still ends with 5: the number given to the merge
    // replaces a received one.
    for (int32_t i = 1; i < presets.GetCount(); ++i) {
        const char* expected = i == 3 ? "" : "5"; // Kick was local
        EXPECT_EQ(Narrow(presets[i]->GetAttributeOr(NString("ExchangeIndex"), NString())), expected) << i;
    }
}

TEST(PresetLibrary, MergeOfPresetWithoutNameThrows) {
    NXMLItem local = ParseXML(R"(<lib><preset name="A"/></lib>)");
    // Merging matches presets by name, so one without a name cannot be placed and ends the merge
    // with an exception.
    NXMLItem received = ParseXML(R"(<lib><preset value="1"/></lib>)");
    EXPECT_THROW(NMergePresetFolder(local, received, 0), NException);
}

TEST(PresetLibrary, FoldersNestedBeyondTheReaderLimitAreRefused) {
    NXMLItem deep(NString("lib"));
    NestFolders(deep, kMaxPresetFolderLevels);
    NPresetItemList presets;
    EXPECT_THROW(NCollectPresetItems(deep, presets), NException);
    EXPECT_THROW(NCheckPresetFolderDepth(deep), NException);
    NXMLItem local(NString("lib"));
    EXPECT_THROW(NMergePresetFolder(local, deep, 0), NException);
    EXPECT_THROW(NMarkExchangeIndex(deep, true, NString("0")), NException);

    NXMLItem allowed(NString("lib"));
    NestFolders(allowed, kMaxPresetFolderLevels - 1);
    // The list given to the refused call is used again; a count of 1 also shows that nothing from
    // that call is left in it.
    NCollectPresetItems(allowed, presets);
    EXPECT_EQ(presets.GetCount(), 1);
}

TEST(PresetTree, FoldersBecomeLinkedOpenNodesInFileOrder) {
    NXMLItem root = ParseXML(R"(<lib><preset name="p"/><Directory Name="A"><directory Name="A1"/></Directory>
        <Directory Name="B"/></lib>)");
    NPresetTree tree;
    tree.Build(root);
    ASSERT_EQ(tree.children.GetCount(), 2);
    NPresetTree* a = tree.children[0];
    NPresetTree* b = tree.children[1];
    EXPECT_EQ(Narrow(a->name), "A");
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->previous, a);
    EXPECT_EQ(b->parent, &tree);
    EXPECT_EQ(a->flags & 0x10, 0x10);
    ASSERT_EQ(a->children.GetCount(), 1);
    EXPECT_EQ(a->children[0]->depth, 2);
    // The node points at the folder inside the parsed document and holds no copy, so the document
    // must outlive the tree. Index 1 is A, because the preset p takes index 0 and gets no node.
    EXPECT_EQ(a->children[0]->folder, root.GetSubItemAt(1)->GetSubItemAt(0));

    NXMLItem unnamed = ParseXML(R"(<lib><Directory/></lib>)");
    NPresetTree broken;
    EXPECT_THROW(broken.Build(unnamed), NException);
    NXMLItem deep(NString("lib"));
    NestFolders(deep, kMaxPresetFolderLevels);
    NPresetTree deepTree;
    EXPECT_THROW(deepTree.Build(deep), NException);
}
