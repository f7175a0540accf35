#pragma once
// A folder above the floor may include core/.
#include "pianoroll/core/Fine.h"
