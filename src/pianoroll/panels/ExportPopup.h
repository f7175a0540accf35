#pragma once

#include "files/midi/MidiExportOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace glimmerkey::processor
{
class WindowFacingProcessor;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPaintContext;
struct RollRegistries;
class RollGeometry;

/** The Export popup's own state (its open flag is the roll's modal flag "export") and the work
    the window hands it: a handler left empty is skipped, and the popup still closes. */
struct ExportPopupState
{
    int tab = 0; ///< 0 MIDI, 1 Audio, 2 Sketch; kept while the roll lives
    bool stripHovered = false;
    bool pressInStrip = false; ///< the press was on the drag-out strip
    juce::String hint; ///< why the last range could not be chosen
    /** What the card shows of the sketch, refreshed whenever the popup opens or takes input. */
    std::array<bool, 4> rangeAvailable { true, false, false, false };
    int rangeInForce = 0;

    std::function<void (const files::MidiExportOptions&)> exportMidi;
    std::function<void()> exportAudio, saveSketchAs;
};

/** The popup's card and controls. The MIDI tab's controls that its format does not show (the
    bend range, the check rows, the rotation note) are empty, so a press there hits nothing. */
struct ExportPopupLayout
{
    using R = juce::Rectangle<float>;
    R card, close;
    float scale = 1.0f; ///< the UI scale every length of the card is multiplied by
    std::array<R, 3> tabs;
    int format = 3;
    std::array<R, 5> formats;
    R rangeHeading;
    std::array<R, 4> ranges;
    R separator, bendLabel, bendValue, minus, plus, bendHint;
    std::array<R, 4> checks;
    R rotationNote, strip, cancel, action;
    /** How the card is shown in the roll: the identity while it fits, else scaled down to fit
        (CardFit). layOut gives every rectangle above as shown; the painter draws the card as
        laid out at full size (designLayout) under this transform. */
    juce::AffineTransform fit;
};

namespace exportpopup
{
/** The layout on tab `tab` with `format` in force; `withProcessor` shows the rotation note. Its
    rectangles are where the card shows in the roll, scaled down when the card would not fit. */
ExportPopupLayout layOut (const RollGeometry& geometry, int tab, int format, bool withProcessor);
/** The same at the card's full size, with the transform that shows it (`fit`), for the painter. */
ExportPopupLayout designLayout (const RollGeometry& geometry, int tab, int format, bool withProcessor);

/** Opens the popup on tab `tab` (-1: the tab last shown). */
void open (const RollContext& context, int tab = -1);
void close (const RollContext& context);

/** Whether an instrument can render the audio export: a hosted synth loaded or a built-in one. */
bool canRenderAudio (processor::WindowFacingProcessor* processor);

/** The format and range names, and the format descriptions, as the popup shows them. */
extern const char* const formatNames[5];
extern const char* const formatDescriptions[5];
extern const char* const rangeNames[4];
extern const char* const checkLabels[4];

void registerModal (RollRegistries& r);

/** Draws the popup (ExportPopupPaint.cpp). */
juce::Rectangle<int> paint (const RollPaintContext& c, const ExportPopupState& st);
} // namespace exportpopup
} // namespace glimmerkey::pianoroll
