/*
 * Instantiates the FFT variants for SSE2 from the headers included here.
 */
#include "vectorkit/fft/vkFft.h"
#include "vectorkit/fft/vkFftLarge.h"
#include "vectorkit/fft/vkFftRealSplit.h"
#include "vectorkit/fft/vkFftSmall.h"

template struct VkFftVariants<vk::sse2::Traits>;
