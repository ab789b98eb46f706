// Random sequences of the preset window's commands over a library of its own, while at every modal step
// (question, prompt, file dialog, error box) the test may change the file behind the window as another
// writer does, make it read-only, delete it, cut it short, fill the disk, or destroy the plug-in that
// holds the manager and its managed object. After every command:
// - every library and folder file on disk reads whole;
// - a write of the library holds exactly the window's copy and every preset another writer had added
//   (but those the command removed on purpose); nothing is written over a library that does not read,
//   nor once the plug-in has gone;
// - a command that met no disturbance, no refusal and no error did what it does;
// - the tree and the list show the window's copy.
#include "DiskFull.h"
#include "commands/PresetCommandsFixture.h"

#include "data/files/NFileSystem.h"
#include "data/files/NPathNames.h"
#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NPathText.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/files/NFileDialog.h"
#include "gui/presets/NPresetView.h"
#include "gui/presets/NShowPresetWindow.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NStatic.h"
#include "presets/NPresetLibrary.h"
#include "support/NTestText.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr const char* kLibraryName = "PresetCommandsRandom";
constexpr int32_t kSeeds = 6;
constexpr int32_t kStepsPerSeed = 160;
/// A library grown past this (imports of whole libraries into folders double it) starts again.
constexpr off_t kLargestLibrary = 256 * 1024;

/// The managed object and its manager, made and destroyed together as a plug-in holds them.
struct Plugin {
    Plugin() {
        presets.SetLibraryName(NString(kLibraryName));
        presets.SetManagedObject(&instrument);
    }
    Instrument instrument;
    InstrumentPresets presets;
};

/// One version of a file: a replacement by temporary file always gives another inode.
struct FileIdentity {
    bool exists = false;
    ino_t inode = 0;
    int64_t modified = 0;
    off_t size = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const NString& file) {
    struct stat info {};
    if (::stat(Utf8(file).c_str(), &info) != 0)
        return {};
    return {true, info.st_ino, info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec, info.st_size};
}

enum class Command {
    FolderAdd,
    FolderRename,
    FolderDelete,
    Export,
    Import,
    Load,
    PresetAdd,
    Replace,
    PresetDelete
};
constexpr std::array<const char*, 9> kCommandNames = {"folder add", "folder rename", "folder delete",
                                                      "export",     "import",        "load",
                                                      "preset add", "replace",       "preset delete"};

enum class Disturbance { OtherAdds, OtherRemovesAFolder, ReadOnly, Deleted, CutShort, DiskFull, PluginGone };
constexpr std::array<const char*, 7> kDisturbanceNames = {
    "another writer adds", "another writer removes a folder",
    "read-only",           "deleted",
    "cut short",           "disk full",
    "plug-in destroyed"};

const std::array<const char16_t*, 6> kNames = {u"", u"Drums", u"Bass", u"A", u"Neu \u00fc", u"B"};

class PresetCommandsRandom : public PresetCommandsFixture {
protected:
    PresetCommandsRandom() : PresetCommandsFixture(kLibraryName) { manager.reset(); }
    ~PresetCommandsRandom() override {
        full.reset();
        plugin.reset();
        gEventProcessor.ProcessEvents();
    }

    // ---- The library as the test last saw it.

    void Resync() {
        known = IdentityOf(path);
        knownLibrary.reset();
        knownUnreadable = false;
        if (!known.exists)
            return;
        auto library = std::make_unique<NXMLItem>();
        try {
            NLoadPresetLibraryFile(*library, path);
            knownLibrary = std::move(library);
        } catch (const NException&) {
            knownUnreadable = true;
        }
    }
    void StartAgain() {
        WriteLibrary(Preset("top", "t") + "<Directory Name=\"A\">" + Preset("a1", "1") + Preset("a2", "2") +
                     "<Directory Name=\"B\">" + Preset("b1", "3") + "<Directory Name=\"Deep\">" +
                     Preset("d1", "4") + "</Directory></Directory></Directory><Directory Name=\"C\"/>" +
                     "<preset value=\"nameless\"/>");
    }

