// Random sequences of file commands over a temporary folder whose files are also changed behind the list's
// back: after every step the list holds exactly the entries it should, each still on disk unless it went
// behind the list's back, and in order.
#include "FileListTestSupport.h"

#include "foundation/text/NBaseLetter.h"

#include <algorithm>
#include <random>
#include <set>

namespace {

// The first four are the files at the start. B.txt and b.txt differ in case alone, and x has no
// extension.
const char* const kNames[] = {"a.txt", "B.txt", "c d.txt", "\xC3\xA9t\xC3\xA9.txt",
                              "e.f.g", "x",     "y.TXT",   "b.txt"};
// The first two trim to nothing and count as no input; the others must be refused with an error.
const char* const kBadNames[] = {"", "   ", "q/r", "..", "s\\t"};

// An empty name passes here; the rename step deals with it separately, before it looks at the
// expected error.
bool IsValidName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "." &&
           name != "..";
}

// For " a.txt" the first kept character is at 1 and the last at 5, so 5 - 1 + 1 = 5 characters
// remain: "a.txt". Text of blanks alone gives an empty string.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

class FileListRandom : public FileListFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    bool OnDisk(const std::string& name) const { return std::filesystem::exists(folder_.Native(name)); }

    // model holds the names the list should show, and stale those among them whose files were
    // removed behind its back. Both sets are kept by the test and not read from the list.
    void CheckInStep(const std::set<std::string>& model, const std::set<std::string>& stale) {
        std::set<std::string> shown;
        for (int32_t i = 0; i < list_->GetItemCount(); ++i) {
            shown.insert(testsupport::Utf8(list_->GetItem(i)->name));
            if (i > 0) {
                // Equal is allowed, since B.txt and b.txt may stand side by side in either order.
                ASSERT_LE(NCompareNoCase(list_->GetItem(i - 1)->text, list_->GetItem(i)->text), 0);
            }
        }
        ASSERT_EQ(shown, model);
        for (const std::string& name : model)
            ASSERT_TRUE(OnDisk(name) || stale.count(name) != 0) << name;
        // A list with rows must have a current one, whatever command ran last.
        ASSERT_TRUE(list_->GetItemCount() == 0 || list_->IsValidIndex(list_->GetCurrentIndex()));
    }
};

TEST_P(FileListRandom, FileListRandomCommandsKeepTheListAndTheDiskInStep) {
    std::mt19937 random(GetParam());
    // Gives 0 to count - 1. The count must not be 0, which is why the selection step first checks
    // that there are items.
    const auto pick = [&random](int32_t count) {
        return static_cast<int32_t>(random() % static_cast<unsigned>(count));
    };
    for (int i = 0; i < 4; ++i)
        folder_.WriteFile(kNames[i], "x");
    Build();
    Fill();
    std::set<std::string> model(kNames, kNames + 4);
    std::set<std::string> stale;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        // Taken before the step, because the command may change the selection and the model is
        // updated for the file it acted on.
        const std::string selected = testsupport::Utf8(list_->GetSelectedFileName());
        switch (pick(7)) {
        case 0:
            // A refill takes the disk as the truth. Files created behind the list's back enter the
            // model here, and nothing is stale any more.
            Fill();
            model.clear();
            for (const std::string& name : folder_.List())
                model.insert(name);
            stale.clear();
            break;
        case 1:
            if (list_->GetItemCount() > 0)
                list_->SelectOnly(pick(list_->GetItemCount()), pick(2) == 0);
            break;
        case 2: {
            // Without a selected file no dialog may open, so no answer is prepared.
            if (selected.empty()) {
                list_->Rename();
                break;
            }
            const bool bad = pick(4) == 0;
            const std::string typed =
                bad ? kBadNames[pick(5)] : std::string(pick(3) == 0 ? " " : "") + kNames[pick(8)];
            const bool cancel = pick(5) == 0;
            const std::string name = Trimmed(typed);
            // Two rows of one name, one of them gone from disk, leave no single right answer: not tried.
            if (name != selected && model.count(name) != 0 && !OnDisk(name))
                break;
            Expect(cancel ? Answer{Answer::Kind::Cancel, NString(), {}}
                          : Answer{Answer::Kind::Text, U8(typed), {}});
            // The same name again changes nothing, not even for an entry gone from disk.
            const bool same = name == selected;
            // Any one cause is enough: the old file is gone, the name is not valid, or the name is
            // taken. Typing " B.txt" for a.txt while B.txt is on disk must give one error.
            const bool fails = !same && (stale.count(selected) != 0 || !IsValidName(name) || OnDisk(name));
            const size_t errorsBefore = errors_.messages.size();
            list_->Rename();
            if (cancel || name.empty() || same) {
                ASSERT_EQ(errors_.messages.size(), errorsBefore);
                break;
            }
            ASSERT_EQ(errors_.messages.size(), errorsBefore + (fails ? 1 : 0)) << selected << " to " << name;
            // A stale row disappears although its rename failed. For a file still on disk a
            // failure leaves the model as it is, and a success swaps the names and keeps the file
            // selected.
            if (stale.count(selected) != 0) {
                model.erase(selected);
                stale.erase(selected);
            } else if (!fails) {
                model.erase(selected);
                model.insert(name);
                ASSERT_EQ(testsupport::Utf8(list_->GetSelectedFileName()), name);
            }
            break;
        }
        case 3: {
            const bool yes = pick(3) != 0;
            if (!selected.empty())
                Expect(Answer{yes ? Answer::Kind::Yes : Answer::Kind::No, NString(), {}});
            list_->Delete();
            // Yes removes the row even if the file had already gone.
            if (!selected.empty() && yes) {
                model.erase(selected);
                stale.erase(selected);
                ASSERT_FALSE(OnDisk(selected));
            }
            break;
        }
        case 4: {
            const std::string name = kNames[pick(8)];
            if (OnDisk(name)) {
                std::filesystem::remove(folder_.Native(name));
                // The row stays until a command or a refill meets it, so the name is marked stale
                // and kept in the model.
                if (model.count(name) != 0)
                    stale.insert(name);
            }
            break;
        }
        case 5:
            // May make a new file or overwrite one. A new name is not added to the model, since
            // the list learns of it at the next refill.
            folder_.WriteFile(kNames[pick(8)], "y");
            break;
        case 6: {
            const std::string name = kNames[pick(8)];
            std::error_code ignored;
            // Makes the file read-only, which the model does not count as an obstacle to renaming
            // or deleting. The name may not exist, so the error is dropped.
            std::filesystem::permissions(folder_.Native(name), std::filesystem::perms::owner_read,
                                         std::filesystem::perm_options::replace, ignored);
            break;
        }
        }
        Pump();
        CheckInStep(model, stale);
        // A file made behind the list's back under a stale entry's name puts it back on disk.
        for (auto it = stale.begin(); it != stale.end();)
            it = OnDisk(*it) ? stale.erase(it) : std::next(it);
        // A failed ASSERT inside CheckInStep() leaves that function alone, so the loop has to stop
        // itself.
        if (HasFatalFailure())
            return;
    }
}

// Each seed is a test of its own with 300 steps, so a failing sequence can be run again by itself.
INSTANTIATE_TEST_SUITE_P(Seeds, FileListRandom, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));
