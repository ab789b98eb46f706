/*
 * Checks the slot that member initialisation has already made, and throws when it is not valid.
 */
#include "foundation/threads/NThreadLocalSlot.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"

NThreadLocalSlot::NThreadLocalSlot() {
    if (!slot_.IsValid())
        throw NException(NTranslate("Could not create thread local storage."));
}
