// Must not compile: the model sits below the processor.
#include "processor/GlimmerkeyAudioProcessor.h"
