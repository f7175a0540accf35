// Must not compile: the edit engines run without a window, so the window module is not theirs.
#include <juce_gui_basics/juce_gui_basics.h>
