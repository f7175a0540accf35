#pragma once

#include "editor/paint/PaintScene.h"

namespace glimmerkey::editor
{
/** The header's playback status: "PLAYING", "DAW" or "IDLE", with " TIMELINE" or " ROLL" while
    the playlist matters, as a chip in the header or handed to the header scope. */
struct StatusChip
{
    struct Status
    {
        juce::String text;
        juce::Colour colour;
    };

    /** The mode label: " TIMELINE" while the playlist shows in playlist mode, " ROLL" while the
        playlist shows or the arrangement is a timeline, else none. */
    static juce::String modeLabel (bool playlistShown, bool playlistMode, bool timeline);
    /** The status for the transports: the sketch playing (not a note preview), the host playing,
        or neither. */
    static Status status (bool internalPlaying, bool previewPlaying, bool hostPlaying, const juce::String& label,
                          juce::Colour playColour, bool darkTopBar);

    static juce::Rectangle<int> paintStatus (juce::Graphics& g, PaintScene& scene);
};
} // namespace glimmerkey::editor
