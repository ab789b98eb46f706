/*
 * Drives a preset manager against a real library file in the user data folder, with a small object
 * whose value shows which preset was loaded. The fixture starts each test with no library and a
 * scripted name dialog; tests then write the file directly, and the manager picks up the new
 * content on its next call. Loading goes from the file through an item to the object's LoadPreset,
 * and storing goes through StoreNewPreset back to the file. The dialog hook, its answers and the
 * last proposal are global, so the fixture installs the hook before each test and removes it
 * afterwards.
 */
#include "presets/NPresetManagerT.h"

#include "PresetTestSupport.h"
#include "data/files/NFileSystem.h"
#include "data/files/NSystemFolders.h"
#include "foundation/NException.h"
#include "foundation/text/NPathText.h"
#include "presets/NPresetLibrary.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <utility>

namespace {

/// A managed object with one setting, "value", shown by name.
struct Settings {
    NString value = NString("initial");
    bool declineStore = false;
    bool declineLoad = false;

    bool LoadPreset(NXMLItem& item, NObject*) {
        // Declining comes before the value is touched, so a refused load leaves the object as it
        // was.
        if (declineLoad)
            return false;
        value = item.GetAttributeOr(NString("value"), NString());
        return true;
    }
    bool StoreNewPreset(NXMLItem& item, int32_t count, NObject* parent, bool keepName) {
        // A declining object never reaches the prompt, so no scripted answer is used up; a
        // cancelled prompt also returns before the value is written below.
        if (declineStore || !NPromptNewPresetName(item, count, parent, keepName))
            return false;
        item.SetAttribute(NString("value"), value);
        item.AddSubItem(NString("Body"), value);
        return true;
    }
};

/// The answers the name dialog gives, in turn; an empty queue cancels.
std::deque<std::string> gAnswers;
std::string gLastProposal;

bool ScriptedDialog(const NString&, NString& text, NObject*) {
    // text carries the proposal in and the answer out, so the proposal is saved before it is
    // overwritten, also when the queue is empty and the call cancels.
    gLastProposal = Narrow(text);
    if (gAnswers.empty())
        return false;
    text = NString::FromNarrow(gAnswers.front().c_str());
    gAnswers.pop_front();
    return true;
}

class PresetManager : public ::testing::Test {
protected:
    void SetUp() override {
        NSetPresetNameDialog(ScriptedDialog);
        gAnswers.clear();
        manager.SetLibraryName(NString("Fake"));
        manager.SetManagedObject(&settings);
        // Only after the library name is set does the path point at the right file. The folder is
        // created because tests write the file themselves, without the manager's help.
        path = manager.GetPresetFilePath();
        NCreatePath(NGetDirectoryFromPath(path));
        if (NPathExists(path))
            NDeleteFile(path);
    }
    void TearDown() override { NSetPresetNameDialog(nullptr); }

    /// A library of presets named P0, P1, ... whose "value" is v0, v1, ...
    void WriteLibrary(int count) {
        // A count of 2 gives P0 with v0 and P1 with v1, so a loaded value names the index it came
        // from.
        std::string text = "<Fakepresets>";
        for (int i = 0; i < count; ++i)
            text += "<preset name=\"P" + std::to_string(i) + "\" value=\"v" + std::to_string(i) + "\"/>";
        WriteTextFile(path, text + "</Fakepresets>");
    }

    Settings settings;
    NPresetManagerT<Settings> manager;
    NString path;
};

} // namespace

TEST_F(PresetManager, FileNameIsLibraryNameAndPresetsXml) {
    EXPECT_EQ(Narrow(manager.GetPresetFileName()), "Fakepresets.xml");
    EXPECT_EQ(Narrow(path),
              Narrow(NJoinPath(NGetSystemPath(NSystemFolder::UserData), NString("Fakepresets.xml"))));
}

TEST_F(PresetManager, StepWrapsAtBothEndsAlsoFromAnyStoredIndex) {
    WriteLibrary(3);
    struct Case {
        int32_t current;
        int32_t delta;
        int32_t expected;
    };
    // 0 with -1 wraps to the last index, 2, and 1 with 4 gives 5, which wraps to 2. INT32_MAX plus
    // 1 is 2147483648, which leaves 2 when divided by 3; the expected value is worked out in 64
    // bits because the sum would overflow 32.
    const Case cases[] = {{0, -1, 2},
                          {2, 1, 0},
                          {0, -301, 0},
                          {1, 4, 2},
                          {INT32_MAX, 1, static_cast<int32_t>((int64_t{INT32_MAX} + 1) % 3)},
                          {INT32_MIN, -1, 0},
                          {-1, 0, 2}};
    for (const Case& c : cases) {
        manager.SetCurrentPreset(c.current);
        ASSERT_TRUE(manager.StepPreset(nullptr, c.delta)) << c.current << " " << c.delta;
        EXPECT_EQ(manager.GetCurrentPreset(), c.expected) << c.current << " " << c.delta;
        // The value proves that the preset at the new index was loaded, not just that the index
        // moved.
        EXPECT_EQ(Narrow(settings.value), "v" + std::to_string(c.expected));
    }
}

