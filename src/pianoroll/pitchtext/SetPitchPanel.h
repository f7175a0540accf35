#pragma once

#include "pianoroll/core/PointSelection.h"

#include <juce_graphics/juce_graphics.h>

#include <set>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;

/** The Set Pitch panel: selected pitch points, or whole notes, get one typed pitch (a note name
    with cents, a step name of the pitch grid, or a frequency against an A4 reference the panel
    lets the user change). The roll draws the panel and its three fields and takes every press
    and key while it is open; Apply is one undo step. */
struct SetPitchState
{
    enum Field
    {
        noteField,
        frequencyField,
        referenceField
    };
    PointSelection points;
    std::set<int> notes;
    int mode = 0; ///< 0 note + cents, 1 frequency
    double referenceHz = 440.0;
    double initial = 60.0;
    juce::String texts[3];
    int focused = noteField;
    /** The focused field's text is all selected (as each field is when it gets the focus): the
        first key typed replaces it. */
    bool allSelected = true;

    /** Gives a field the keyboard focus, its text all selected. */
    void focus (int field) noexcept
    {
        focused = field;
        allSelected = true;
    }
};

namespace setPitchPanel
{
/** Where the panel's parts lie in a roll of this size at this interface scale. */
struct Layout
{
    juce::Rectangle<float> panel, close, cancel, apply, noteMode, frequencyMode;
    juce::Rectangle<float> fields[3];
    /** How the panel is shown: the identity while it fits the roll, else scaled down (CardFit).
        layoutFor gives the rectangles as shown; designLayoutFor at full size, for the painter. */
    juce::AffineTransform fit;
};
Layout layoutFor (int width, int height, float scale) noexcept;
Layout designLayoutFor (int width, int height, float scale) noexcept;

/** Opens the panel on these points and notes (replacing what was open). */
void open (const RollContext& context, const PointSelection& points, const std::set<int>& notes);
/** Writes the typed pitch (one undo step) and closes; with text no parser reads, says why and
    stays open so the text can be mended. */
void apply (const RollContext& context);
void close (const RollContext& context);
/** Puts whole notes on `target`: a note without points on the nearest key with the rest as micro
    pitch, a note with points flat at the target (its key kept). Ids no longer there are skipped;
    the caller records the undo step. */
void moveNotesToPitch (model::NoteSequence& sequence, const std::set<int>& notes, double target);

/** The panel's record: its press, key and paint while open. */
void registerPanel (RollRegistries& registries);
} // namespace setPitchPanel
} // namespace glimmerkey::pianoroll
