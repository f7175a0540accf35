#pragma once

#include "views/voice/VoicePanelLayout.h"
#include "views/voice/VoicePanelView.h"
#include "views/voice/cards/PitchRollPaint.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::views
{
/** What the painters need besides the layout and the view. */
struct VoicePaintInputs
{
    bool monitorOn = false, recordOn = false;
    float gateOn = 0.0f, gateOff = 0.0f; ///< linear, for the meter's gate marks
    double playFraction = -1.0; ///< the file's play position, -1 with no file
    /** The pitch roll's tuning and state (the card's centre moves as the voice leaves it). */
    pitchroll::Style roll;
    /** The input chain's cuts, drawn over the spectrum (Hz; the chain's rate). */
    double lowCutHz = 0.0, highCutHz = 0.0, inputRate = 0.0;
    float* cardRollCentre = nullptr;
    /** The tab's content card already drawn at the content area's size (null: drawn here). A
        card that fills most of the panel is the costliest fill of a repaint, and it only changes
        with the size and the accent. */
    const juce::Image* contentCard = nullptr;
};

/** Draws the panel's own surface, back to front: background, header, status line, source row
    with the MIC/FILE switch and the MONITOR and RECORD pills, the drop zone, the display cards,
    the grip, the level meter and the row captions. Controls paint themselves on top. */
struct VoicePanelPainter
{
    /** The tab's content card over the panel's background, as the pass draws it, at `scale`
        physical pixels per unit (an opaque image the size of `content` x scale). */
    static juce::Image renderContentCard (juce::Rectangle<int> content, float scale, juce::Colour accent);

    static void paint (juce::Graphics& g, const VoicePanelLayout& layout, const VoicePanelView& view, const VoicePaintInputs& in);
    /** The MIC/FILE switch and the MONITOR and RECORD pills. */
    static void paintHeaderControls (juce::Graphics& g, const VoicePanelLayout& layout, const VoicePanelView& view, const VoicePaintInputs& in);
    /** A row of equal segments, the selected one lit in `accent`. */
    static void drawSegmentedSwitch (juce::Graphics& g, juce::Rectangle<int> r, const juce::StringArray& items, int selected, juce::Colour accent);
    /** Segment i of n: w / max(n, 1) wide (whole pixels), the last taking the remainder. */
    static juce::Rectangle<int> segmentBounds (juce::Rectangle<int> r, int i, int n);
    /** The meter's readout of the held peak: "--" at 0.00001 or less, else dB with one decimal,
        coloured red from -3 dB, yellow from -6, green from -18, sky above -40, else grey. */
    static std::pair<juce::String, juce::Colour> meterReadout (float heldPeak);
    static void paintDropZone (juce::Graphics& g, juce::Rectangle<int> area, const VoicePanelView& view, double playFraction);
};

/** The three display cards: the audio (waveform and spectrum), the vowel (F1/F2) and the pitch
    (roll of the sung pitch with the note boxes and a cents needle). */
struct VoiceDisplayCards
{
    static void paint (juce::Graphics& g, const VoicePanelLayout& layout, const VoicePanelView& view, const VoicePaintInputs& in);
    /** The gate level a press at y sets on a waveform drawn in `area`: linear amplitude, mirrored
        about the centre line, 0.00025..0.9. */
    static float gateLevelAt (juce::Rectangle<float> area, float y);
    /** The spectrum band (0..39) under x in `area`, -1 outside it. */
    static int spectrumBandAt (juce::Rectangle<float> area, juce::Point<float> at);
    /** "850 Hz   -23.4 dB" or "1.25 kHz   -40.0 dB" for band `band` at `db`. */
    static juce::String spectrumReadout (int band, float db);
    /** A card's inset well less `inset` on every side (a side no longer than twice it becomes 0). */
    static juce::Rectangle<float> insideWell (juce::Rectangle<int> well, int inset);
    /** The audio card's body: where the waveform or the spectrum is drawn, 2 inside its well. */
    static juce::Rectangle<float> audioBody (const VoicePanelLayout& layout);
    /** The roll's columns over the view's histories. */
    static pitchroll::Columns rollColumns (const VoicePanelView& view);
    /** The pitch card's roll: the panel's `roll` over 14 semitones, without labels, dropping
        pitches where no note sounds (so it shows what leaves as MIDI). */
    static pitchroll::Style cardRollStyle (pitchroll::Style roll);
    /** Where the pitch card's roll centre stands once the card paints next (the roll follows the
        voice as it paints): `centre` itself while the card shows the wheel or no roll fits. */
    static float nextCardRollCentre (const VoicePanelLayout& layout, const VoicePanelView& view, const pitchroll::Style& roll, float centre);
    /** The pitch card's wheel: the octave's twelve notes round a ring, the sung note's sector lit
        and the needle at where the voice is, green within 12 cents of the note. */
    static void paintPitchWheel (juce::Graphics& g, juce::Rectangle<float> area, const VoicePanelView& view, int scaleMask);
    /** The waveform's inputs from the view's histories and the gate's thresholds. */
    static waveform::Inputs waveInputs (const VoicePanelView& view, float gateOn, float gateOff);
    /** TRACK's waveform box: an inset well around the live waveform. */
    static void paintWaveform (juce::Graphics& g, juce::Rectangle<float> area, const VoicePanelView& view, float gateOn, float gateOff);
    /** A card's frame and header band: a dot lit while the card's tab is shown, the title and,
        after it, the value (in `accent` while live). */
    static void drawCardHeader (juce::Graphics& g, juce::Rectangle<float> card, const juce::String& title, const juce::String& value,
                                bool active, bool live, float scale, juce::Colour accent);
    /** "A4 +12c" for a MIDI pitch (middle C is C4; empty for none). */
    static juce::String noteAndCents (float pitch);
};
} // namespace glimmerkey::views
