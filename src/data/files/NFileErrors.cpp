#include "data/files/NFileErrors.h"

#include "data/files/NSystemPath.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"

void NThrowFileError(const char* message, const NString& path, const nt::platform::Status& status,
                     const NString& other) {
    NString text = NFormatter(NTranslate(message)).Arg(path).Arg(other).GetText();
    if (!status.Ok()) {
        NString description;
        if (auto systemText = status.Text())
            description = NFromSystemPath(*systemText);
        description.Trim();
        if (!description.IsEmpty())
            text = text + " " + description;
    }
    throw NException(text);
}
