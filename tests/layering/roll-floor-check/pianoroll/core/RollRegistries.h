#pragma once
// An include on the check's list of those that are leaving is let be.
#include "pianoroll/keys/RollCommandTable.h"