TEST_F(PresetManager, MissingLibraryLoadsNothingAndAddCreatesIt) {
    manager.SetCurrentPreset(5);
    EXPECT_FALSE(manager.StepPreset(nullptr, 1));
    EXPECT_FALSE(manager.SelectRandomPreset(nullptr));
    EXPECT_FALSE(manager.LoadPresetByIndex(nullptr, 0));
    EXPECT_FALSE(manager.StoreCurrentPreset(nullptr));
    EXPECT_EQ(manager.GetPresetCount(), 0);
    EXPECT_EQ(manager.GetCurrentPreset(), 5);

    gAnswers = {"", "Mine"}; // an empty name asks again
    settings.value = NString("a");
    ASSERT_TRUE(manager.AddPreset());
    // The second prompt starts from the text of the first answer, here empty, and not from a fresh
    // proposal.
    EXPECT_EQ(gLastProposal, "");
    NXMLItem file;
    file.LoadFromFile(path);
    EXPECT_EQ(Narrow(file.Name()), "Fakepresets");
    ASSERT_EQ(file.GetSubItemCount(), 1);
    EXPECT_EQ(Narrow(file.GetSubItemAt(0)->GetAttributeOr(NString("name"), NString())), "Mine");
    EXPECT_NE(file.GetSubItemAt(0)->FindAttribute(NString("compressed")), nullptr);

    settings.value = NString("b");
    ASSERT_TRUE(manager.LoadPresetByIndex(nullptr, 0));
    EXPECT_EQ(Narrow(settings.value), "a");
}

TEST_F(PresetManager, CancelledOrDeclinedStoreLeavesTheFileByteForByte) {
    WriteLibrary(2);
    const std::string before = ReadTextFile(path);
    gAnswers.clear();
    EXPECT_FALSE(manager.AddPreset());
    EXPECT_EQ(gLastProposal, "Preset 1");
    settings.declineStore = true;
    manager.SetCurrentPreset(1);
    EXPECT_FALSE(manager.StoreCurrentPreset(nullptr));
    EXPECT_EQ(ReadTextFile(path), before);
    ASSERT_TRUE(manager.LoadPresetByIndex(nullptr, 1));
    EXPECT_EQ(Narrow(settings.value), "v1");
}

// A preset the object declines is not current: storing afterwards cannot put other settings into it.
TEST_F(PresetManager, APresetDeclinedByAnyLoadDoesNotBecomeCurrent) {
    WriteLibrary(2);
    settings.declineLoad = true;
    const std::pair<const char*, bool (*)(NPresetManagerBase&)> loads[] = {
        {"by index", [](NPresetManagerBase& m) { return m.LoadPresetByIndex(nullptr, 1); }},
        {"next", [](NPresetManagerBase& m) { return m.StepPreset(nullptr, 1); }},
        {"previous", [](NPresetManagerBase& m) { return m.StepPreset(nullptr, -1); }},
        {"random", [](NPresetManagerBase& m) { return m.SelectRandomPreset(nullptr); }}};
    for (const auto& [name, load] : loads) {
        // -1 is no index that any load could pick.
        manager.SetCurrentPreset(-1);
        EXPECT_FALSE(load(manager)) << name;
        // The index changes only once the object has accepted the preset, so a refusal leaves -1.
        EXPECT_EQ(manager.GetCurrentPreset(), -1) << name;
    }
}

