#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::editor::headerbox
{
/** The shape every boxed header control shares: rounded top-left and bottom-right corners (4),
    the other two cut (7), on the component's bounds less one pixel. */
juce::Path boxShape (const juce::Component& c);
/** The box fill, its top sheen and its outline, in the selected skin's button colours. */
void paintBox (juce::Graphics& g, const juce::Component& c, bool hovered, juce::Colour outline, float outlineWidth,
               const prefs::ThemeStore& themes);
void paintBox (juce::Graphics& g, const juce::Component& c, bool hovered, const prefs::ThemeStore& themes);
/** The outline colour boxed controls use when nothing else is asked for. */
juce::Colour defaultOutline (const prefs::ThemeStore& themes);

/** One half of the follow/reveal pair: on draws it in the play colour, off like a box. */
void paintSegment (juce::Graphics& g, const juce::Component& c, bool leftHalf, bool on, bool hovered,
                   const prefs::ThemeStore& themes);
/** The icon colour of a segment half. */
juce::Colour segmentIconColour (bool on, const prefs::ThemeStore& themes);

/** True when a release lies inside the component (0 <= x < width, 0 <= y < height). */
bool releasedInside (const juce::Component& c, const juce::MouseEvent& e);

/** The UI scale (the preferences' factor), within 0.75..2; read at each use, so a change of
    the setting shows at the next paint. */
float uiScale (const prefs::Preferences& preferences);
/** A path on the 24-unit icon grid scaled to `size` and centred in `box`. */
juce::Path iconInBox (const juce::Path& gridPath, juce::Rectangle<float> box, float size);
} // namespace glimmerkey::editor::headerbox
