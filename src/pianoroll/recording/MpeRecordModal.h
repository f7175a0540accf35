#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollWheel;
struct RollPress;
struct RollPaintContext;
struct RecordingState;

/** The "Recording" modal: every setting of MIDI and MPE recording in one card over the roll (the
    input's state, the dimensions recorded, the controller's bend range, capture density, take
    simplification, LFO capture, fine tuning, the timing offset, the count-in and the raw take). It
    is a view on the preferences, the processor's recording flags and the roll's record flags.
    One walk over the card lays it out and, given a Graphics, paints it, so the presses test
    exactly what was drawn. */
namespace mperecordmodal
{
/** Everything the card shows, read afresh for each paint and press. */
struct Inputs
{
    float rollWidth = 0.0f, rollHeight = 0.0f, scale = 1.0f;
    juce::Point<float> offset, mouse { -1.0e6f, -1.0e6f };
    bool haveProcessor = false, standalone = true, hostMidiIgnored = false, receiving = false, armed = false;
    juce::StringArray inputNames;
    int bendOverride = 0, bendRange = 48;
    bool recordPitch = true, recordPressure = true, recordSlide = true, recordPan = false;
    bool highSample = false, captureLfos = true, fineTuning = false, countIn = true, rawAndSimplified = false;
    int simplifyMode = 0, offsetMs = 0;
    float strength = 1.0f, strengthExpr = 0.75f;
    juce::Colour accent { 0xff22c55e }, play { 0xff22c55e };
};

/** Where everything lies. A rectangle of a control not drawn is empty and never hit. */
struct Layout
{
    juce::Rectangle<float> panel, titleStrip, closeButton, doneButton, midiSettings;
    std::array<juce::Rectangle<float>, 4> bendOptions, expressionSegments;
    std::array<juce::Rectangle<float>, 2> captureOptions;
    std::array<juce::Rectangle<float>, 3> simplifyOptions;
    juce::Rectangle<float> pitchSlider, expressionSlider;
    juce::Rectangle<float> lfoRow, fineTuningRow, countInRow, rawRow, offsetMinus, offsetPlus;
    float contentHeight = 0.0f; ///< the height the card fits its content to
};

/** The status box's two lines and whether the first is a warning. */
struct StatusText
{
    juce::String first, second;
    bool warning = false;
};
StatusText statusText (const Inputs& in);

/** Lays the card out; with `g` it also paints it (the veil over the roll first). */
Layout build (const Inputs& in, juce::Graphics* g = nullptr);
Inputs inputsOf (const RollContext& context);

/** Whether `p` lies on one of the card's buttons, choices, sliders or option rows. */
bool hitsControl (const Layout& layout, juce::Point<float> p);

/** The modal's paint pass. */
juce::Rectangle<int> paint (const RollPaintContext& c, RecordingState& recording);

void open (const RollContext& context);
void close (const RollContext& context);
/** Every press while the modal is open ends here. */
bool press (const RollContext& context, const RollPress& press);
/** The wheel scrolls a card taller than the roll; every wheel event is the modal's. */
bool wheel (const RollContext& context, const RollWheel& wheel);
/** Escape closes it; every other key is the modal's. */
bool key (const RollContext& context, const juce::KeyPress& key);

/** The strength shown by a slider's track for a press at x: 0..1. */
float strengthAt (juce::Rectangle<float> track, float x) noexcept;
} // namespace mperecordmodal
} // namespace glimmerkey::pianoroll
