#pragma once

#include "model/NoteData.h"
#include "processor/instances/InstanceRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace glimmerkey::pianoroll
{
/** What the link panel keeps: where the user moved it, the instances whose notes are hidden, the
    rename field, the instance a synth prompt is about, and a merge drag of another instance's
    notes in progress. */
struct LinkPanelState
{
    using Instance = processor::InstanceRegistry::Instance;

    juce::Point<float> offset;
    /** Where the last paint drew the panel (empty: not drawn), which the roll's other handlers
        leave alone. */
    juce::Rectangle<float> lastBounds;
    bool moving = false;
    juce::Point<float> moveStart;

    std::set<Instance> hidden;

    std::unique_ptr<juce::TextEditor> renameField;

    Instance promptInstance = nullptr;

    bool mergeActive = false;
    Instance mergeInstance = nullptr;
    juce::String mergeName;
    juce::Colour mergeColour;
    juce::Point<float> mergePosition;
    std::vector<model::NoteData> mergeNotes;

    /** Closes the hosted synth's windows before a synth swap or restore (set by the window). */
    std::function<void()> onBeforeSynthSwap;
};
} // namespace glimmerkey::pianoroll
