// Not compiled: naming GlimmerkeyAudioProcessor.h in a comment or a string is no include.
#pragma once
#include "processor/WindowFacingProcessor.h"
inline const char* processorHeaderName = "GlimmerkeyAudioProcessor.h";
