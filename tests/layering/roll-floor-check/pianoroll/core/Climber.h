#pragma once
// A relative include out of core/ is caught as well.
#include "../paint/Painter.h"
