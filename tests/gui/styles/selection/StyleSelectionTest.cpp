// The choice of a textured style's pack: the named file of the style folder, the built-in style of that
// name, "Default" of the folder and then the built-in one, the folder's first pack; the folders; a failed
// pack that changes nothing; the list of styles; and the default pack of a style that has none.
#include "StylePacks.h"

#include "data/files/NFileSystem.h"
#include "data/files/NSystemFolders.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/text/NPathText.h"
#include "gui/styles/NTexturedStyle.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace stylepacks;

namespace {

NXMLItem Settings(const char* style) {
    NXMLItem settings(NString("StyleConfiguration"));
    if (style != nullptr)
        settings.SetAttribute(NString("Style"), NString::FromNarrow(style));
    return settings;
}

/// A pack "<name>.nrf" in `folder` marked "file <name>".
void PutPack(const NString& folder, const std::string& name) {
    WriteFile(NJoinPath(folder, NString::FromNarrow((name + ".nrf").c_str())), PackBytes("file " + name));
}

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const NException& exception) {
        return Utf8(exception.Message());
    }
    return "no exception";
}

class StyleSelection : public ::testing::Test {
protected:
    StyleSelection() { RemoveStyleFolders(); }
    ~StyleSelection() override { RemoveStyleFolders(); }
};

struct ChoiceCase {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> builtIns;
    const char* requested;
    const char* styleName;
    const char* marker;
};

TEST_F(StyleSelection, ChoosesTheFirstPackThereIsInTheOrderOfPreference) {
    const std::vector<ChoiceCase> cases = {
        {"the named file", {"Dark", "Default"}, {"nstyle", "nstyledark"}, "Dark", "Dark", "file Dark"},
        {"a user's file shadows the built-in style",
         {"Default (light)"},
         {"nstyle"},
         "Default (light)",
         "Default (light)",
         "file Default (light)"},
        {"the built-in style of the name",
         {"Default"},
         {"nstyle", "nstyledark"},
         "default (LIGHT)",
         "Default (light)",
         "built-in nstyle"},
        {"Default of the folder before the built-in one",
         {"Default", "Alpha"},
         {"nstyledark"},
         "Missing",
         "Default",
         "file Default"},
        {"the built-in Default",
         {"Alpha"},
         {"nstyle", "nstyledark"},
         "Missing",
         "Default",
         "built-in nstyledark"},
        {"the first pack of the folder", {"Beta", "Alpha"}, {"nstyle"}, "Missing", "Alpha", "file Alpha"},
        {"an empty name is Default", {"Default", "Alpha"}, {}, "", "Default", "file Default"},
        {"no name is Default", {"Default", "Alpha"}, {}, nullptr, "Default", "file Default"},
    };
    for (const ChoiceCase& row : cases) {
        SCOPED_TRACE(row.what);
        RemoveStyleFolders();
        for (const std::string& file : row.files)
            PutPack(CommonStyleFolder(), file);
        std::vector<std::pair<std::string, std::string>> resources;
        for (const std::string& resource : row.builtIns)
            resources.emplace_back(resource, PackBytes("built-in " + resource));
        const BuiltInResources builtIns(resources);

        NTexturedStyle style;
        style.LoadSettings(Settings(row.requested));
        EXPECT_EQ(Utf8(style.GetStyleName()), row.styleName);
        EXPECT_EQ(MarkerOf(style), row.marker);
    }
}

