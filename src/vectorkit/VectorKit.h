#pragma once

// The vector kit: stateless functions over float arrays (and a few other element types), each in six
// processor variants of which the one that `vkInit` chose runs. What the kit's own units build on (traits
// rows, vector types, checked variants, kernel slots) is in dispatch/; docs/vectorkit.md tells how.

#include "vectorkit/dispatch/vkCacheSize.h"
#include "vectorkit/dispatch/vkCpu.h"
#include "vectorkit/dispatch/vkCpuid.h"
#include "vectorkit/dispatch/vkFpEnvironment.h"
#include "vectorkit/dispatch/vkIndex.h"
#include "vectorkit/dispatch/vkMemory.h"
#include "vectorkit/dispatch/vkObjects.h"
#include "vectorkit/dispatch/vkOperations.h"
#include "vectorkit/dispatch/vkStatus.h"
#include "vectorkit/vmath/vkMath.h"
