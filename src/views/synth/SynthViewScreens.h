#pragma once

#include "views/synth/SynthViewState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class ThemeStore;
}

/** The synth view's full-view screens: its background, the loading screen and the detached
    screen with its "Re-dock", "Show Synth" and pin buttons, in the colours of the skin `themes` holds. */
namespace synth_screens
{
/** The background: the editor's gradient (with an editor, detached or loading) or the browser's. */
void paintBackground (juce::Graphics& g, const glimmerkey::prefs::ThemeStore& themes, juce::Rectangle<int> view, bool editorGradient);

void paintLoading (juce::Graphics& g, const glimmerkey::prefs::ThemeStore& themes, juce::Rectangle<int> view, const juce::String& loadingText);

/** The three buttons' areas for a view of this size. */
void layOutDetached (DetachedScreenState& screen, juce::Rectangle<int> view);
void paintDetached (juce::Graphics& g, const glimmerkey::prefs::ThemeStore& themes, const DetachedScreenState& screen, juce::Rectangle<int> view, const juce::String& pluginName,
                    bool pinned);
} // namespace synth_screens
