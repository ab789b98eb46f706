/*
 * Gives window screenshots a fixed folder on Windows.
 */
#include "gui/styles/NWindowScreenshot.h"

NString NGetScreenshotFolder() {
    return u"C:/";
}
