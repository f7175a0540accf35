#pragma once

#include "processor/DefaultUiScale.h"

namespace glimmerkey::editor
{
/** The desktop's displays (none without a display) and the mouse position, as the default UI
    scale wants them. Message thread. */
processor::DefaultUiScale::Readings readDesktopDisplays();
} // namespace glimmerkey::editor
