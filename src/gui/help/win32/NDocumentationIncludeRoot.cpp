/*
 * Gives the fixed root of drive C, with a forward slash.
 */
#include "gui/help/NDocumentationIncludeRoot.h"

NString NDefaultDocumentationIncludeFolder() {
    return u"C:/";
}
