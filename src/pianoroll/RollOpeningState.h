#pragma once

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
struct RollState;

/** What a roll reads when it opens: the user's chords and saved themes (read again on every
    opening, so one saved from another instance shows up), the expression-gradient presets, and
    the panel choices kept in the preferences. */
void loadOpeningState (RollState& state, const prefs::Preferences& preferences);
} // namespace glimmerkey::pianoroll
