#pragma once

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

/// The root element of an XML text; fails the test when the text does not parse.
inline std::unique_ptr<NXMLItem> ParseDescription(const char* xml) {
    NMemoryStream stream;
    stream.Write(xml, static_cast<int32_t>(std::strlen(xml)));
    stream.Seek(0, NSeekOrigin::Start);
    auto root = std::make_unique<NXMLItem>();
    EXPECT_TRUE(root->LoadFromStream(stream)) << xml;
    return root;
}

/// The element names of the layouts and controls, and the value-type names, in the registry's order.
inline constexpr char kLayoutAndControlNames[] =
    "grid top left right bottom corner vertical horizontal overlay occupyborder "
    "control panel container static multilinestatic button repeaterbutton checkbox comboedit edit "
    "multilineedit tabset listbox treecontrol menubar progressbar scrollbar tracker rotator knob zoomer "
    "splitter switcher directorytree coloreditor colorselectbutton filelistbox fileselector grapheditor "
    "signalgeneratoreditor vector2deditor";
inline constexpr char kValueTypeNames[] =
    "int int32 int64 int16 float double stepdouble percents signalgeneratorshape frequency frequencylog "
    "frequencylinear volume panorama pitch timems stdicon stdbitmap stdcursor stdfont stdcolor "
    "horizontalobjectlayout verticalobjectlayout language country threadpriority controltype captiontype "
    "modalvalue checkboxstate";

inline std::vector<std::string> Words(const char* text) {
    std::istringstream stream(text);
    return {std::istream_iterator<std::string>(stream), std::istream_iterator<std::string>()};
}
