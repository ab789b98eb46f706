#include "foundation/NObject.h"

// Defined here so that the virtual table has one home.
NObject::~NObject() = default;
