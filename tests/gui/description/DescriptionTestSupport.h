#pragma once

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

/// The root element of an XML text; fails the test when the text does not parse.
inline std::unique_ptr<NXMLItem> ParseDescription(const char* xml) {
    NMemoryStream stream;
    stream.Write(xml, static_cast<int32_t>(std::strlen(xml)));
    stream.Seek(0, NSeekOrigin::Start);
    auto root = std::make_unique<NXMLItem>();
    EXPECT_TRUE(root->LoadFromStream(stream)) << xml;
    return root;
}
