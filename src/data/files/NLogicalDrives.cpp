#include "data/files/NLogicalDrives.h"

#include "data/files/NPathNames.h"
#include "data/files/NSystemPath.h"
#include "platform/NPlatformFolder.h"

void NAppendLogicalDrives(NStringList& list) {
    for (const std::u16string& root : nt::platform::LogicalDrives()) {
        if (root.empty())
            break;
        list.Add(NMakeAbsolutePath(NFromSystemPath(root)));
    }
}
