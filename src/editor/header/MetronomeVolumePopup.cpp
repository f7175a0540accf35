/*
 * Shows two steppers, for the note and the channel of the MIDI click, and reports each step
 * through onMidiClickChanged. Painting also stores the rectangles of the buttons and values, and
 * the mouse handlers test against these, so hit areas follow the last paint. Clicks and wheel
 * turns both end in stepMidiClick, which holds the limits.
 */
#include "editor/header/MetronomeVolumePopup.h"

#include "editor/header/HeaderBox.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
MetronomeVolumePopup::MetronomeVolumePopup (MidiClick initial, const prefs::Preferences& preferences)
    : midiClick (initial), s (headerbox::uiScale (preferences))
{
    midiClick.channel = juce::jlimit (1, 16, midiClick.channel);
    // The top is 120 rather than 127 because beat 1 plays a fifth higher, and 120 + 7 = 127 is the
    // highest MIDI note.
    midiClick.note = juce::jlimit (0, 120, midiClick.note);
    setSize ((int) (214.0f * s), (int) (72.0f * s));
}

// Uses sharps and octave numbers in which middle C, note 60, is C4.
juce::String MetronomeVolumePopup::noteName (int note)
{
    return juce::MidiMessage::getMidiNoteName (note, true, true, 4);
}

// `which` 0 steps the note and other values step the channel. A step past a limit stops at it:
// note 115 plus 12 gives 120. The callback runs even when the limit left the value unchanged.
void MetronomeVolumePopup::stepMidiClick (int which, int delta)
{
    if (which == 0)
        midiClick.note = juce::jlimit (0, 120, midiClick.note + delta);
    else
        midiClick.channel = juce::jlimit (1, 16, midiClick.channel + delta);
    if (onMidiClickChanged)
        onMidiClickChanged (midiClick);
    repaint();
}

void MetronomeVolumePopup::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float x0 = 2.0f * s, iw = w - 4.0f * s;
    float y = 5.0f * s;
    const auto dim = juce::Colour (0xff555568);
    // Cuts a row to the height left below `y`, never below 0, so text isn't laid out past the
    // bottom edge. At scale 1 the last row ends at 67 of 72.
    auto row = [&] (float height) { return juce::jmax (0.0f, juce::jmin (height, h - y)); };
    g.setColour (dim);
    g.setFont (uikit::uiFontSemiBold (9.0f));
    g.drawText ("METRONOME: MIDI NOTE", juce::Rectangle<float> (x0, y, iw, row (14.0f * s)), juce::Justification::centredLeft, true);
    y += 14.0f * s + 4.0f * s;

    const float rowH = row (18.0f * s);
    float x = x0;
    // Hands out the next slice of the row from the left and moves `x` past it, so the order of the
    // calls is the layout. At scale 1 the slices add up to 190 of the 210 available; once the
    // width runs out they shrink to 0.
    auto take = [&] (float width) {
        const float taken = juce::jmax (0.0f, juce::jmin (width, x0 + iw - x));
        const juce::Rectangle<float> r (x, y, taken, rowH);
        x += taken;
        return r;
    };
    g.setColour (dim);
    g.setFont (uikit::uiFont (9.0f));
    g.drawText ("Note", take (28.0f * s), juce::Justification::centredLeft, true);
    drawStepper (g, 0, take (72.0f * s), noteName (midiClick.note));
    // The returned slice is dropped: this is the gap between the two steppers.
    take (12.0f * s);
    g.setColour (dim);
    g.setFont (uikit::uiFont (9.0f));
    g.drawText ("Ch", take (20.0f * s), juce::Justification::centredLeft, true);
    drawStepper (g, 1, take (58.0f * s), juce::String (midiClick.channel));
    y += 18.0f * s + 4.0f * s;

    g.setColour (dim);
    g.setFont (uikit::uiFont (8.5f));
    for (const char* line : { "Beat 1 plays a fifth higher, louder", "MIDI FX has no audio: this is its click" })
    {
        g.drawText (line, juce::Rectangle<float> (x0, y, iw, row (11.0f * s)), juce::Justification::centredLeft, true);
        y += 11.0f * s;
    }
}

