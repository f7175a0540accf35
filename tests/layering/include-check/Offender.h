// The include check must name this header: it uses a window type whose module it never includes.
#pragma once

#include <juce_graphics/juce_graphics.h>

bool offenderTakesKey (const juce::KeyPress& key);
