#pragma once

#include "views/voice/VoicePanelLayout.h"
#include "views/voice/VoicePanelPainter.h"
#include "views/voice/VoicePanelView.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>

namespace glimmerkey::views
{
/** A fingerprint of what each part of the panel's own surface is painted from: the status line
    and the header's switch and pills, the file overview, the display cards and the level meter.
    The panel notes the fingerprints it asked to be painted; its 30-per-second step repaints the
    surface only when one moved since (a meter that moved, a playhead that went on, a status that
    changed), so a panel that shows nothing new paints nothing. */
struct VoiceSurfaceKeys
{
    enum Part
    {
        header = 0,
        dropZone,
        cards,
        meter,
        partCount
    };

    /** `rollCentre`: the pitch card roll's centre the picture shows (the roll moves it as it paints). */
    static VoiceSurfaceKeys of (const VoicePanelLayout& layout, const VoicePanelView& view, const VoicePaintInputs& in,
                                juce::Colour accent, float rollCentre);

    /** The TRACK tab's waveform box at `box`: what its picture is painted from. */
    static std::size_t waveBox (juce::Rectangle<int> box, const VoicePanelView& view, float gateOn, float gateOff);

    bool operator== (const VoiceSurfaceKeys& other) const noexcept { return keys == other.keys; }
    std::array<std::size_t, partCount> keys {};
};
} // namespace glimmerkey::views
