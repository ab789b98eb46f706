#pragma once

#include "HostEffect.h"
#include "HostLibrary.h"

#include <memory>

namespace nthost {

/// A new plug-in instance made through `entry` of `library`, which must outlive it. Throws
/// `std::runtime_error` with a message for the user when the entry is missing or refuses.
std::unique_ptr<Effect> OpenEffect(const Library& library, Entry entry);

} // namespace nthost
