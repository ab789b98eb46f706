#pragma once

#include "data/files/NFileSystem.h"
#include "data/files/NListDirectory.h"
#include "data/streams/NStdFileStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NPathText.h"
#include "gui/controls/NControl.h"
#include "gui/help/NDocumentation.h"
#include "gui/help/NDocumentationFiles.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// A control of a fixed size with a help text.
class NDocumentedBox : public NControl {
public:
    NDocumentedBox(NControl* parent, NString id, const NString& help, NSize size = {40, 30})
        : NControl(parent, std::move(id)), size_(size) {
        SetHelpText(help);
        SetLayoutRatio(0, 0);
    }
    void GetMinimalContentSize(int32_t& width, int32_t& height) override {
        width = size_.width;
        height = size_.height;
    }

private:
    NSize size_;
};

/// A control of a kind that explains its use, as the widgets do.
class NDocumentedKnob : public NDocumentedBox {
public:
    using NDocumentedBox::NDocumentedBox;
    void GetHelpText(NXMLItem& item) override {
        NControl::GetHelpText(item);
        item.SetAttribute("controlname", "Knob");
        item.SetAttribute("control", "<name>Knob</name> turns a value.");
        item.AddSubItem("controlitem", "<control>Drag up</control> raises the value.");
        item.AddSubItem("controlitem", "<control>Right mouse button</control> selects default value.");
    }
};

/// The whole file as bytes.
std::string ReadWholeFile(const NString& path);
/// The UTF-8 bytes of a text.
std::string Utf8(const NString& text);
/// Writes `bytes` into a new file.
void WriteWholeFile(const NString& path, const std::string& bytes);
/// The names in a folder, sorted.
std::vector<std::string> FilesIn(const NString& folder);

/// The tags of an HTML text that do not pair up, as readable lines; empty when every element is closed in
/// order. Empty elements (img, br, link, meta, hr) need no closing tag, declarations and the XML
/// declaration are skipped, and an `html` element left open at the end is accepted, as the generator
/// writes none.
std::vector<std::string> UnbalancedTags(const std::string& html);

/// The fixture: a window manager on the windowless desktop, a module with a name, and two output folders
/// below the private data root, one inside the program's "Documentations" folder and one elsewhere.
class DocumentationTest : public NGuiFixture {
protected:
    DocumentationTest();
    ~DocumentationTest() override;

    /// A window with a caption of `size`, shown and painted.
    NWindow& MakeDocumentedWindow(NSize size = {300, 200}, const char* id = "EditorWindow");
    /// Generates the documentation of `control` into `folder`/`name` and reads the HTML back.
    std::string Generate(NControl& control, const NString& folder, const char* name = "doc.htm");

    NString ownFolder_;
    NString chosenFolder_;
    NString includeFolder_;
};
