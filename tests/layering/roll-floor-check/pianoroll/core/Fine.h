#pragma once
// Includes of core/ itself and of layers below the roll are the floor's own.
#include "pianoroll/core/Other.h"
#include "model/NoteSequence.h"
#include <juce_core/juce_core.h>
// Only an include line counts: "pianoroll/press/Above.h" in a comment is a mention.
