#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
/** The help overlay and its shortcut editor. */
struct RollHelpOverlayState
{
    juce::String search;
    int tab = 0;          ///< 0 All, 1..7 the categories
    float scroll = 0.0f;  ///< list scroll in pixels (held to the list's range)
    bool editorMode = false;
    int editorTab = 0;    ///< 0 Keys, 1 Modifiers
    float editorScroll = 0.0f;
    bool listening = false;
    int listeningAction = -1;
    bool listeningAlternate = false;
    juce::String statusMessage;
    /** How a refused key's status ends; the editor draws such a status in red. */
    static constexpr const char* refusedKeyEnding = ": press another key";
    bool statusRefusesAKey() const { return statusMessage.endsWith (refusedKeyEnding); }
    bool thumbDragged = false;
    bool thumbHovered = false;
};
} // namespace glimmerkey::pianoroll