TEST_F(PresetManager, StoreCurrentPresetKeepsItsNameAndReplacesItsContent) {
    WriteTextFile(
        path,
        R"(<Fakepresets><preset name="A" ExchangeIndex="2" value="old"><Old/></preset><preset name="B" value="b"/></Fakepresets>)");
    manager.SetCurrentPreset(0);
    settings.value = NString("new");
    // The dialog has no answers and would cancel, so success shows that storing over a preset does
    // not ask for a name.
    ASSERT_TRUE(manager.StoreCurrentPreset(nullptr));

    NXMLItem file;
    file.LoadFromFile(path);
    NXMLItem plain;
    NExpandPresetItem(*file.GetSubItemAt(0), plain);
    EXPECT_EQ(Narrow(plain.GetAttributeOr(NString("name"), NString())), "A");
    EXPECT_EQ(Narrow(plain.GetAttributeOr(NString("value"), NString())), "new");
    EXPECT_EQ(Narrow(plain.GetAttributeOr(NString("ExchangeIndex"), NString())), "2");
    // Old is gone: the content is rebuilt from the object, while name and ExchangeIndex are
    // carried over from the former preset.
    ASSERT_EQ(plain.GetSubItemCount(), 1);
    EXPECT_EQ(Narrow(plain.GetSubItemAt(0)->Name()), "Body");

    // These lie outside 0 to 1. Storing and loading by index refuse them, while StepPreset would
    // bring them into range.
    for (int32_t index : {-1, 2, INT32_MAX}) {
        manager.SetCurrentPreset(index);
        EXPECT_FALSE(manager.StoreCurrentPreset(nullptr)) << index;
        EXPECT_FALSE(manager.LoadPresetByIndex(nullptr, index)) << index;
    }
}

TEST_F(PresetManager, LibraryThatCannotBeReadIsNeverWrittenOver) {
    const std::string damaged = "<Fakepresets><preset name=\"A\" value=\"a\"/><preset name=";
    WriteTextFile(path, damaged);
    manager.SetCurrentPreset(0);
    gAnswers = {"New"};
    EXPECT_THROW(manager.AddPreset(), NException);
    EXPECT_FALSE(manager.StoreCurrentPreset(nullptr));
    EXPECT_EQ(manager.GetPresetCount(), 0);
    EXPECT_EQ(ReadTextFile(path), damaged);

    // An empty file is not the same as a missing one: AddPreset creates a library when the file is
    // absent but must throw here, or it would replace content that it could not read.
    for (const std::string& text :
         {std::string(), std::string("<Fakepresets><preset name=\"A\" value=\"a\"/>")}) {
        WriteTextFile(path, text); // empty, or cut short after a preset
        EXPECT_THROW(manager.AddPreset(), NException);
        EXPECT_FALSE(manager.StoreCurrentPreset(nullptr));
        EXPECT_EQ(ReadTextFile(path), text);
    }
}

TEST_F(PresetManager, DamagedCompressedPresetThrowsAndKeepsTheCurrentIndex) {
    WriteTextFile(
        path,
        R"(<Fakepresets><preset name="A" value="a"/><preset name="B" compressed="1">0011</preset></Fakepresets>)");
    manager.SetCurrentPreset(0);
    EXPECT_THROW(manager.StepPreset(nullptr, 1), NException);
    EXPECT_EQ(manager.GetCurrentPreset(), 0);
}

TEST_F(PresetManager, LibraryAtTheOlderPlaceIsMergedThenDeletedOrKeptAsBackup) {
    // The older place is the parent of the library's folder, under the same file name.
    const NString older =
        NJoinPath(NGetDirectoryFromPath(NGetDirectoryFromPath(path)), NString("Fakepresets.xml"));
    const std::string olderText =
        R"(<Fakepresets><preset name="P0" value="other"/><preset name="Q" value="q"/></Fakepresets>)";
    WriteTextFile(older, olderText);
    manager.GetPresetFilePath();
    EXPECT_EQ(ReadTextFile(older), olderText) << "without a library here the older one waits";

    WriteLibrary(1);
    // Asking for the path is what triggers the merge. Q is added and P0 is skipped, which gives 2
    // presets; because of the skipped one the older file is renamed instead of deleted.
    manager.GetPresetFilePath();
    EXPECT_EQ(manager.GetPresetCount(), 2);
    EXPECT_FALSE(NPathExists(older));
    EXPECT_EQ(ReadTextFile(older + NString(".bak")), olderText) << "P0 was left out, so the file is kept";
    ASSERT_TRUE(manager.LoadPresetByIndex(nullptr, 0));
    EXPECT_EQ(Narrow(settings.value), "v0");

    // R is new, so nothing is left out and the older file is deleted with no second backup. The
    // root name x differs from the library's and does not matter.
    WriteTextFile(older, R"(<x><preset name="R" value="r"/></x>)");
    manager.GetPresetFilePath();
    EXPECT_FALSE(NPathExists(older));
    EXPECT_FALSE(NPathExists(older + NString(".bak2")));
    EXPECT_EQ(manager.GetPresetCount(), 3);

    // Nothing to gain: the library is not rewritten, and the older file is kept under the next backup name.
    const std::string library = ReadTextFile(path);
    // q matches Q without regard to case, so its changed value is dropped; .bak is taken, so .bak2
    // is next.
    WriteTextFile(older, R"(<x><preset name="q" value="changed"/></x>)");
    manager.GetPresetFilePath();
    EXPECT_EQ(ReadTextFile(path), library);
    EXPECT_FALSE(NPathExists(older));
    EXPECT_TRUE(NPathExists(older + NString(".bak2")));
    // SetUp deletes only the library itself; backups left here would change the names chosen in
    // the next run.
    NDeleteFile(older + NString(".bak"));
    NDeleteFile(older + NString(".bak2"));
}

