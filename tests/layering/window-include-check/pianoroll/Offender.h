// Not compiled: the include check must refuse this file.
#pragma once
#include "processor/GlimmerkeyAudioProcessor.h"
