// Must compile: the processor uses the model and JUCE's plug-in hosting.
#include "model/NoteData.h"
#include "processor/GlimmerkeyAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
