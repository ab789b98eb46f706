// Loading audio files by type: the extension picks the reader, and a name with any other extension tries
// every reader in turn.

#include "audiofiles/NAudioSample.h"
#include "data/files/NPathNames.h"
#include "data/streams/NStdFileStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"

namespace {

using Loader = void (NAudioSample::*)(const NString& path);

/// The readers tried, in this order, for an extension that names none.
constexpr Loader kTrialOrder[] = {&NAudioSample::LoadWAVFile, &NAudioSample::LoadAIFFFile,
                                  &NAudioSample::LoadNAFFile, &NAudioSample::LoadFLACFile,
                                  &NAudioSample::LoadMPEGFile};

// Ties a file extension, compared without regard to case, to the member function that loads such
// files.
struct Format {
    const char* extension;
    /// Compared on its first characters only: "aif" also stands for "aiff" and "aifc".
    bool prefix;
    Loader load;
};

constexpr Format kFormats[] = {
    {"mp3", false, &NAudioSample::LoadMPEGFile}, {"flac", false, &NAudioSample::LoadFLACFile},
    {"wav", false, &NAudioSample::LoadWAVFile},  {"aif", true, &NAudioSample::LoadAIFFFile},
    {"naf", false, &NAudioSample::LoadNAFFile},
};

Loader LoaderForExtension(const NString& extension) {
    for (const Format& format : kFormats) {
        const NString name(format.extension);
        // With `prefix` set, only the length of the table's name is compared, so "AIFF" matches
        // "aif" on three characters. Otherwise the whole extension must match: "wave" does not
        // find "wav".
        const bool same = format.prefix ? NCompareNoCase(extension, 0, name, 0, name.GetLength()) == 0
                                        : NCompareNoCase(extension, name) == 0;
        if (same)
            return format.load;
    }
    // Null tells `LoadFile` to try the readers in turn.
    return nullptr;
}

[[noreturn]] void ThrowUnknownFormat(const NString& path) {
    throw NException(NFormatter(NTranslate("Unknown audio format {0}.")).Arg(path).GetText());
}

} // namespace

void NAudioSample::LoadFile(const NString& path) {
    // A known extension settles the reader: if that one throws, its exception goes to the caller
    // and no other reader is tried.
    if (const Loader load = LoaderForExtension(NGetFileExtension(path))) {
        (this->*load)(path);
    } else {
        bool loaded = false;
        // Each loader opens the file anew, so every attempt starts at the first byte, whatever the
        // one before consumed. Only `NException` moves on to the next reader; other exceptions,
        // such as `std::bad_alloc`, leave the loop and reach the caller.
        for (const Loader load : kTrialOrder) {
            try {
                (this->*load)(path);
                loaded = true;
                break;
            } catch (const NException&) {
            }
        }
        if (!loaded)
            ThrowUnknownFormat(path);
    }
    // Applies to both paths above, so a reader that succeeds without yielding samples still fails
    // here. The loaders below do not make this check when called directly.
    if (length_ < 1)
        throw NException("Empty audio file.");
}

// This and the following loaders differ only in the reader they call. The stream is local, so it
// is destroyed on return and also when the reader throws.
void NAudioSample::LoadWAVFile(const NString& path) {
    NStdFileStream stream(path, NStdFileStream::kRead);
    ReadWAV(stream);
}

void NAudioSample::LoadAIFFFile(const NString& path) {
    NStdFileStream stream(path, NStdFileStream::kRead);
    ReadAIFF(stream);
}

void NAudioSample::LoadNAFFile(const NString& path) {
    NStdFileStream stream(path, NStdFileStream::kRead);
    ReadNAF(stream);
}

void NAudioSample::LoadFLACFile(const NString& path) {
    NStdFileStream stream(path, NStdFileStream::kRead);
    ReadFLAC(stream);
}

void NAudioSample::LoadMPEGFile(const NString& path) {
    NStdFileStream stream(path, NStdFileStream::kRead);
    ReadMPEG(stream);
}
