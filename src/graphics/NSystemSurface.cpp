/*
 * Defines the virtual destructor out of line; deletion through an `NSystemSurface` pointer reaches
 * the derived surface.
 */
#include "graphics/NSystemSurface.h"

NSystemSurface::~NSystemSurface() = default;
