#pragma once

#include <cstddef>

/// A file of tests/audiofiles/fixtures, compiled into the test program.
struct AudioFixture {
    const char* name;
    const unsigned char* data;
    size_t size;
};

extern const AudioFixture kAudioFixtures[];
extern const int kAudioFixtureCount;