TEST_F(StyleSelection, ANameThatIsNoPlainFileNameIsAStyleThatIsNotThere) {
    // Packs of those names exist outside the folder and below it; none of them may be read.
    PutPack(CommonStyleFolder(), "Default");
    PutPack(NGetDirectoryFromPath(CommonStyleFolder()), "Dark");
    PutPack(NJoinPath(CommonStyleFolder(), NString("sub")), "Dark");
    const BuiltInResources builtIns;
    const std::string absolute = Utf8(NJoinPath(NGetDirectoryFromPath(CommonStyleFolder()), NString("Dark")));
    for (const std::string& name : {std::string("../Dark"), std::string("sub/Dark"), std::string("sub\\Dark"),
                                    std::string(".."), std::string("C:Dark"), absolute}) {
        SCOPED_TRACE(name);
        NTexturedStyle style;
        style.LoadSettings(Settings(name.c_str()));
        EXPECT_EQ(Utf8(style.GetStyleName()), "Default");
        EXPECT_EQ(MarkerOf(style), "file Default");
    }
}

TEST_F(StyleSelection, WithNothingToChooseTheLoadFailsAndLeavesNoPack) {
    const BuiltInResources builtIns({{"logo", std::string("not a style")}});
    NTexturedStyle style;
    EXPECT_EQ(MessageOf([&] { style.LoadSettings(Settings("Dark")); }),
              "No styles are available. Please reinstall the software.");
    EXPECT_FALSE(style.HasResources());
    EXPECT_TRUE(style.GetStyleName().IsEmpty());
}

TEST_F(StyleSelection, TheUserFolderServesWhenItExistsAndAFolderSetServesAlways) {
    NTexturedStyle style;
    EXPECT_EQ(Utf8(style.GetStyleFolder()), Utf8(CommonStyleFolder())) << "not checked for existence";

    PutPack(CommonStyleFolder(), "Default");
    PutPack(UserStyleFolder(), "Mine");
    EXPECT_EQ(Utf8(style.GetStyleFolder()), Utf8(UserStyleFolder()));
    const BuiltInResources builtIns;
    style.LoadSettings(Settings("Default"));
    EXPECT_EQ(MarkerOf(style), "file Mine") << "the all-users folder is not looked at";

    const NString own = NJoinPath(NGetSystemPath(NSystemFolder::UserData), NString("own styles"));
    PutPack(own, "Default");
    style.SetStyleFolder(own);
    EXPECT_EQ(Utf8(style.GetStyleFolder()), Utf8(own));
    style.LoadSettings(Settings(""));
    EXPECT_EQ(MarkerOf(style), "file Default");
    NDeleteDirectoryTree(own, false);
}

