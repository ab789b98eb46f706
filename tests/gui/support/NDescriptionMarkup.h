#pragma once

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "support/NTestText.h"

#include <cstdint>
#include <string>

/// The root element of a GUI description written as markup, as a description file holds it:
///
///     control.LoadFromXml(NParseDescription(R"(<listbox selected="2"><item text="a"/></listbox>)"));
inline NXMLItem NParseDescription(const std::string& markup) {
    NMemoryStream stream;
    stream.Write(markup.data(), static_cast<int32_t>(markup.size()));
    stream.Seek(0, NSeekOrigin::Start);
    NXMLItem root;
    root.LoadFromStream(stream);
    return root;
}

/// The message of the `NException` that `load` throws; empty when it throws none.
template <class Load> std::string NDescriptionFailure(Load&& load) {
    try {
        load();
    } catch (const NException& failure) {
        return Utf8(failure.Message());
    }
    return std::string();
}
