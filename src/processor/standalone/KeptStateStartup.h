#pragma once

#include "processor/standalone/KeptStateSource.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::processor::standalone
{
/** The kept state the stand-alone app reads before its plug-in exists: the plug-in's entry hands
    it to the processor it makes next, before any window opens on it, so the window opens on the
    kept sketch exactly as on a host's restore. Message thread. */
void offerKeptState (juce::MemoryBlock sketch, std::unique_ptr<juce::XmlElement> view);

/** Restores the offered state into `processor`, once; false when none was offered. */
bool restoreOfferedKeptState (KeptStateSource& processor);
} // namespace glimmerkey::processor::standalone
