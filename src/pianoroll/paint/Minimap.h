#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::platform
{
class JobProgress;
}

namespace glimmerkey::pianoroll
{
class RollGeometry;
class RollNotes;

/** The keys a minimap spans, low and high, 0..127. */
struct MinimapKeys
{
    int low = 0, high = 127;
    bool operator== (const MinimapKeys& o) const noexcept { return low == o.low && high == o.high; }
    bool operator!= (const MinimapKeys& o) const noexcept { return ! (*this == o); }
};

/** Where a minimap is drawn and what it shows: the beats b0..b1 across, the keys k0..k1 up. */
struct MinimapSpan
{
    juce::Rectangle<float> area;
    double b0 = 0.0, b1 = 0.0;
    int k0 = 0, k1 = 127;

    /** Whether the span shows anything (at least 0.01 beats and one key). */
    bool drawable() const noexcept { return b1 - b0 >= 0.01 && k1 - k0 + 1 >= 1; }
};

/** The keys a minimap of the whole sketch shows. With no notes: the visible keys widened by 2 on
    each side. Otherwise the span of the notes that are not ghosted, bends and pitch LFOs included,
    with 3 keys of room on each side (the full range when that leaves none, or when every note is
    ghosted). */
MinimapKeys minimapPitchRange (const RollNotes& notes, const RollGeometry& geometry);
/** The same of notes that are not empty (what needs no view: a job's reading of the notes). */
MinimapKeys minimapNotesPitchRange (const RollNotes& notes);

/** Every note that is not ghosted, as a bar (flat) or a polyline along its pitch curve (bent), in
    its own colour A or the accent, blended into `picture` (an ARGB software image) at the span's
    area, in the picture's own pixels: the cost is about the pixels the notes cover. A job drawing
    it passes its handle, looked at every few thousand notes: false when it was cancelled before
    the picture was whole. */
bool renderMinimapNotes (juce::Image& picture, const RollNotes& notes, const MinimapSpan& span, juce::Colour accent,
                         const platform::JobProgress* progress = nullptr);

/** Shades what the roll does not show and marks what it shows; the popup (`floating`) also marks
    the visible keys with a crosshair at the view's centre. A playhead beat inside the span gets a
    line. Returns the viewport drawn, or an empty rectangle when it is under 1 px (or `unchanged`
    when the span cannot show anything, so the caller keeps what it had). */
juce::Rectangle<float> drawMinimapViewport (juce::Graphics& g, const RollGeometry& geometry, const MinimapSpan& span,
                                            bool floating, juce::Colour accent, juce::Colour playhead,
                                            double playheadBeat, juce::Rectangle<float> unchanged);
} // namespace glimmerkey::pianoroll
