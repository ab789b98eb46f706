/*
 * Shared helpers that move test data between std::string and the library's own files, documents
 * and strings. The functions are inline because several test files include this header.
 */
#pragma once

#include "data/streams/NMemoryStream.h"
#include "data/streams/NStdFileStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/text/NString.h"

#include <cstring>
#include <string>

// Files and documents for the preset tests.

inline void WriteTextFile(const NString& path, const std::string& text) {
    NStdFileStream file(path, NStdFileStream::kCreateForWriting);
    file.Write(text.data(), static_cast<int32_t>(text.size()));
    file.Close();
}

inline std::string ReadTextFile(const NString& path) {
    NStdFileStream file(path, NStdFileStream::kRead);
    std::string text;
    char block[4096];
    // Read may return less than a full block; the loop ends at 0 or at a negative result.
    for (int32_t got; (got = file.Read(block, sizeof block)) > 0;)
        text.append(block, static_cast<size_t>(got));
    return text;
}

/// A document parsed from markup.
inline NXMLItem ParseXML(const std::string& markup) {
    NMemoryStream stream;
    stream.Write(markup.data(), static_cast<int32_t>(markup.size()));
    // Writing leaves the position at the end, so parsing has to start over from 0.
    stream.Seek(0, NSeekOrigin::Start);
    NXMLItem item;
    item.LoadFromStream(stream);
    return item;
}

inline std::string Narrow(const NString& text) {
    // The length is taken from Size(), so the result does not depend on a terminating zero.
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}
