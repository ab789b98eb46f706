#include "gui/widgets/NEdit.h"

// The on-screen keyboard replaces this with the window it opens for the edit; until it exists the "Key"
// button opens nothing.
void NOpenEditKeyboard(NEdit& /*edit*/) {}
