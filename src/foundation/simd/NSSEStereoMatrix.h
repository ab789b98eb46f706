#pragma once

// Two-channel matrix mixes: outL = inL·a + inR·b, outR = inL·c + inR·d. No pointer needs any alignment;
// the outputs may be the inputs.

void NSSEStereoMatrix(float* outL, float* outR, const float* inL, const float* inR, int n, float a, float b,
                      float c, float d);
/// The inputs are first multiplied by gain[i].
void NSSEStereoMatrixGain(float* outL, float* outR, const float* inL, const float* inR, const float* gain,
                          int n, float a, float b, float c, float d);
/// outL += inL·a + inR·b; outR += inL·c + inR·d.
void NSSEStereoMatrixAccumulate(float* outL, float* outR, const float* inL, const float* inR, int n, float a,
                                float b, float c, float d);
/// Both: gain first, then accumulate.
void NSSEStereoMatrixGainAccumulate(float* outL, float* outR, const float* inL, const float* inR,
                                    const float* gain, int n, float a, float b, float c, float d);
