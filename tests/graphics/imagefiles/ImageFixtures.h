#pragma once

#include <cstddef>

/// A file of tests/graphics/imagefiles/fixtures, compiled into the test program.
struct ImageFixture {
    const char* name;
    const unsigned char* data;
    size_t size;
};

extern const ImageFixture kImageFixtures[];
extern const int kImageFixturesCount;
