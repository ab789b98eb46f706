#pragma once

#include "foundation/text/NString.h"

/// The system's folder for the drive root of the fixed documentation include files (see
/// `NGetDocumentationIncludeFolder`).
NString NDefaultDocumentationIncludeFolder();