TEST_F(StyleSelection, APackThatFailsKeepsThePreviousPackAndNameAndIsNotRemembered) {
    PutPack(CommonStyleFolder(), "Dark");
    WriteFile(NJoinPath(CommonStyleFolder(), NString("Damaged.nrf")), DamagedPackBytes());
    WriteFile(NJoinPath(CommonStyleFolder(), NString("Half.nrf")), PackBytes("half", Definition::Fails));
    const BuiltInResources builtIns;
    NTexturedStyle style;
    style.LoadSettings(Settings("Dark"));

    for (const char* name : {"Damaged", "Half"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(style.LoadSettings(Settings(name)), NException);
        EXPECT_EQ(Utf8(style.GetStyleName()), "Dark");
        EXPECT_EQ(MarkerOf(style), "file Dark");
        NXMLItem stored(NString("StyleConfiguration"));
        style.StoreSettings(stored);
        EXPECT_EQ(Utf8(stored.GetAttributeOr(NString("Style"), NString())), "Dark");
    }
}

TEST_F(StyleSelection, TheSettingsComeWithThePackAndTheNameGoesBack) {
    PutPack(CommonStyleFolder(), "Dark");
    const BuiltInResources builtIns;
    NTexturedStyle style;
    NXMLItem settings = Settings("Dark");
    settings.SetAttribute(NString("maincolor2"), NString("11223344"));
    style.LoadSettings(settings);
    EXPECT_EQ(Utf8(style.GetResources().GetIndex().GetAttributeOr(NString("maincolor2"), NString())),
              "11223344");

    NXMLItem stored(NString("StyleConfiguration"));
    style.StoreSettings(stored);
    EXPECT_EQ(Utf8(stored.GetAttributeOr(NString("Style"), NString())), "Dark");
    EXPECT_EQ(Utf8(stored.GetAttributeOr(NString("maincolor2"), NString())), "11223344");
    EXPECT_NE(stored.FindAttribute(NString("ResizeX")), nullptr);
}

TEST_F(StyleSelection, BuiltInStylesAreReadAlsoWhenStoredCompressed) {
    const BuiltInResources builtIns({{"nstyledark", PackBytes("squeezed")}}, true);
    NTexturedStyle style;
    style.LoadSettings(Settings("Default"));
    EXPECT_EQ(Utf8(style.GetStyleName()), "Default");
    EXPECT_EQ(MarkerOf(style), "squeezed");
}

TEST_F(StyleSelection, ListsTheFolderPacksThenTheBuiltInStylesNoFileShadows) {
    PutPack(CommonStyleFolder(), "Mine");
    PutPack(CommonStyleFolder(), "default");
    WriteFile(NJoinPath(CommonStyleFolder(), NString("notes.txt")), "no style");
    const BuiltInResources builtIns({{"nstyle", PackBytes("light")}, {"nstyledark", PackBytes("dark")}});
    NTexturedStyle style;
    std::vector<std::string> names;
    for (const NString& name : style.ListStyles())
        names.push_back(Utf8(name));
    EXPECT_EQ(names, (std::vector<std::string>{"default", "Mine", "Default (light)"}));
}

/// The default pack of a style initialised without one, with a window manager whose module lies in a
/// folder of the data root.
class DefaultPack : public NGuiFixture {
protected:
    DefaultPack() {
        library_ = NJoinPath(NGetSystemPath(NSystemFolder::UserData), NString("library"));
        Module().SetPath(NJoinPath(library_, NString("Test.dll")));
    }
    ~DefaultPack() override {
        if (NDirectoryExists(library_))
            NDeleteDirectoryTree(library_, false);
    }

    NString library_;
};

TEST_F(DefaultPack, IsTheBuiltInOneElseTheFileBesideTheLibraryElseInTheCurrentFolder) {
    WriteFile(NJoinPath(library_, NString("nstyle.nrf")), PackBytes("beside"));
    const NString current = NJoinPath(library_, NString("current"));
    WriteFile(NJoinPath(current, NString("nstyle.nrf")), PackBytes("current"));
    {
        const BuiltInResources builtIns({{"nstyle", PackBytes("built-in")}});
        NTexturedStyle style;
        style.Initialize(Manager());
        EXPECT_EQ(MarkerOf(style), "built-in");
    }
    const BuiltInResources none;
    {
        NTexturedStyle style;
        style.Initialize(Manager());
        EXPECT_EQ(MarkerOf(style), "beside");
    }
    NDeleteFile(NJoinPath(library_, NString("nstyle.nrf")));
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(Utf8(current)));
    {
        NTexturedStyle style;
        style.Initialize(Manager());
        EXPECT_EQ(MarkerOf(style), "current");
    }
    NDeleteFile(NJoinPath(current, NString("nstyle.nrf")));
    {
        NTexturedStyle style;
        EXPECT_EQ(MessageOf([&] { style.LoadDefaultResources(); }), "No style definition has been found.");
        EXPECT_FALSE(style.HasResources());
    }
    std::filesystem::current_path(before);
}

TEST_F(DefaultPack, AStyleShowingItIsRememberedAsTheLightStyleAndStartsAsItAgain) {
    const BuiltInResources builtIns({{"nstyle", PackBytes("light")}, {"nstyledark", PackBytes("dark")}});
    NTexturedStyle shown;
    shown.Initialize(Manager());
    NXMLItem stored(NString("StyleConfiguration"));
    shown.StoreSettings(stored);
    EXPECT_EQ(Utf8(stored.GetAttributeOr(NString("Style"), NString())), "Default (light)");

    NTexturedStyle next;
    next.LoadSettings(stored);
    EXPECT_EQ(MarkerOf(next), "light");
}

} // namespace
