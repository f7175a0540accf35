#pragma once

#include "platform/FileTrash.h"

namespace glimmerkey::views
{
/** The takes go to the desktop's trash the way every file of the program does. */
using platform::moveFileToTrash;
} // namespace glimmerkey::views