    bool Chance(int32_t percent) { return std::uniform_int_distribution<int32_t>(0, 99)(random) < percent; }
    template <class T> const T& Pick(const std::vector<T>& items) {
        return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(random)];
    }

    NPresetWindow* Window() const {
        if (plugin == nullptr)
            return nullptr;
        NPresetView* view = NPresetView::Find(plugin->presets);
        return view != nullptr ? view->GetPresetWindow() : nullptr;
    }
    /// The window, shown; made again when it is gone or hidden.
    NPresetWindow* EnsureWindow() {
        if (plugin == nullptr)
            plugin = std::make_unique<Plugin>();
        NPresetWindow* window = Window();
        if (window == nullptr || !window->IsWindowVisible()) {
            // The window may write the library back, converted; the box of a library that does not read
            // closes by itself.
            if (!NShowPresetWindow(plugin->presets, owner))
                return nullptr;
            Pump();
            window = Window();
            Resync();
            inSync = true;
        }
        return window;
    }

    // ---- The disturbances.

    void Disturb() {
        const auto kind = static_cast<Disturbance>(std::uniform_int_distribution<int32_t>(0, 6)(random));
        trail.push_back(std::string("  ") + kDisturbanceNames[static_cast<size_t>(kind)]);
        ++tally.disturbances[static_cast<size_t>(kind)];
        switch (kind) {
        case Disturbance::OtherAdds:
        case Disturbance::OtherRemovesAFolder:
            WriteAsAnotherWriter(kind == Disturbance::OtherAdds);
            break;
        case Disturbance::ReadOnly:
            if (known.exists) {
                std::error_code ignored;
                std::filesystem::permissions(Utf8(path), std::filesystem::perms::owner_read, ignored);
            }
            break;
        case Disturbance::Deleted:
            RemoveFile(path);
            fileChanged = true;
            break;
        case Disturbance::CutShort:
            full.reset();
            WriteFile(path, "<PresetCommandsRandompresets>" + Preset("cut", "1") + "<Directory Name=\"A\">");
            fileChanged = true;
            break;
        case Disturbance::DiskFull:
            full.emplace();
            break;
        case Disturbance::PluginGone:
            full.reset();
            plugin.reset();
            pluginGone = true;
            break;
        }
        if (kind != Disturbance::DiskFull && kind != Disturbance::PluginGone) {
            Resync();
            if (kind != Disturbance::ReadOnly)
                inSync = false;
        }
    }

    void WriteAsAnotherWriter(bool adds) {
        full.reset();
        NXMLItem library(NString(kLibraryName) + NString("presets"));
        if (knownLibrary != nullptr)
            library = *knownLibrary;
        std::vector<NXMLItem*> folders{&library};
        NXMLItem::RecursiveIterator walk(&library);
        while (NXMLItem* item = walk.Next())
            if (NCompareNoCase(item->Name(), NString("Directory")) == 0)
                folders.push_back(item);
        if (adds) {
            NXMLItem* preset = Pick(folders)->AddSubItem(NString("preset"));
            preset->SetAttribute(NString("name"), NString("other-") + NIntegerToString(++others));
            preset->SetAttribute(NString("value"), NString("o"));
        } else if (folders.size() > 1) {
            folders[std::uniform_int_distribution<size_t>(1, folders.size() - 1)(random)]->Delete();
        }
        NSavePresetLibrary(library, path);
        fileChanged = true;
    }

    // ---- The user in the modal steps.

    template <class W> W* Shown() const {
        for (NControl* window : Manager().GetTopLevelControls())
            if (auto* found = dynamic_cast<W*>(window); found != nullptr && found->IsWindowVisible())
                return found;
        return nullptr;
    }

    /// Answers whatever modal window is open, first disturbing now and then; queues itself again for the
    /// next modal loop (a nested one included) before it acts.
    void Respond() {
        if (Shown<NMessageDialogWindow>() == nullptr && Shown<NEditTextDialog>() == nullptr &&
            Shown<NFileDialog>() == nullptr)
            return;
        Desktop().Post([this] { Respond(); });
        if (Chance(25))
            Disturb();
        if (NMessageDialogWindow* box = Shown<NMessageDialogWindow>())
            AnswerBox(*box);
        else if (auto* dialog = Shown<NEditTextDialog>())
            AnswerText(*dialog);
        else if (auto* files = Shown<NFileDialog>())
            AnswerFile(*files);
    }

    void AnswerBox(NMessageDialogWindow& box) {
        NButton* yes = nullptr;
        NButton* no = nullptr;
        for (int32_t i = 0; i < box.GetButtonCount(); ++i) {
            NButton* button = box.GetButton(i);
            if (button->GetModalValue() == kModalYes)
                yes = button;
            else if (button->GetModalValue() == kModalNo)
                no = button;
        }
        if (yes == nullptr || no == nullptr) {
            errorShown = true;
            trail.push_back("  error: " + Utf8(box.GetInfo().GetContent()->GetText()));
            full.reset();
            box.CloseWindow(kModalCancelled);
            return;
        }
        const bool answer = Chance(75);
        // No to the file dialog's overwrite question keeps the dialog open; only the window's own
        // questions decide the command.
        if (!answer && dynamic_cast<NFileDialog*>(box.GetOwner()) == nullptr)
            declined = true;
        (answer ? yes : no)->Click(0, 0);
    }

    void AnswerText(NEditTextDialog& dialog) {
        // An empty preset name asks again: after a few the user gives up.
        if (++prompts > 3 || Chance(15)) {
            declined = true;
            dialog.GetCancelButton()->Click(0, 0);
            return;
        }
        dialog.GetEditor().SetText(
            NString(kNames[std::uniform_int_distribution<size_t>(0, kNames.size() - 1)(random)]));
        // What the edit holds: a text equal but for case leaves the one there.
        confirmed = dialog.GetEditor().GetText();
        dialog.GetOkButton().Click(0, 0);
    }

    void AnswerFile(NFileDialog& dialog) {
        gEventProcessor.ProcessEvents();
        Desktop().PaintPending();
        if (Chance(10)) {
            declined = true;
            dialog.CloseWindow(kModalCancelled);
            return;
        }
        dialog.SetPath(files, true);
        if (dialog.IsSaveMode()) {
            const std::string name =
                "x" + std::to_string(std::uniform_int_distribution<int32_t>(1, 3)(random));
            exported = FileIn((name + ".npresets").c_str());
            dialog.GetFileNameField()->SetText(NString::FromNarrow(name.c_str()));
        } else {
            std::vector<NString> choices = {FileIn("bad-nameless.npresets"), FileIn("bad-text.npresets")};
            for (const char* name : {"x1.npresets", "x2.npresets", "x3.npresets"})
                if (const FileIdentity file = IdentityOf(FileIn(name));
                    file.exists && file.size < kLargestLibrary)
                    choices.push_back(FileIn(name));
            imported = Pick(choices);
            dialog.SetFileName(NGetFileName(imported), true);
        }
        dialog.OnOK();
    }

    // ---- The checks.

    /// The presets of other writers in a library, as outline lines.
    static std::vector<std::string> OthersIn(const NXMLItem& library) {
        std::vector<std::string> lines;
        for (const std::string& line : Outline(library)) {
            const size_t slash = line.rfind('/', line.find('='));
            if (line.compare(slash == std::string::npos ? 0 : slash + 1, 6, "other-") == 0)
                lines.push_back(line);
        }
        return lines;
    }

    void ExpectOthersKept(const NXMLItem& before, const NXMLItem& after) {
        std::vector<std::string> kept = OthersIn(after);
        for (const std::string& line : OthersIn(before)) {
            if (std::any_of(exclusions.begin(), exclusions.end(),
                            [&](const std::string& prefix) { return line.rfind(prefix, 0) == 0; }))
                continue;
            const auto found = std::find(kept.begin(), kept.end(), line);
            EXPECT_NE(found, kept.end()) << "lost " << line << Trail();
            if (found != kept.end())
                kept.erase(found);
        }
    }

    /// The path of a folder node as outline lines write it: "A/B/", empty for the root.
    static std::string PathOf(const NPresetTree* node) {
        std::string path;
        for (; node != nullptr && node->parent != nullptr; node = node->parent)
            path = Utf8(node->name) + "/" + path;
        return path;
    }

    std::string Trail() const {
        std::string text;
        for (const std::string& line : trail)
            text += "\n" + line;
        return text;
    }

    /// Runs one command with the user and the disturbances in its modal steps; then the checks.
    void RunCommand(Command command) {
        NPresetWindow* window = EnsureWindow();
        if (window == nullptr)
            return;
        const NPresetTree* folder = window->GetSelectedFolder();
        const NPresetListItem* entry = window->GetSelectedEntry();
        const std::string folderPath = PathOf(folder);
        const std::string entryName =
            entry != nullptr ? Utf8(entry->preset->GetAttributeOr(NString("name"), NString())) : "";
        const bool synced = inSync;
        const bool readable = !knownUnreadable;
        bool applies = true;
        std::vector<std::string> removes;
        switch (command) {
        case Command::FolderRename:
        case Command::FolderDelete:
            applies = folder != nullptr && folder->parent != nullptr;
            removes.push_back(folderPath);
            break;
        case Command::Import:
            removes.push_back(folderPath);
            break;
        case Command::Load:
            applies = entry != nullptr;
            break;
        case Command::Replace:
            // The preset keeps its name and place; its value is the instrument's now.
            applies = entry != nullptr;
            removes.push_back(folderPath + entryName + "=");
            break;
        case Command::PresetDelete:
            applies = entry != nullptr;
            removes.push_back(folderPath + entryName + "=");
            break;
        default:
            break;
        }
        trail.push_back(std::string(kCommandNames[static_cast<size_t>(command)]) + " in '" + folderPath +
                        "'" + (entry != nullptr ? " on '" + entryName + "'" : ""));
        fileChanged = pluginGone = errorShown = declined = false;
        prompts = 0;
        confirmed = NString();
        exported = imported = NString();

        Desktop().Post([this] { Respond(); });
        switch (command) {
        case Command::FolderAdd:
            window->OnFolderAdd();
            break;
        case Command::FolderRename:
            window->OnFolderRename();
            break;
        case Command::FolderDelete:
            window->OnFolderDelete();
            break;
        case Command::Export:
            window->OnFolderExport();
            break;
        case Command::Import:
            window->OnFolderImport();
            break;
        case Command::Load:
            window->OnPresetLoad();
            break;
        case Command::PresetAdd:
            window->OnPresetAdd();
            break;
        case Command::Replace:
            window->OnPresetReplace();
            break;
        case Command::PresetDelete:
            window->OnPresetDelete();
            break;
        }
        full.reset();
        Pump();

        const FileIdentity now = IdentityOf(path);
        const bool wrote = now != known;
        // The known state before the write, for the check of others' presets, includes what the
        // disturbances of this command left.
        const std::unique_ptr<const NXMLItem> beforeWrite =
            knownLibrary != nullptr ? std::make_unique<NXMLItem>(*knownLibrary) : nullptr;
        const bool unreadableBeforeWrite = knownUnreadable;
        if (errorShown || wrote)
            exclusions.insert(exclusions.end(), removes.begin(), removes.end());
        window = Window();
        ++tally.commands;
        tally.writes += wrote ? 1 : 0;
        tally.errors += errorShown ? 1 : 0;
        if (wrote) {
            ASSERT_TRUE(now.exists) << "the window deleted the library" << Trail();
            EXPECT_FALSE(pluginGone) << "written after the plug-in went" << Trail();
            EXPECT_FALSE(unreadableBeforeWrite) << "written over a library that does not read" << Trail();
            NXMLItem written;
            ASSERT_NO_THROW(NLoadPresetLibraryFile(written, path)) << Trail();
            NPresetTree tree;
            ASSERT_NO_THROW(tree.Build(written)) << Trail();
            ASSERT_NE(window, nullptr) << Trail();
            EXPECT_EQ(Outline(written), Outline(window->GetLibrary())) << Trail();
            if (beforeWrite != nullptr)
                ExpectOthersKept(*beforeWrite, written);
            exclusions.clear();
            inSync = true;
        }
        Resync();
        for (const char* name : {"x1.npresets", "x2.npresets", "x3.npresets"}) {
            if (!NPathExists(FileIn(name)))
                continue;
            NXMLItem folderFile;
            EXPECT_NO_THROW(NLoadPresetLibraryFile(folderFile, FileIn(name))) << name << Trail();
        }

        // A command that ran undisturbed to its end did what it does.
        const bool undisturbed =
            synced && readable && applies && !fileChanged && !pluginGone && !errorShown && !declined;
        if (undisturbed) {
            ++tally.undisturbed;
            const bool changes = command != Command::Export && command != Command::Load &&
                                 !(command == Command::Import && imported.IsEmpty());
            EXPECT_EQ(wrote, changes) << Trail();
            if (command == Command::Import) {
                EXPECT_EQ(Utf8(NGetFileBaseName(imported)).rfind('x', 0), 0u)
                    << "a bad file was refused" << Trail();
            }
            if (command == Command::FolderAdd && window != nullptr &&
                window->GetSelectedFolder() != nullptr) {
                EXPECT_EQ(Utf8(window->GetSelectedFolder()->name), Utf8(confirmed)) << Trail();
            }
            if (command == Command::PresetAdd || command == Command::Replace) {
                ASSERT_NE(window, nullptr);
                EXPECT_FALSE(window->IsWindowVisible()) << Trail();
                NPresetItemList presets;
                NCollectPresetItems(window->GetLibrary(), presets);
                const int32_t current = plugin->presets.GetCurrentPreset();
                ASSERT_TRUE(current >= 0 && current < presets.GetCount()) << Trail();
                const std::string name = Utf8(presets[current]->GetAttributeOr(NString("name"), NString()));
                EXPECT_EQ(name, command == Command::Replace ? entryName : Utf8(confirmed)) << Trail();
            }
        }
        if (window != nullptr)
            ExpectInLine(*window);
        if (pluginGone)
            plugin.reset();
    }

    /// A random folder selected in the tree, a random row, a random setting of the instrument.
    void Wander() {
        NPresetWindow* window = EnsureWindow();
        if (window == nullptr)
            return;
        if (Chance(50)) {
            std::vector<NPresetTree*> nodes{&window->GetRootNode()};
            for (size_t i = 0; i < nodes.size(); ++i)
                for (NPresetTree* child : nodes[i]->children)
                    nodes.push_back(child);
            window->GetFolderTree().SetSelectedItem(Pick(nodes), true);
            Pump();
        }
        if (const int32_t rows = window->GetPresetList().GetItemCount(); rows > 0 && Chance(60))
            window->GetPresetList().SetSelected(std::uniform_int_distribution<int32_t>(0, rows - 1)(random),
                                                false);
        plugin->instrument.value =
            NString("v") + NIntegerToString(std::uniform_int_distribution<int32_t>(0, 99)(random));
    }

    std::mt19937 random;
    std::unique_ptr<Plugin> plugin;
    std::optional<DiskFull> full;
    FileIdentity known;
    std::unique_ptr<const NXMLItem> knownLibrary;
    bool knownUnreadable = false;
    /// The window's copy is the file: opened or written since the file last changed behind it.
    bool inSync = false;
    int32_t others = 0;
    /// Presets (outline prefixes) that commands removed or moved on purpose and did not write yet.
    std::vector<std::string> exclusions;
    std::vector<std::string> trail;
    /// What the runs met, printed at the end.
    struct Tally {
        int32_t commands = 0;
        int32_t writes = 0;
        int32_t errors = 0;
        int32_t undisturbed = 0;
        std::array<int32_t, kDisturbanceNames.size()> disturbances{};
    } tally;

    // What happened in the command that runs.
    bool fileChanged = false;
    bool pluginGone = false;
    bool errorShown = false;
    bool declined = false;
    int32_t prompts = 0;
    NString confirmed;
    NString exported;
    NString imported;
};

} // namespace