TEST_F(PresetManager, RandomMixDrawsFromTheWholeLibraryOrTheMultiFolder) {
    WriteLibrary(2);
    EXPECT_EQ(manager.LoadRandomPreset(), 2);
    const NString first = settings.value;
    EXPECT_TRUE(Narrow(first) == "v0" || Narrow(first) == "v1");

    std::string text = R"(<Fakepresets><preset name="X" value="x"/><Directory Name="randomizer multi">)";
    for (int i = 0; i < 20; ++i)
        text += "<preset name=\"M" + std::to_string(i) + "\" value=\"m\"/>";
    WriteTextFile(path, text + "</Directory></Fakepresets>");
    for (int i = 0; i < 4; ++i) {
        // The multi folder's 20 presets count squared, 20 times 20. X lies outside the folder and
        // must not be drawn, so the value is m each time.
        EXPECT_EQ(manager.LoadRandomPreset(), 400);
        EXPECT_EQ(Narrow(settings.value), "m");
    }

    WriteLibrary(1);
    settings.value = NString("kept");
    EXPECT_EQ(manager.LoadRandomPreset(), 0);
    EXPECT_EQ(Narrow(settings.value), "kept");
}

TEST_F(PresetManager, RandomMixAlwaysMarksTheActivePresetForEditing) {
    struct Recorder {
        NXMLItem last;
        bool LoadPreset(NXMLItem& item, NObject*) {
            last = item;
            return true;
        }
        bool StoreNewPreset(NXMLItem&, int32_t, NObject*, bool) { return false; }
    } recorder;
    NPresetManagerT<Recorder> mixer;
    // The same library name gives the mixer the file that WriteLibrary fills.
    mixer.SetLibraryName(NString("Fake"));
    mixer.SetManagedObject(&recorder);
    WriteLibrary(9);
    EXPECT_EQ(mixer.LoadRandomPreset(), 9);
    NXMLItem* active = recorder.last.FindSubItem(NString("ActivePreset"));
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(Narrow(active->GetAttributeOr(NString("Edit"), NString())), "1");
}

TEST_F(PresetManager, RandomMixTakesOnlyTopLevelSpecialFoldersAndAlternatesBetweenThem) {
    const auto presets = [](const char* prefix, const char* value, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text +=
                std::string("<preset name=\"") + prefix + std::to_string(i) + "\" value=\"" + value + "\"/>";
        return text;
    };
    WriteTextFile(path, "<Fakepresets>" + presets("T", "t", 2) + "<Directory Name=\"Randomizer\">" +
                            presets("R", "r", 3) + "</Directory><Directory Name=\"Randomizer Multi\">" +
                            presets("M", "m", 4) + "</Directory></Fakepresets>");
    int single = 0;
    int multi = 0;
    // The folder can change from call to call, so the test repeats the draw and counts both
    // outcomes. Three presets with r give 3, and four with m give 4 times 4; another pairing of
    // number and value is a failure.
    for (int i = 0; i < 40; ++i) {
        const int32_t drawnFrom = manager.LoadRandomPreset();
        const std::string value = Narrow(settings.value);
        if (drawnFrom == 3 && value == "r")
            ++single;
        else if (drawnFrom == 16 && value == "m")
            ++multi;
        else
            ADD_FAILURE() << drawnFrom << " " << value;
    }
    EXPECT_GT(single, 0);
    EXPECT_GT(multi, 0);

    // Below the top level the folder is an ordinary one: the whole library is drawn from.
    WriteTextFile(path, "<Fakepresets>" + presets("T", "t", 2) +
                            "<Directory Name=\"Other\"><Directory Name=\"Randomizer\">" +
                            presets("R", "t", 2) + "</Directory></Directory></Fakepresets>");
    EXPECT_EQ(manager.LoadRandomPreset(), 4);

    // A special folder of one preset is not mixed from, and the object keeps its settings.
    WriteTextFile(path, "<Fakepresets>" + presets("T", "t", 5) + "<Directory Name=\"Randomizer Multi\">" +
                            presets("M", "m", 1) + "</Directory></Fakepresets>");
    settings.value = NString("kept");
    // The five top-level presets are not used instead: a multi folder of one ends the mix with 0.
    EXPECT_EQ(manager.LoadRandomPreset(), 0);
    EXPECT_EQ(Narrow(settings.value), "kept");
}
