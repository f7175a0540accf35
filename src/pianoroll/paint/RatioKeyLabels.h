#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::theory
{
struct TuningDefinition;
}

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
struct RollState;
class RollNotes;

/** The keys name their rows by ratios while tuning snap is on with a tuning whose degree 0 is a
    chosen root. */
bool ratioModeActive (const RollState& state) noexcept;

/** The root pitch class (0..11) the ratios count from: the key root when the tuning's root is
    fixed, else the music's: the selected note (or the bass under it when other notes sound at
    its start), else the bass at the playhead while playing, or at the edit cursor. */
int ratioRootPitchClass (const RollState& state, const RollNotes& notes, const prefs::Preferences* preferences = nullptr);

/** The ratio of a row's pitch above the root: the tuning's own degree label when it labels every
    degree, else the just ratio within 3 cents of the degree; empty when none is. */
juce::String ratioDegreeText (const theory::TuningDefinition& tuning, int pitch, int rootPitchClass);

/** The label cut short for a narrow key: the row name without its octave digits and dashes, a
    space, then the ratio. */
juce::String shortRatioLabel (const juce::String& rowName, const juce::String& ratio);
} // namespace glimmerkey::pianoroll