TEST_F(PresetCommandsRandom, EveryLibraryStaysReadableAndHoldsWhatTheCommandsWrote) {
    WriteFile(FileIn("bad-nameless.npresets"),
              "<Directory Name=\"X\"><Directory>" + Preset("p", "1") + "</Directory></Directory>");
    WriteFile(FileIn("bad-text.npresets"), "not a preset folder at all");
    for (int32_t seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        random.seed(static_cast<uint32_t>(seed));
        trail.clear();
        plugin.reset();
        StartAgain();
        Resync();
        for (int32_t step = 0; step < kStepsPerSeed && !HasFatalFailure(); ++step) {
            // A library grown too large starts again, and so, now and then, one that no longer reads, as
            // the user puts back a copy.
            if ((known.exists && known.size > kLargestLibrary) || (knownUnreadable && Chance(30))) {
                plugin.reset();
                StartAgain();
                Resync();
            }
            Wander();
            RunCommand(static_cast<Command>(std::uniform_int_distribution<int32_t>(0, 8)(random)));
            if (trail.size() > 40)
                trail.erase(trail.begin(), trail.end() - 40);
        }
    }
    std::string disturbances;
    for (size_t i = 0; i < kDisturbanceNames.size(); ++i)
        disturbances += std::string(i == 0 ? "" : ", ") + kDisturbanceNames[i] + " " +
                        std::to_string(tally.disturbances[i]);
    std::printf("%d commands: %d wrote the library, %d showed an error, %d ran undisturbed to their end; "
                "disturbances: %s\n",
                tally.commands, tally.writes, tally.errors, tally.undisturbed, disturbances.c_str());
}
