// The include files and the style sheet around a generated documentation.
#include "gui/help/NDocumentationFiles.h"

#include "data/files/NFileSystem.h"
#include "data/module/NModule.h"
#include "data/streams/NStdFileStream.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NPathText.h"
#include "gui/help/NDocumentationIncludeRoot.h"

#include <cstring>
#include <optional>

namespace {

// This is both the size of the buffer on the stack and the measure by which NAppendFileToStream
// recognises the last block.
constexpr int32_t kCopyBlockSize = 4096;
constexpr char kDriveRoot[] = "C:/";
// The path begins with the drive root, so NResolveDocumentationInclude moves it into the include
// folder.
constexpr char kMidiPage[] = "C:/NDOC_MIDI.txt";
constexpr char kStyleSheetName[] = "styles.css";

// There are three cases: no value means the system's default, a text replaces the folder, and an
// empty text is a value too and switches the include files off. A plain string could not tell the
// first case from the last.
std::optional<NString>& IncludeFolderOverride() {
    static std::optional<NString> folder;
    return folder;
}

void AppendMidiPage(NModule&) {
    // The list outlives a single module, so the page is looked up first. Without that, a second
    // initialisation would copy it into the documentation twice.
    NStringList& list = NDocumentationIncludeFiles();
    if (list.IndexOfText(NString(kMidiPage)) < 0)
        list.Add(NString(kMidiPage));
}

// Being a constant, the hook is ready before any run-time initialisation, so it can be registered
// while the library is still starting.
constexpr NModule::Hook kDocumentationHook{"Documentation", nullptr, &AppendMidiPage, nullptr};

// The looks of the context help page: the subject bold and red, references red and italic, examples
// italic, actions, values, ranges, shortcuts and symbols green, on a calm, readable page.
constexpr char kStyleSheet[] = R"css(/* Generated documentation */
body {
    margin: 0 auto;
    max-width: 60em;
    padding: 1.5em 2em 3em;
    font-family: "Segoe UI", Tahoma, Verdana, Arial, sans-serif;
    font-size: 100%;
    line-height: 1.5;
    color: #202124;
    background: #fdfdfc;
}
h1, h2, h3 {
    font-weight: 600;
    line-height: 1.25;
    color: #16181a;
}
h1 {
    font-size: 1.8em;
    margin: 1.6em 0 0.6em;
    padding-bottom: 0.25em;
    border-bottom: 2px solid #d8dadc;
}
h2 {
    font-size: 1.4em;
    margin: 1.4em 0 0.5em;
    padding-bottom: 0.2em;
    border-bottom: 1px solid #e4e6e8;
}
h3 {
    font-size: 1.1em;
    margin: 1.2em 0 0.3em;
}
h3 img {
    vertical-align: middle;
    margin-right: 0.5em;
}
img {
    max-width: 100%;
    border: 0;
}
img[align="center"] {
    display: block;
    margin: 0.75em auto;
    box-shadow: 0 1px 4px rgba(0, 0, 0, 0.25);
}
p {
    margin: 0.4em 0 0.9em;
}
ul {
    margin: 0.4em 0 1em;
    padding-left: 1.5em;
}
li {
    margin: 0.2em 0;
}
.name {
    font-weight: bold;
    color: #c62828;
}
.reference {
    font-style: italic;
    color: #c62828;
}
.example {
    font-style: italic;
}
.control, .value, .range, .shortcut, .shortcutnop, .symbol {
    color: #2e7d32;
}
.shortcut {
    display: block;
    margin-top: 0.4em;
}
.cred {
    color: #c62828;
}
.cgreen {
    color: #2e7d32;
}
.cblue {
    color: #1565c0;
}
.controltypeinfo {
    margin: 0.5em 0;
    padding: 0.6em 0.9em;
    background: #f1f3f4;
    border-left: 3px solid #2e7d32;
}
)css";

// The length is tested first and just three characters are compared, so "c:/x" matches, while "C:"
// and a path written with a backslash do not.
bool StartsWithDriveRoot(const NString& path) {
    return path.GetLength() >= 3 && path.Mid(0, 3).FindNoCase(NString(kDriveRoot)) == 0;
}

} // namespace

NStringList& NDocumentationIncludeFiles() {
    // The list is created at first use, so a hook that runs early finds it ready whatever the
    // order in which source files are initialised.
    static NStringList files;
    return files;
}

void NAddDocumentationModuleHook() noexcept {
    NModule::AddHook(kDocumentationHook);
}

NString NGetDocumentationIncludeFolder() {
    const std::optional<NString>& folder = IncludeFolderOverride();
    return folder ? *folder : NDefaultDocumentationIncludeFolder();
}

void NSetDocumentationIncludeFolder(const NString& folder) {
    IncludeFolderOverride() = folder;
}

void NResetDocumentationIncludeFolder() {
    IncludeFolderOverride().reset();
}

NString NResolveDocumentationInclude(const NString& path) {
    const NString folder = NGetDocumentationIncludeFolder();
    // An empty folder turns off every include, even a path outside the drive root that would not
    // need the folder.
    if (folder.IsEmpty() || path.IsEmpty())
        return NString();
    if (!StartsWithDriveRoot(path))
        return path;
    // The three characters of the root are dropped and the rest is joined on: with the folder
    // "D:/data", "C:/NDOC_MIDI.txt" is read from "D:/data/NDOC_MIDI.txt".
    return NJoinPath(folder, path.Mid(3, path.GetLength() - 3));
}

void NAppendFileToStream(const NString& path, NStream& stream) {
    // An empty result of NResolveDocumentationInclude ends here, so it can be passed on without a
    // check.
    if (path.IsEmpty() || !NPathExists(path) || NDirectoryExists(path))
        return;
    NStdFileStream file(path, NStdFileStream::kRead);
    char buffer[kCopyBlockSize];
    for (;;) {
        const int32_t read = file.Read(buffer, kCopyBlockSize);
        if (read > 0)
            stream.Write(buffer, read);
        // A block that is not full ends the copy. A file of 10000 bytes is read as 4096, 4096 and
        // 1808; one of exactly 4096 needs a second read, which brings nothing and writes nothing.
        if (read < kCopyBlockSize)
            break;
    }
}

const char* NDocumentationStyleSheet() noexcept {
    return kStyleSheet;
}

void NWriteDocumentationStyleSheet(const NString& folder) {
    const NString path = NJoinPath(folder, NString(kStyleSheetName));
    // A sheet that is already there is kept, so changes made to it by hand survive the next run.
    if (NPathExists(path))
        return;
    NStdFileStream file(path, NStdFileStream::kCreateForWriting);
    // The length leaves out the terminating zero, which does not belong in a text file.
    file.Write(kStyleSheet, static_cast<int32_t>(std::strlen(kStyleSheet)));
    file.Close();
}
