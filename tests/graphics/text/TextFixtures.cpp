/*
 * Builds a small bitmap font as BDF text and offers it to the tests either loaded from memory or
 * as files in the system's fonts folder. Both ways go through CellFontText, so glyph shapes and
 * metrics agree however the font arrives. The files are written by a gtest environment registered
 * during static initialisation, because they must exist before a test makes the library scan the
 * folder.
 */
#include "TextFixtures.h"

#include "data/files/NFileSystem.h"
#include "data/files/NSystemFolders.h"
#include "data/streams/NStdFileStream.h"
#include "foundation/text/NPathText.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace TextFixtures {

std::string CellFontText(const std::string& family, const std::string& properties) {
    std::string properties_block;
    // Starts at 2 for FONT_ASCENT and FONT_DESCENT, which are written below in any case.
    // STARTPROPERTIES must state the number of lines in the block: a family, a weight and a set
    // width make 5.
    int count = 2;
    if (!family.empty()) {
        properties_block += "FAMILY_NAME \"" + family + "\"\n";
        ++count;
    }
    // A final line feed adds no property, since the loop ends once start reaches the size; an
    // empty line in the middle would be written and counted.
    for (size_t start = 0; start < properties.size();) {
        size_t end = properties.find('\n', start);
        if (end == std::string::npos)
            end = properties.size();
        properties_block += properties.substr(start, end - start) + "\n";
        ++count;
        start = end + 1;
    }
    std::string text = "STARTFONT 2.1\nFONT -fixture-cell-medium-r-normal--8-80-72-72-c-60-iso10646-1\n"
                       "SIZE 8 72 72\nFONTBOUNDINGBOX 6 8 0 -1\n";
    text += "STARTPROPERTIES " + std::to_string(count) + "\n" + properties_block +
            "FONT_ASCENT 7\nFONT_DESCENT 1\nENDPROPERTIES\n";
    // Codes 32 to 126 inclusive, so this number must change with the loop bounds.
    text += "CHARS 95\n";
    char line[64];
    for (int code = 32; code <= 126; ++code) {
        std::snprintf(line, sizeof line, "STARTCHAR c%d\nENCODING %d\n", code, code);
        text += line;
        text += "SWIDTH 750 0\nDWIDTH 6 0\n";
        if (code == ' ') {
            text += "BBX 0 0 0 0\nBITMAP\nENDCHAR\n";
            continue;
        }
        text += "BBX 5 7 0 0\nBITMAP\n";
        for (uint8_t row : kLetterA) {
            // 0xF8 has its five highest bits set, which fills the full glyph width.
            std::snprintf(line, sizeof line, "%02X\n", code == 'A' ? row : 0xF8);
            text += line;
        }
        text += "ENDCHAR\n";
    }
    return text + "ENDFONT\n";
}

void WriteFile(const NString& path, const std::string& bytes) {
    NStdFileStream file(path, NStdFileStream::kCreateForWriting);
    file.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Close();
}

NString FontsFolder() {
    return NGetSystemPath(NSystemFolder::Fonts);
}

NString NonAsciiFontPath() {
    return NJoinPath(FontsFolder(), NString(u"Schrift \u00e4\u20ac \u4e2d/Zelle \u00fc.bdf"));
}

void LoadCellFont(NFont& font) {
    std::string text = CellFontText("Cell Memory");
    font.LoadFromMemory(text.data(), static_cast<int32_t>(text.size()));
    font.SetSize(kCellLineHeight, 0);
}

void LoadEmbeddedFont(NFont& font, int32_t pixels, bool bold, bool italic) {
    font.OpenSystemFont(kNEmbeddedFontFamily, bold, italic, true);
    font.SetSize(-pixels, -pixels);
}

namespace {

/// Puts the fonts-folder fixtures in place before the first test can trigger the scan: a cell font in a
/// folder and file of non-ASCII names, one without a family name, one with a style that its name keeps,
/// and a text file dressed as a font.
class FontsFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        NString folder = FontsFolder();
        // Must stay the same folder name as in NonAsciiFontPath, whose file is written into it.
        NString subfolder = NJoinPath(folder, NString(u"Schrift \u00e4\u20ac \u4e2d"));
        NCreatePath(subfolder);
        WriteFile(NonAsciiFontPath(), CellFontText("Cell Test"));
        WriteFile(NJoinPath(folder, "Nameless Cell.bdf"), CellFontText(""));
        WriteFile(NJoinPath(folder, "cell-condensed.bdf"),
                  CellFontText("Cell Test", "WEIGHT_NAME \"Bold\"\nSETWIDTH_NAME \"Condensed\""));
        WriteFile(NJoinPath(folder, "notes.ttf"), "These are no glyphs.\n");
    }
};

// gtest owns the environment from here on; the variable exists so that the call runs before main.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new FontsFolderEnvironment);

} // namespace

} // namespace TextFixtures
