#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;
class RollGeometry;

/** The Stretch MIDI to BPM modal's fields (only while it is open; its open flag is the roll's
    modal flag "stretchBpm") and the stretch the window installs. */
struct StretchBpmState
{
    std::unique_ptr<juce::TextEditor> recordedField, performedField;
    /** Re-times the sketch from the recorded to the performed tempo, setting the tempo too when
        asked. Left empty, the buttons only close the modal. */
    std::function<void (double recordedBpm, double performedBpm, bool setBpm)> stretch;
};

/** The modal's parts in pixels: a 360 x 300 panel times the UI scale, centred in the roll. */
struct StretchBpmLayout
{
    juce::Rectangle<float> panel, title, close, explanation, recordedLabel, recordedField, performedLabel, performedField,
        note, cancel, stretch, stretchAndSet;
    /** How the panel is shown: the identity while it fits the roll, else scaled down (CardFit),
        its two fields with it. layOut gives the rectangles as shown; designLayout at full size. */
    juce::AffineTransform fit;
};

namespace stretchbpm
{
StretchBpmLayout layOut (const RollGeometry& geometry);
StretchBpmLayout designLayout (const RollGeometry& geometry);

/** Opens the modal with both fields at `bpm` (two decimals), installing `stretch`. */
void open (const RollContext& context, double bpm,
           std::function<void (double recordedBpm, double performedBpm, bool setBpm)> stretch);
/** Opens it at `bpm` and keeps the stretch installed before. */
void open (const RollContext& context, double bpm);

/** Ends the modal: 0 cancels, 1 stretches, 2 stretches and sets the tempo. Stretching needs both
    tempos above 1 BPM, else a toast says so and nothing changes; the modal closes either way. */
void finish (const RollContext& context, int choice);

void registerModal (RollRegistries& r);
} // namespace stretchbpm
} // namespace glimmerkey::pianoroll
