/*
 * Emits the SSSE3 phase row, checked entry and split kernel together.
 */
#include "vectorkit/convert/vkPhase.h"

template struct VkPhaseVariants<vk::ssse3::Traits>;
