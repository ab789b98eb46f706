#pragma once

#include "data/streams/NStdFileStream.h"

#include <memory>

/// Saves a file safely: the data go to a temporary file beside it, and only `Commit` puts the new file in
/// the place of the old one, in one step. A save that fails or is given up at any point (an exception
/// while writing, a full disk, a stream closed or destroyed without `Commit`) leaves the old file whole and
/// removes the temporary one.
///
///     NReplacingFileStream file(path);
///     document.Write(file);
///     file.Commit();
///
/// Messages name the target path. Every saver of whole files (documents, configuration, presets) writes
/// through this stream.
class NReplacingFileStream : public NStdFileStream {
public:
    /// Starts the save. Throws (code 257) "File "{0}" could not be created. Make sure there is no
    /// write-protected file already existing." when the temporary file cannot be made.
    explicit NReplacingFileStream(const NString& path);
    /// Gives the save up unless it was committed.
    ~NReplacingFileStream() override;

    /// Writes out the buffered data, hands the file to the storage device and moves it over the target
    /// (a read-only target is replaced too). Throws "Error writing to file "{0}". Probably disk full."
    /// (code 256) on any failure; the target then keeps its old content. The stream is closed afterwards.
    void Commit();
    /// Gives the save up: the temporary file is deleted and the target stays as it was.
    void Close() override;

private:
    class TemporaryFile;

    std::unique_ptr<TemporaryFile> temporary_;
};
