#pragma once

#include "pianoroll/core/RollGestureKind.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/scan/ScanAudioCardLayout.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPaintContext;
struct ScanAudioCardState;
struct ScanAudioModalState;

inline constexpr RollGestureKind scanSectionDragKind { "scanSectionDrag", false, true };

/** The "Scan Audio" card: what the user chooses before an audio file becomes a scan layer (the
    section of the file, its own tempo, the channel, the FFT detail, a new layer or the active one
    replaced). Its waveform overview is read on a job thread; Scan adds the layer and starts its
    analysis, Cancel or a press outside the card adds nothing. */
namespace scanAudioCard
{
ScanAudioCardState& stateOf (const RollContext& context);
CardLayout layoutOf (const RollContext& context);

/** Opens the card for a file (replacing a card already open), starts reading its overview and
    takes a tempo from the file's name when it carries one. */
void open (const RollContext& context, const juce::File& file);
/** Closes the card; with `confirm` the layer is added (an existing file only). */
void close (const RollContext& context, bool confirm);

/** A press while the card is open; every press is taken. */
bool press (const RollContext& context, const RollPress& press);
/** The pointer over the open card (true while it is open: nothing under it answers): the
    left-right resize at the ends of the section on the waveform, the dragging hand inside it,
    the hand elsewhere on the waveform and over the card's controls, the arrow anywhere else. */
bool hover (const RollContext& context, const RollPress& move);
/** A double-click on the waveform resets the section to the whole file. */
bool doubleClick (const RollContext& context, const RollPress& press);

/** The section in seconds for the overview now shown: the whole file until the user marks one. */
void syncSection (ScanAudioCardState& card, const ScanAudioModalState& modal);
/** Whether the overview has arrived (peaks and a length). */
bool overviewArrived (const ScanAudioModalState& modal) noexcept;

/** Puts the "Audio BPM" field over its box as the card is shown (`full` laid out at full size,
    the field shown through the card's fit). */
void placeBpmField (ScanAudioCardState& card, const CardLayout& full);

/** The card's paint pass (draws only while it is open). */
juce::Rectangle<int> paint (const RollPaintContext& paint, ScanAudioCardState& card);
} // namespace scanAudioCard
} // namespace glimmerkey::pianoroll
