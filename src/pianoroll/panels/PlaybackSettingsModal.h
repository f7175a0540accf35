#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollPaintContext;
struct RollRegistries;
struct RollState;
class RollGeometry;

/** The playback settings modal's fields (they exist only while it is open; its open flag is the
    roll's modal flag "playbackSettings") and, for a roll without a processor, the loop count. */
struct PlaybackSettingsState
{
    std::unique_ptr<juce::TextEditor> startBarField, loopCountField;
    double loopCount = 0.0; ///< 0: endless; the processor's own value when the roll has one
};

/** Where the modal's parts lie: W = min(roll width - 40, 400) wide, 334 high (both scaled),
    centred, or scrolled from 10 px below the top when it does not fit. */
struct PlaybackSettingsLayout
{
    float scale = 1.0f;
    bool scrollable = false;
    float scroll = 0.0f, maxScroll = 0.0f;
    juce::Rectangle<float> panel, title, close, startLabel, startHint, startBox, loopLabel, loopHint, loopBox, audition,
        auditionSwitch, cancel, apply;
};

namespace playbacksettings
{
/** The layout for the shared modal scroll `scroll` (clamped into the result). */
PlaybackSettingsLayout layOut (const RollGeometry& geometry, float scroll);

/** Opens the modal: its two fields show the start bar with two decimals and the loop count ("∞"
    when endless, a whole count without decimals, else two decimals). */
void open (const RollContext& context);
/** Closes it: with `apply` the typed start bar (when at least 1) and loop count (empty or below 1:
    endless) become the sketch's; either way the fields go. */
void close (const RollContext& context, bool apply);

/** The start bar and loop count in force (the processor's when the roll has one). */
double startBar (const RollContext& context);
double loopCount (const RollContext& context);
/** The loop field's text for a count: "∞", "2" or "1.50". */
juce::String loopCountText (double count);

/** The shared modal scroll clamped to what this modal can scroll. */
float clampedScroll (const RollContext& context, float scroll);

void registerModal (RollRegistries& r);
} // namespace playbacksettings
} // namespace glimmerkey::pianoroll
