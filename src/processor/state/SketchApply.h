#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::processor::state
{
/** What the open-sketch dialog asked for. */
struct SketchApplyOptions
{
    bool includeNotes = true;
    bool includeSynth = true;
    bool addToRoll = false;
    bool keepLook = false;
};

/** Removes every child of `root` whose tag equals `name`, case ignored. */
void removeChildrenNamed (juce::XmlElement& root, const juce::String& name);

/** Takes the look of every note of a "Notes" element away: its colours, design flag, point and
    expression colours, gradient and CC-lane link. */
void stripNoteLook (juce::XmlElement& notes);

/** Edits a sketch file's document for a restore that keeps part of the current state (`current`,
    null when it could not be read): trimSketchDocument, then keepCurrentValues. */
void editSketchDocument (juce::XmlElement& file, const juce::XmlElement* current, const SketchApplyOptions& options);

/** The part of that edit that needs nothing of the current state (any thread): removes the
    children the options leave out, marks the arrangement to be kept when the notes are left out,
    and takes the notes' look away when the look is kept. */
void trimSketchDocument (juce::XmlElement& file, const SketchApplyOptions& options);

/** The rest: copies the current values (`current`, null when it could not be read) of the root
    attributes the options keep. */
void keepCurrentValues (juce::XmlElement& file, const juce::XmlElement* current, const SketchApplyOptions& options);
} // namespace glimmerkey::processor::state