void MetronomeVolumePopup::drawStepper (juce::Graphics& g, int which, juce::Rectangle<float> r, const juce::String& value)
{
    const float bw = juce::jmin (r.getWidth(), 14.0f * s);
    const juce::Rectangle<float> minus (r.getX(), r.getY() + 2.0f * s, bw, juce::jmax (0.0f, r.getHeight() - 4.0f * s));
    // Limited to what the minus button leaves, so the two never overlap. A 72-wide stepper at
    // scale 1 has 14 for each button and 44 for the value.
    const float pw = juce::jmin (r.getWidth() - bw, 14.0f * s);
    const juce::Rectangle<float> plus (r.getRight() - pw, minus.getY(), pw, minus.getHeight());
    // Kept for mouseDown and mouseWheelMove; index 0 is the note and 1 the channel, matching
    // `which` in stepMidiClick.
    minusButtons[(size_t) which] = minus;
    plusButtons[(size_t) which] = plus;
    valueAreas[(size_t) which] = { minus.getRight(), r.getY(), juce::jmax (0.0f, plus.getX() - minus.getRight()), r.getHeight() };

    const auto mouse = getMouseXYRelative().toFloat();
    for (int i = 0; i < 2; ++i)
    {
        const auto button = i == 0 ? minus : plus;
        const bool hovered = button.contains (mouse);
        const auto b = button.reduced (0.5f).withSizeKeepingCentre (button.getWidth() - 1.0f, button.getHeight() - 1.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (hovered ? 0xff141420 : 0xff0f0f14), 0.0f, b.getY(),
                                                 juce::Colour (hovered ? 0xff0f0f18 : 0xff0a0a10), 0.0f, b.getBottom(), false));
        g.fillRoundedRectangle (b, 2.0f);
        g.setColour (juce::Colour (0x10ffffff));
        g.fillRect (b.getX() + 2.5f, b.getY() + 0.5f, b.getWidth() - 5.0f, 1.0f);
        g.setColour (juce::Colour (hovered ? 0xff3a3a48 : 0xff252530));
        g.drawRoundedRectangle (b, 2.0f, 0.8f);
        g.setColour (juce::Colour (0xffcbd5e1));
        g.setFont (uikit::uiFontSemiBold (10.0f).withExtraKerningFactor (0.01f));
        g.drawText (i == 0 ? "-" : "+", button, juce::Justification::centred, false);
    }
    g.setColour (juce::Colour (0xffcbd5e1));
    g.setFont (uikit::uiFontSemiBold (9.5f));
    g.drawText (value, valueAreas[(size_t) which], juce::Justification::centred, true);
}

void MetronomeVolumePopup::mouseDown (const juce::MouseEvent& e)
{
    // Shift makes larger steps: an octave of 12 for the note, 4 for the channel.
    const bool shift = e.mods.isShiftDown();
    const auto p = e.position;
    if (minusButtons[0].contains (p))
        stepMidiClick (0, shift ? -12 : -1);
    else if (plusButtons[0].contains (p))
        stepMidiClick (0, shift ? 12 : 1);
    else if (minusButtons[1].contains (p))
        stepMidiClick (1, shift ? -4 : -1);
    else if (plusButtons[1].contains (p))
        stepMidiClick (1, shift ? 4 : 1);
}

void MetronomeVolumePopup::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f || ! std::isfinite (wheel.deltaY))
        return;
    // Only the direction counts, so a fast turn steps as far per event as a slow one.
    const int sign = wheel.deltaY > 0.0f ? 1 : -1;
    const bool shift = e.mods.isShiftDown();
    // The wheel works over the values, not over the minus and plus buttons.
    if (valueAreas[0].contains (e.position))
        stepMidiClick (0, sign * (shift ? 12 : 1));
    else if (valueAreas[1].contains (e.position))
        stepMidiClick (1, sign * (shift ? 4 : 1));
}
} // namespace glimmerkey::editor
