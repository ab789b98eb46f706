/*
 * Gives the documentation tests their file access, an HTML tag checker and a fixture that sets up
 * and removes the folders they write to. A test generates a page through the fixture, which reads
 * the file back as raw bytes, so comparisons see exactly what was written. The include folder and
 * the list of include files are global to the program, so the destructor must reset both or one
 * test's settings would reach the next.
 */
#include "DocumentationTestSupport.h"

#include "data/module/NModule.h"

#include <algorithm>
#include <cctype>

std::string ReadWholeFile(const NString& path) {
    NStdFileStream file(path, NStdFileStream::kRead);
    std::string bytes;
    char buffer[4096];
    for (;;) {
        // A read that fills less than the buffer ends the loop. A file of 5000 bytes takes two
        // reads, 4096 and 904; one of exactly 4096 needs a second read that returns nothing.
        const int32_t read = file.Read(buffer, sizeof buffer);
        if (read > 0)
            bytes.append(buffer, static_cast<size_t>(read));
        if (read < static_cast<int32_t>(sizeof buffer))
            break;
    }
    return bytes;
}

std::string Utf8(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

void WriteWholeFile(const NString& path, const std::string& bytes) {
    NStdFileStream file(path, NStdFileStream::kCreateForWriting);
    file.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Close();
}

std::vector<std::string> FilesIn(const NString& folder) {
    NStringList names;
    NListDirectoryRequest request;
    request.path = folder;
    request.list = &names;
    // A folder that does not exist gives an empty list, so a test can compare it like an empty
    // one.
    if (NDirectoryExists(folder))
        NListDirectory(request);
    std::vector<std::string> result;
    for (const NString& name : names) {
        const std::string text = Utf8(name);
        // Without a slash the search returns npos, and npos + 1 wraps to 0, which keeps the whole
        // name.
        result.push_back(text.substr(text.find_last_of('/') + 1));
    }
    // The order of a directory listing is not fixed, so sorting lets tests compare with a written
    // list.
    std::sort(result.begin(), result.end());
    return result;
}

// Keeps a stack of open element names: an opening tag pushes its name and a closing tag must match
// the top.
std::vector<std::string> UnbalancedTags(const std::string& html) {
    static const std::vector<std::string> kEmptyElements{"img", "br", "link", "meta", "hr"};
    std::vector<std::string> problems;
    std::vector<std::string> open;
    size_t at = 0;
    while ((at = html.find('<', at)) != std::string::npos) {
        const size_t end = html.find('>', at);
        if (end == std::string::npos) {
            problems.push_back("unterminated tag at " + std::to_string(at));
            break;
        }
        const std::string tag = html.substr(at + 1, end - at - 1);
        at = end + 1;
        if (tag.empty() || tag[0] == '!' || tag[0] == '?')
            continue;
        const bool closing = tag[0] == '/';
        const bool selfClosing = tag.back() == '/';
        // The name ends at the first character that is no letter or digit, so "br /" gives "br"
        // and "/h2" gives "h2".
        size_t nameEnd = closing ? 1 : 0;
        while (nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd])))
            ++nameEnd;
        std::string name = tag.substr(closing ? 1 : 0, nameEnd - (closing ? 1 : 0));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (name.empty()) {
            problems.push_back("tag without name: <" + tag + ">");
            continue;
        }
        const bool empty =
            std::find(kEmptyElements.begin(), kEmptyElements.end(), name) != kEmptyElements.end();
        if (closing) {
            // A closing tag that does not match leaves the stack as it is, so the element it
            // failed to close is still reported later.
            if (empty || open.empty() || open.back() != name) {
                problems.push_back("</" + name + "> closes " +
                                   (open.empty() ? std::string("nothing") : open.back()));
                continue;
            }
            open.pop_back();
        } else if (!selfClosing && !empty) {
            open.push_back(name);
        }
    }
    // A stack holding just html passes. Otherwise the other names left are reported, and html
    // itself is not.
    if (open.size() != 1 || open[0] != "html")
        for (const std::string& name : open)
            if (name != "html")
                problems.push_back("<" + name + "> left open");
    return problems;
}

DocumentationTest::DocumentationTest() {
    Module().SetName("NTessella Test");
    // The chosen and include folders lie beside the module's own data folder, in its parent.
    const NString root = NGetDirectoryFromPath(Module().GetOwnDataPath());
    ownFolder_ = NJoinPath(NGetDocumentationsFolder(), "EditorWindow");
    chosenFolder_ = NJoinPath(root, "Chosen folder");
    includeFolder_ = NJoinPath(root, "Includes");
    NCreatePath(ownFolder_);
    NCreatePath(chosenFolder_);
    NCreatePath(includeFolder_);
    NSetDocumentationIncludeFolder(includeFolder_);
}

DocumentationTest::~DocumentationTest() {
    NResetDocumentationIncludeFolder();
    NDocumentationIncludeFiles().Clear();
    // A test may have removed one of these folders itself, hence the check.
    for (const NString& folder : {NGetDocumentationsFolder(), chosenFolder_, includeFolder_})
        if (NPathExists(folder))
            NDeleteDirectoryTree(folder, false);
}

NWindow& DocumentationTest::MakeDocumentedWindow(NSize size, const char* id) {
    NWindow& window = MakeWindow(size, {10, 10}, id);
    return window;
}

std::string DocumentationTest::Generate(NControl& control, const NString& folder, const char* name) {
    const NString path = NJoinPath(folder, name);
    NGenerateDocumentation(control, path);
    return ReadWholeFile(path);
}
