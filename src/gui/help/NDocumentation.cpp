// The HTML documentation of a window: fixed lines, the module's texts and include files around the blocks
// of its controls and the control specification.
#include "gui/help/NDocumentation.h"

#include "data/files/NFileSystem.h"
#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "data/streams/NStdFileStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NPathText.h"
#include "graphics/NBitmap.h"
#include "gui/controls/NControl.h"
#include "gui/help/NDocumentationBlocks.h"
#include "gui/help/NDocumentationFiles.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"

namespace {

constexpr char kDocumentationsFolder[] = "Documentations";
constexpr char kImagesFolder[] = "images";
constexpr int32_t kNumberedIncludes = 9;
constexpr int32_t kEmptyLinesBeforeSpecification = 4;

constexpr char kSpecificationIntro[] =
    "<p>Here we will discuss the general properties of all application controls. As a most important rule "
    "you should note, that you can always use any question mark button or F1 key with mouse cursor at a "
    "specified control to get detailed information about what it does and how to use it. If the F1 key does "
    "not work, it is possible that some other application is using it, so please try holding Ctrl, Alt, "
    "Shift or any combination.</p>";

NModule* DocumentationModule() {
    NWindows* windows = NGetWindowManager();
    if (windows != nullptr && windows->GetModule() != nullptr)
        return windows->GetModule();
    return NGetModule();
}

NString WithSlashes(const NString& path) {
    NString result = path;
    result.ReplaceCharacter(u'\\', u"/");
    return result;
}

/// Whether a path holds a "." or ".." step, which may lead anywhere whatever the text before it says.
bool HoldsDotStep(const NString& path) {
    NStringList steps;
    path.Split(u'/', steps);
    for (const NString& step : steps)
        if (step == NString(".") || step == NString(".."))
            return true;
    return false;
}

/// Whether `folder` is `root` or lies below it, compared without regard to case; never below an empty
/// root, and never for a folder whose path takes a "." or ".." step.
bool IsAtOrBelow(const NString& folder, const NString& root) {
    NString base = WithSlashes(root);
    while (base.GetLength() > 1 && base[base.GetLength() - 1] == u'/')
        base.Remove(base.GetLength() - 1, 1);
    const NString path = WithSlashes(folder);
    if (base.IsEmpty() || path.GetLength() < base.GetLength() || HoldsDotStep(path))
        return false;
    if (NCompareNoCase(path.Mid(0, base.GetLength()), base) != 0)
        return false;
    return path.GetLength() == base.GetLength() || path[base.GetLength()] == u'/' ||
           base[base.GetLength() - 1] == u'/';
}

/// The pictures of an earlier run are removed only where the program keeps its own documentation; in a
/// folder the user chose, whatever lies in "images" stays, and new pictures take free names.
void PrepareImagesFolder(const NString& imagesFolder, const NString& outputFolder) {
    if (IsAtOrBelow(outputFolder, NGetDocumentationsFolder())) {
        try {
            if (NPathExists(imagesFolder))
                NDeleteDirectoryTree(imagesFolder, false);
        } catch (const NException&) {
        }
    }
    try {
        NCreatePath(imagesFolder);
    } catch (const NException&) {
    }
}

void WriteDocumentationText(NStream& stream, const NModule* module, const char* name) {
    stream.WriteLine(module != nullptr ? module->LoadDocumentation(NString(name)) : NString());
}

void AppendInclude(NStream& stream, const NString& path) {
    NAppendFileToStream(NResolveDocumentationInclude(path), stream);
}

void WriteHead(NStream& stream, const NModule* module) {
    stream.WriteLine("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    stream.WriteLine(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><html xmlns=\"http://www.w3.org/1999/xhtml\">");
    stream.WriteLine("<head>");
    // Browsers read a local .htm file as HTML, which ignores the XML declaration: without this line they
    // guess the encoding and garble every letter beyond ASCII.
    stream.WriteLine("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />");
    stream.WriteLine("<title>" + NEscapeHTMLText(module != nullptr ? module->GetName() : NString()) +
                     "</title>");
    WriteDocumentationText(stream, module, "DTAGS");
    stream.WriteLine("<link rel=\"stylesheet\" href=\"styles.css\" type=\"text/css\" />");
    stream.WriteLine("</head>");
    stream.WriteLine("<body>");
}

void WriteControlSpecification(NStream& stream, const NStringPairTable& controlTypes) {
    for (int32_t i = 0; i < kEmptyLinesBeforeSpecification; ++i)
        stream.WriteLine(NString());
    stream.WriteLine("<br /><h1>Control specification</h1><br />");
    stream.WriteLine(NString());
    stream.WriteLine(NTranslate(NString(kSpecificationIntro)));
    for (int32_t bucket = 0; bucket < NStringPairTable::kBuckets; ++bucket) {
        for (const auto& pair : controlTypes.GetBucket(bucket)) {
            stream.WriteLine(pair.value);
            stream.WriteLine(NString());
            stream.WriteLine(NString());
        }
    }
}

} // namespace

NString NGetDocumentationsFolder() {
    const NModule* module = DocumentationModule();
    if (module == nullptr)
        return NString();
    const NString ownData = module->GetOwnDataPath();
    if (ownData.IsEmpty())
        return NString();
    return NJoinPath(NGetDirectoryFromPath(ownData), NString(kDocumentationsFolder));
}

void NGenerateDocumentation(NControl& control, const NString& filePath) {
    NStdFileStream file(filePath, NStdFileStream::kCreateForWriting);
    const NString outputFolder = NGetDirectoryFromPath(filePath);
    NWriteDocumentationStyleSheet(outputFolder);
    const NString imagesFolder = NJoinPath(outputFolder, NString(kImagesFolder));
    PrepareImagesFolder(imagesFolder, outputFolder);

    NBitmap windowImage;
    if (NWindows* windows = NGetWindowManager())
        windows->GetWindowSystem().CaptureWindowImage(*control.GetWindow(), windowImage);

    const NModule* module = DocumentationModule();
    WriteHead(file, module);
    AppendInclude(file, "C:/NDOC_INTRO.txt");
    WriteDocumentationText(file, module, "DBEGIN");
    if (control.GetState().documentedByModuleName)
        WriteDocumentationText(file, module, "DBEGINMAIN");

    NStringPairTable controlTypes;
    NWriteDocumentation(control, file, windowImage, imagesFolder, controlTypes);

    const NStringList includes = NDocumentationIncludeFiles();
    for (const NString& path : includes)
        AppendInclude(file, path);
    for (int32_t number = 1; number <= kNumberedIncludes; ++number)
        AppendInclude(file, NString::Format("C:/NDOC_%d.txt", static_cast<int>(number)));
    if (control.GetWindow()->GetOwner() == nullptr)
        WriteControlSpecification(file, controlTypes);
    WriteDocumentationText(file, module, "DEND");
    AppendInclude(file, "C:/NDOC_OUTRO.txt");
    file.WriteLine("</body>");
    file.Close();
}
