// The include check must let this header be: it includes what it uses.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

bool wholeTakesKey (const juce::KeyPress& key);
