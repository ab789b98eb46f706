#pragma once

#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/controls/NControl.h"
#include "support/NPostCounter.h"

#include <utility>
