// The windowless platform has no shell icons: a file or folder without a picture of its own shows none.
#include "gui/files/NFileIcons.h"

void NLoadFileIcon(const NString&, NBitmap*, int32_t) {}
