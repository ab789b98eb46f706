/*
 * Gives the default call name its single storage.
 */
#include "vectorkit/vmath/vkMathFrame.h"

// Const alone would be internal; the header's extern keeps linkage external.
constinit const char vkMathEmptyName[4] = {};
