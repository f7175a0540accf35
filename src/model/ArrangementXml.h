#pragma once

#include "model/Arrangement.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::model
{
class NoteSequence;

/** The "Arrangement" element: counters, then every pattern (with its notes, states and lanes when
    it has a model of its own, "adopt" when it shares the main model), track (with clips and their
    takes) and marker. Each pattern's content is copied under its model's lock. */
std::unique_ptr<juce::XmlElement> writeArrangementXml (const Arrangement& arrangement);

/** Rebuilds `arrangement` from an "Arrangement" element (after clearing it). Patterns marked
    "adopt" share `mainModel`. Never fails; duplicate pattern and clip ids are dropped, duplicate
    track ids renumbered, counts capped and values clamped. */
void readArrangementXml (Arrangement& arrangement, const juce::XmlElement& element, const std::shared_ptr<NoteSequence>& mainModel);

/** Makes the arrangement usable after a load or a reset: with no patterns it is reset (16 beats);
    when some pattern already shares a model it is only marked changed; otherwise the first
    pattern shares the main model when its own model is empty, else a new 16-beat pattern named
    "Pattern <next id>" is added to share it. */
void ensureArrangement (Arrangement& arrangement, const std::shared_ptr<NoteSequence>& mainModel);
} // namespace glimmerkey::model
