/*
 * Draws the floating keyboard panel and turns mouse presses into layout changes, drags and
 * callbacks. Painting and pressing both take the control positions from layout(), so what is drawn
 * and what is hit agree at the current size and UI scale. stripKey maps a drawn slot to its key
 * character and semitone, which paintStrip uses for the labels and for finding held keys. The
 * switch, octave and held keys are read through pointers that may be null, and changes to the
 * first two are only requested through callbacks.
 */
#include "pianoroll/panels/KeyboardMidiDialog.h"

#include "pianoroll/core/ComputerKeyboardNotes.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll
{
namespace
{
// Indices into a 17-key row of the keys drawn in each slot of a strip (-1: no black key there,
// as on a piano). The white strips of both rows share one pattern.
constexpr int upperBlackSlots[10] = { -1, 1, 3, -1, 6, 8, 10, -1, 13, 15 };
// The same sequence as the upper strip, moved one slot to the left.
constexpr int lowerBlackSlots[10] = { 1, 3, -1, 6, 8, 10, -1, 13, 15, -1 };
// An index is also the number of semitones above the row's first note: 0 to 11 form a major scale,
// and 12, 14 and 16 continue it in the next octave.
constexpr int whiteSlots[10] = { 0, 2, 4, 5, 7, 9, 11, 12, 14, 16 };
const char* const layoutNames[3] = { "QWERTY", "AZERTY", "QWERTZ" };

int currentLayout (const prefs::Preferences& preferences)
{
    // A stored value outside the three layouts is pulled to the nearest one, so 7 is treated as 2.
    return juce::jlimit (0, 2, preferences.keyboardLayout);
}

float scale (const prefs::Preferences& preferences)
{
    return preferences.uiScaleFactor();
}

/** The accent lightened toward white (each channel's distance to 255 times `keep`). */
juce::Colour lightened (juce::Colour c, float keep)
{
    // A `keep` of 1 leaves the channel alone and 0 makes it white; with 0.5 a channel of 55
    // becomes 255 - 200 * 0.5 = 155. Alpha is passed on unchanged.
    auto towardWhite = [keep] (juce::uint8 v) { return (juce::uint8) juce::roundToInt (255.0f - (255.0f - v) * keep); };
    return juce::Colour (towardWhite (c.getRed()), towardWhite (c.getGreen()), towardWhite (c.getBlue()), c.getAlpha());
}

void fillVertical (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom, float corner)
{
    // The gradient runs between the rectangle's own top and bottom, so each key shows the full
    // range of colours wherever it lies.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, corner);
}
} // namespace

juce::String KeyboardMidiDialog::noteName (int note)
{
    static const char* const names[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    if (note < 0 || note > 127)
        return {};
    // Note 60 gives names[0] and 60 / 12 - 1 = 4, so "C4"; the ends of the range are "C-1" for 0
    // and "G9" for 127.
    return juce::String (names[note % 12]) + juce::String (note / 12 - 1);
}

juce::String KeyboardMidiDialog::upperCaption (int keyboardLayout)
{
    return keyboardLayout == 1 ? "UPPER  (1-0 / A-P)" : "UPPER  (1-0 / Q-P)";
}

juce::String KeyboardMidiDialog::lowerCaption (int keyboardLayout)
{
    // Any value other than 1 and 2 gets the QWERTY text.
    return keyboardLayout == 1 ? "LOWER  (S-M / W-!)" : keyboardLayout == 2 ? "LOWER  (S-; / Y-/)" : "LOWER  (S-; / Z-/)";
}

char KeyboardMidiDialog::stripKey (int keyboardLayout, bool upper, bool black, int slot, int& semitone) noexcept
{
    // Set before the tests, so each early return leaves -1 together with the key 0.
    semitone = -1;
    if (slot < 0 || slot > 9)
        return 0;
    const int index = black ? (upper ? upperBlackSlots : lowerBlackSlots)[slot] : whiteSlots[slot];
    if (index < 0)
        return 0;
    // The upper row sounds an octave above the lower one: its white slot 2 has index 4 and gives
    // semitone 16.
    semitone = index + (upper ? 12 : 0);
    // The index reaches 16, so the row returned here must hold at least 17 characters.
    return computerKeyRow (keyboardLayout, upper)[index];
}

KeyboardMidiDialog::Layout KeyboardMidiDialog::layout() const
{
    const float s = scale (preferences), w = (float) getWidth();
    Layout l;
    l.close = juce::Rectangle<float> (20.0f * s, 20.0f * s).withCentre ({ w - 22.0f * s, 28.0f * s });

    float chipsWidth = 0.0f;
    std::array<float, 3> widths {};
    const auto chipFont = uikit::uiFontSemiBold (10.0f);
    // Each chip is as wide as its own text plus padding, so the three widths differ and must be
    // summed before the row can be centred.
    for (int i = 0; i < 3; ++i)
        chipsWidth += (widths[(size_t) i] = chipFont.getStringWidthFloat (layoutNames[i]) + 18.0f * s);
    // The two gaps of 4 between the three chips.
    chipsWidth += 8.0f * s;
    float x = (w - chipsWidth) / 2.0f;
    for (int i = 0; i < 3; ++i)
    {
        l.layoutChips[(size_t) i] = { x, 46.0f * s, widths[(size_t) i], 22.0f * s };
        x += widths[(size_t) i] + 4.0f * s;
    }

    // Each y builds on the one before, so changing a height moves everything below it. At scale 1
    // the upper caption is at 78, the upper strips at 94 and 129, the divider at 179, the lower
    // strips at 202 and 237, the octave row at 293 and the switch at 331 to 363.
    l.upperCaptionY = (46.0f + 22.0f + 10.0f) * s;
    l.upperBlackY = l.upperCaptionY + 16.0f * s;
    l.upperWhiteY = l.upperBlackY + (32.0f + 3.0f) * s;
    l.dividerY = l.upperWhiteY + (42.0f + 8.0f) * s;
    l.lowerCaptionY = l.dividerY + 7.0f * s;
    l.lowerBlackY = l.lowerCaptionY + 16.0f * s;
    l.lowerWhiteY = l.lowerBlackY + (32.0f + 3.0f) * s;
    l.octaveY = l.lowerWhiteY + (42.0f + 14.0f) * s;
    l.octaveDown = { 112.0f * s, l.octaveY, 34.0f * s, 24.0f * s };
    l.octaveUp = { 152.0f * s, l.octaveY, 34.0f * s, 24.0f * s };
    l.toggle = { 12.0f * s, l.octaveY + (24.0f + 14.0f) * s, w - 24.0f * s, 32.0f * s };
    // What remains after two margins of 12 and nine gaps of 3, shared by ten keys: 380 px at scale
    // 1 gives (380 - 24 - 27) / 10 = 32.9.
    l.keyWidth = (w - 2.0f * 12.0f * s - 9.0f * 3.0f * s) / 10.0f;
    return l;
}

void KeyboardMidiDialog::paintStrip (juce::Graphics& g, float y, bool upper, bool black, int keyboardLayout,
                                     int shownOctave, const std::set<int>& lit) const
{
    const float s = scale (preferences);
    const auto l = layout();
    const auto accent = themes.accent();
    const float height = (black ? 32.0f : 42.0f) * s;
    // Held keys light up only while keyboard MIDI is on; a missing pointer counts as off.
    const bool on = enabled != nullptr && *enabled;
    for (int slot = 0; slot < 10; ++slot)
    {
        int semitone = -1;
        const char key = stripKey (keyboardLayout, upper, black, slot, semitone);
        // An empty slot is skipped but keeps its place, which leaves the piano-like gaps between
        // the black keys.
        if (key == 0)
            continue;
        const juce::Rectangle<float> r (12.0f * s + slot * (l.keyWidth + 3.0f * s), y, l.keyWidth, height);
        // Going through unsigned char keeps a character above 127 from turning negative where char
        // is signed, which would match no held key code.
        const bool isLit = on && lit.count ((int) (unsigned char) key) > 0;
        if (isLit)
        {
            fillVertical (g, r, accent.withAlpha (0.35f), accent.withAlpha (0.6f), 5.0f);
            g.setColour (accent.withAlpha (0.8f));
            g.drawRoundedRectangle (r, 5.0f, 1.5f);
            g.setColour (accent.withAlpha (0.12f));
            g.fillRoundedRectangle (r.reduced (2.0f), 3.0f);
        }
        else
        {
            if (black)
                fillVertical (g, r, juce::Colour (0xff141422), juce::Colour (0xff1a1a2e), 5.0f);
            else
                fillVertical (g, r, juce::Colour (0xff1e1e36), juce::Colour (0xff2a2a48), 5.0f);
            g.setColour (juce::Colour (0xff3a3a5a));
            g.drawRoundedRectangle (r, 5.0f, 0.7f);
        }
        g.setColour (isLit ? juce::Colours::white : juce::Colour (0xffbbbbdd));
        g.setFont (uikit::uiFontSemiBold (black ? 9.5f : 12.0f).withExtraKerningFactor (0.01f));
        // With octave 3 the lower row starts at note 36 (C2) and the upper row at 48 (C3), so the
        // octave label names the first note of the upper row.
        g.drawText (noteName (shownOctave * 12 + semitone), r, juce::Justification::centred, false);
        g.setColour (isLit ? juce::Colours::white.withAlpha (0.75f) : juce::Colour (0xff555577));
        g.setFont (uikit::uiFont (8.5f));
        const auto corner = r.reduced (4.0f * s, 3.0f * s).withHeight (11.0f * s);
        g.drawText (juce::String::charToString ((juce::juce_wchar) (unsigned char) key), corner, juce::Justification::topLeft, false);
    }
}

void KeyboardMidiDialog::paint (juce::Graphics& g)
{
    const float s = scale (preferences), w = (float) getWidth(), h = (float) getHeight();
    const auto accent = themes.accent();
    const auto l = layout();
    const int keyboardLayout = currentLayout (preferences);
    // Without its pointers the panel still paints, showing octave 3, no held keys and the switch
    // off.
    const int shownOctave = octave != nullptr ? *octave : 3;
    const std::set<int> lit = heldKeys != nullptr ? *heldKeys : std::set<int>();
    const bool on = enabled != nullptr && *enabled;

    const auto body = getLocalBounds().toFloat();
    fillVertical (g, body, juce::Colour (0xf20e1220), juce::Colour (0xf2060a12), 6.0f);
    g.setColour (juce::Colour (0xff2a2a3e));
    g.drawRoundedRectangle (body.reduced (0.5f), 6.0f, 1.2f);
    g.setColour (juce::Colour (0x12ffffff));
    // The lower bound keeps the width from going negative in a panel narrower than 12 px.
    g.fillRect (juce::Rectangle<float> (6.0f, 0.0f, juce::jmax (0.0f, w - 12.0f), 1.0f));

    g.setColour (juce::Colour (0x28ffffff));
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 2; ++row)
            g.fillRoundedRectangle (w / 2.0f - 10.0f * s + column * 8.0f * s, 6.0f * s + row * 5.0f * s, 2.5f * s, 2.5f * s, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (16.0f));
    // Multiplying the rectangle scales its position as well as its size.
    g.drawText ("Computer Keyboard", juce::Rectangle<float> (12.0f, 18.0f, 200.0f, 22.0f) * s, juce::Justification::centredLeft, false);

    const auto centre = l.close.getCentre();
    juce::Path cross;
    // Two separate sub-paths, so the strokes cross without a line joining their ends. They are
    // placed from the close box that mouseDown tests.
    cross.startNewSubPath (centre.translated (-4.0f * s, -4.0f * s));
    cross.lineTo (centre.translated (4.0f * s, 4.0f * s));
    cross.startNewSubPath (centre.translated (4.0f * s, -4.0f * s));
    cross.lineTo (centre.translated (-4.0f * s, 4.0f * s));
    g.setColour (juce::Colour (0xff94a3b8));
    g.strokePath (cross, juce::PathStrokeType (1.5f));

    for (int i = 0; i < 3; ++i)
    {
        const auto chip = l.layoutChips[(size_t) i];
        // The layout was limited to 0..2 above, so exactly one chip is highlighted.
        const bool current = i == keyboardLayout;
        g.setColour (current ? accent.withAlpha (0.22f) : juce::Colour (0xff0f0f14));
        g.fillRoundedRectangle (chip, 4.0f);
        g.setColour (current ? accent : juce::Colour (0xff252530));
        g.drawRoundedRectangle (chip, 4.0f, current ? 1.2f : 0.6f);
        g.setColour (current ? lightened (accent, 0.7692308f) : juce::Colour (0xff94a3b8));
        g.setFont (current ? uikit::uiFontSemiBold (10.0f) : uikit::uiFont (10.0f));
        g.drawText (layoutNames[i], chip, juce::Justification::centred, false);
    }

    auto caption = [&] (const juce::String& text, float y) {
        // The cast picks the withAlpha overload that takes 0..255, making 0xb2 about 0.7; the
        // float overload expects 0..1.
        g.setColour (accent.withAlpha ((juce::uint8) 0xb2));
        g.setFont (uikit::uiFontSemiBold (9.5f));
        g.drawText (text, juce::Rectangle<float> (12.0f * s, y, w - 24.0f * s, 14.0f * s), juce::Justification::centredLeft, false);
    };
    caption (upperCaption (keyboardLayout), l.upperCaptionY);
    paintStrip (g, l.upperBlackY, true, true, keyboardLayout, shownOctave, lit);
    paintStrip (g, l.upperWhiteY, true, false, keyboardLayout, shownOctave, lit);
    g.setColour (accent.withAlpha ((juce::uint8) 0x26));
    g.fillRect (juce::Rectangle<float> (12.0f * s, l.dividerY, w - 24.0f * s, 1.0f));
    g.setColour (accent.withAlpha ((juce::uint8) 0x14));
    g.fillRect (juce::Rectangle<float> (12.0f * s, l.dividerY + 2.0f, w - 24.0f * s, 1.0f));
    caption (lowerCaption (keyboardLayout), l.lowerCaptionY);
    paintStrip (g, l.lowerBlackY, false, true, keyboardLayout, shownOctave, lit);
    paintStrip (g, l.lowerWhiteY, false, false, keyboardLayout, shownOctave, lit);

    g.setColour (accent.withAlpha ((juce::uint8) 0x1f));
    g.fillRect (juce::Rectangle<float> (12.0f * s, l.octaveY - 7.0f * s, w - 24.0f * s, 1.0f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xe6));
    g.setFont (uikit::uiFont (13.0f));
    g.drawText ("Octave: C" + juce::String (shownOctave), juce::Rectangle<float> (12.0f * s, l.octaveY, 100.0f * s, 24.0f * s),
                juce::Justification::centredLeft, false);
    // Both entries need the same pair type for the braced list, hence the explicit String around
    // the plus. The other sign is written as UTF-8 bytes and must go through fromUTF8.
    for (auto [box, sign] : { std::pair { l.octaveDown, juce::String::fromUTF8 ("\xe2\x88\x92") }, std::pair { l.octaveUp, juce::String ("+") } })
    {
        fillVertical (g, box, juce::Colour (0xff1e2235), juce::Colour (0xff141828), 5.0f);
        g.setColour (juce::Colour (0xff3a3a5a));
        g.drawRoundedRectangle (box, 5.0f, 0.7f);
        g.setColour (juce::Colours::white);
        g.setFont (uikit::uiFontSemiBold (14.0f));
        g.drawText (sign, box, juce::Justification::centred, false);
    }
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (10.5f));
    g.drawText (juce::String::fromUTF8 ("( \xe2\x88\x92 / = keys )"), juce::Rectangle<float> (196.0f * s, l.octaveY, 120.0f * s, 24.0f * s),
                juce::Justification::centredLeft, false);

    if (on)
    {
        fillVertical (g, l.toggle, accent.withAlpha (0.08f), accent.withAlpha (0.2f), 6.0f);
        g.setColour (accent.withAlpha (0.7f));
        g.drawRoundedRectangle (l.toggle, 6.0f, 1.2f);
        g.setColour (lightened (accent, 0.8333333f));
    }
    else
    {
        fillVertical (g, l.toggle, juce::Colour (0xff1a1a28), juce::Colour (0xff12121e), 6.0f);
        g.setColour (juce::Colour (0xff3a3a50));
        g.drawRoundedRectangle (l.toggle, 6.0f, 0.7f);
        g.setColour (juce::Colour (0xff7a7a9a));
    }
    g.setFont (uikit::uiFontSemiBold (13.0f));
    g.drawText (on ? "Keyboard MIDI: ON" : "Keyboard MIDI: OFF", l.toggle, juce::Justification::centred, false);
    juce::ignoreUnused (h);
}

void KeyboardMidiDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto l = layout();
    const auto at = e.position;
    for (int i = 0; i < 3; ++i)
        if (l.layoutChips[(size_t) i].contains (at))
        {
            auto& p = preferences;
            // The chip's index is stored as the layout number, so the order of layoutNames must
            // match the numbers that stripKey and the captions use.
            p.keyboardLayout = i;
            p.save();
            repaint();
            return;
        }
    // The strip above the chips is the drag handle. The close box lies inside it, at y 18 to 38 at
    // scale 1, and has to be left out or it could never be pressed.
    if (at.y < 46.0f * scale (preferences) && ! l.toggle.contains (at) && ! l.close.contains (at))
    {
        dragging = true;
        dragOffset = e.getPosition();
        return;
    }
    if (l.toggle.contains (at))
    {
        // Asks for the opposite of the shown state, with a missing pointer counting as off. The
        // panel changes nothing itself; the repaint reads the value again and shows what the owner
        // made of the request.
        if (onToggle)
            onToggle (enabled == nullptr || ! *enabled);
        repaint();
    }
    else if (l.close.contains (at))
    {
        // Unlike the other buttons no repaint follows, since the owner may take the panel away
        // during this call.
        if (onClose)
            onClose();
    }
    else if (l.octaveDown.contains (at))
    {
        // At octave 0 the press is still taken but nothing is requested.
        if (octave != nullptr && *octave > 0 && onOctave)
            onOctave (*octave - 1);
        repaint();
    }
    else if (l.octaveUp.contains (at))
    {
        // At octave 8 the highest key is 8 * 12 + 28 = 124, still within the 127 that noteName
        // accepts.
        if (octave != nullptr && *octave < 8 && onOctave)
            onOctave (*octave + 1);
        repaint();
    }
}

// Event positions are relative to the panel, so each move brings the grabbed point back under the
// pointer: grabbed at (30, 10), an event at (35, 12) shifts the panel by (5, 2).
void KeyboardMidiDialog::mouseDrag (const juce::MouseEvent& e)
{
    // Followed from the event itself rather than the pointer's screen position, so that the
    // panel moves the same under any mouse source; no limits, as the panel may be parked anywhere.
    if (dragging)
        setTopLeftPosition (getPosition() + e.getPosition() - dragOffset);
}

void KeyboardMidiDialog::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}
} // namespace glimmerkey::pianoroll
