// Not compiled: an entry/ folder creates the editor over the processor, so the check lets it be.
#include "processor/GlimmerkeyAudioProcessor.h"
