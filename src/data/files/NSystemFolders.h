#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

/// The system folders of `NGetSystemPath`; the numbers are the kinds the library's callers store.
enum class NSystemFolder : int32_t {
    CommonData = 0,         ///< common application data, then the maker's folder
    UserData = 1,           ///< the user's application data, then the maker's folder
    User = 2,               ///< the folder that holds the user's documents folder
    CommonDocuments = 3,    ///< common documents; the user's documents where the system has none
    UserDocuments = 4,      ///< the user's documents
    ProgramFiles = 5,       ///< program files
    CommonProgramFiles = 6, ///< common program files
    CommonStartMenu = 7,    ///< common start menu
    UserStartMenu = 8,      ///< the user's start menu
    CommonPrograms = 9,     ///< common programs menu
    UserPrograms = 10,      ///< the user's programs menu
    CommonDesktop = 11,     ///< common desktop
    UserDesktop = 12,       ///< the user's desktop
    Windows = 13,           ///< the system's own folder
    Fonts = 14,             ///< fonts
    Temporary = 15,         ///< the temporary folder; the system's folder joined with "temp" when unavailable
};

/// The maker's folder inside the application data folders.
inline constexpr const char* kMakerFolderName = "Nimbrel";

/// The folder of `kind`, in the library's form (`NMakeAbsolutePath`). Throws "Could not retrieve system
/// path." followed by the system's description of the error when the system has no such folder.
NString NGetSystemPath(NSystemFolder kind);
/// The same by the stored number; numbers outside 0-15 fail.
NString NGetSystemPath(int32_t kind);
