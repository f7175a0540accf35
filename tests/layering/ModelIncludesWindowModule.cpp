// Must not compile: the model links only JUCE's modules without a window.
#include <juce_gui_basics/juce_gui_basics.h>
