// The "MPE & PITCH" tab of the MIDI settings window and its bend-range editor.

#include "prefs/Preferences.h"
#include "platform/CheckedNumbers.h"
#include "uikit/UiFonts.h"
#include "views/routing/RoutingDialog.h"
#include "views/routing/RoutingPaint.h"

using namespace glimmerkey::views::routing;
using glimmerkey::uikit::uiFont;
using glimmerkey::uikit::uiFontSemiBold;

// Draws and handles the MODE, PITCH BEND and SYNTH COMPATIBILITY controls, plus a small modal card
// for typing a bend range by hand. Painting comes first: the paint methods lay the widgets out
// from top to bottom and store each clickable rectangle in `hits`, and the press methods test the
// mouse against those stored rectangles, so what can be clicked is what was last drawn. A row
// number selects which of three ranges is meant, and it indexes the presets, the texts and the
// chip rectangles alike. A press changes the setting and then calls applied(); the fifth chip of a
// row opens the card instead, which writes its value back through applyRangeEditor().
const std::array<int, 4>& RoutingDialog::presetsFor (int row)
{
    // Every row other than the global wheel uses the wide set. Both sets hold exactly four values
    // because the painting and pressing loops run over four preset chips and treat index 4 as the
    // custom chip.
    static const std::array<int, 4> bends { 2, 12, 24, 48 }, wheel { 1, 2, 7, 12 };
    return row == globalWheelRow ? wheel : bends;
}

juce::String RoutingDialog::rangeTitle (int row)
{
    // The order has to follow the row numbers, as does the order of the descriptions below. The
    // clamp keeps the index inside the array even for -1, the value that stands for a closed
    // editor.
    static const char* const titles[] = { "Pitch Wheel Range", "MPE Per-Note Range", "Global Wheel Range" };
    return titles[juce::jlimit (0, 2, row)];
}

juce::String RoutingDialog::rangeDescription (int row)
{
    static const char* const texts[] = { "How far the wheel bends. Match your synth's setting.",
                                         "How far a single note can slide on its own channel.",
                                         "How far the wheel bends every sounding note at once." };
    return texts[juce::jlimit (0, 2, row)];
}

// Returns the plain word when the value is one of the row's presets and the value itself
// otherwise. On the per-note row 12 gives "Custom" and 7 gives "±7", while on the global wheel row
// 7 is a preset and gives "Custom". paintChipRow() compares the result with that exact word to
// decide whether the fifth chip is lit, so the two literals must stay the same.
juce::String RoutingDialog::customChipText (int row, int value)
{
    const auto& presets = presetsFor (row);
    if (std::find (presets.begin(), presets.end(), value) != presets.end())
        return "Custom";
    return juce::String (juce::CharPointer_UTF8 ("\xc2\xb1")) + juce::String (value);
}

// The same row-to-field choice is written out again in pressMpeWidget() and applyRangeEditor(),
// where the field is assigned. All three must agree, or a chip would show one range and change
// another.
int RoutingDialog::rangeValue (int row) const noexcept
{
    return row == pitchWheelRow ? pitchWheelRange : row == mpePerNoteRow ? mpeBendRange : globalWheelRange;
}

//==============================================================================
float RoutingDialog::paintMpeTab (juce::Graphics& g, float x, float y, float width)
{
    const float u = scale();
    const auto acc = accent();
    const juce::Colour labelOn (0xffe2e8f0), labelOff (0xff5b6675);

    y = paintHeading (g, "MODE", x, y, width, true);
    static const char* const modeNames[] = { "MPE (Polyphonic)", "Pitch Wheel" };
    for (int m = 0; m < 2; ++m)
    {
        // The two buttons split the width in half, and their index is the value stored in
        // outputMode: 0 is MPE, 1 is the single-channel pitch wheel.
        const juce::Rectangle<float> button (x + (float) m * width * 0.5f, y, width * 0.5f, 28.0f * u);
        hits.modes[(size_t) m] = button;
        const bool selected = m == outputMode;
        const auto shape = segmentPath (button, 3.0f, m == 0, m == 1);
        if (selected)
            paintSelectedSegment (g, shape, button, acc, 1.0f);
        else
            paintPlainSegment (g, shape, button);
        // The divider belongs to the left button's right edge, drawn one pixel wide and stopping 2
        // units short of the top and bottom.
        if (m == 0)
        {
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.fillRect (button.getRight() - 1.0f, button.getY() + 2.0f * u, 1.0f, button.getHeight() - 4.0f * u);
        }
        g.setColour (selected ? juce::Colours::white : juce::Colour (0xff94a3b8));
        g.setFont (uiFontSemiBold (12.0f));
        g.drawText (modeNames[m], button, juce::Justification::centred, true);
    }
    y += 32.0f * u;

    y = paintHeading (g, "PITCH BEND", x, y, width, false) + 6.0f * u;
    const auto labelFont = uiFont (12.0f);
    // Pitch Wheel mode has a single range row and returns early, so the switches, the steppers and
    // the other two chip rows are neither drawn nor given new rectangles. pressMpeWidget() makes
    // the same split.
    if (outputMode == 1)
    {
        // The label column grows with the measured text but never goes below 120 units, so a wide
        // font pushes the chips to the right instead of running under them.
        const float column = juce::jmax (labelFont.getStringWidthFloat ("Bend Range") + 12.0f * u, 120.0f * u);
        g.setColour (labelOn);
        g.setFont (labelFont);
        g.drawText ("Bend Range", juce::Rectangle<float> (x, y, column, 20.0f * u), juce::Justification::centredLeft, true);
        paintChipRow (g, pitchWheelRow, x + column, y);
        y += 34.0f * u;
        const auto range = juce::String (pitchWheelRange);
        g.setColour (juce::Colour (0xfffbbf24));
        g.setFont (uiFontSemiBold (11.0f));
        g.drawText ("Set your synth's bend range to " + range + " up / " + range + " down to match.",
                    juce::Rectangle<float> (x, y, width, 16.0f * u), juce::Justification::centredLeft, true);
        y += 20.0f * u;
        g.setColour (juce::Colours::white.withAlpha (0.4f));
        g.setFont (uiFont (10.5f));
        g.drawText ("All notes on ch1. Pitch wheel follows the active bend curve.", juce::Rectangle<float> (x, y, width, 14.0f * u),
                    juce::Justification::centredLeft, true);
        return y + 18.0f * u;
    }

    const float wheelW = juce::jmax (labelFont.getStringWidthFloat ("Global Wheel") + 8.0f * u, 100.0f * u);
    // The third term leaves room for the wheel switch, which sits between its label and the chips.
    // The switch ends at wheelW + 34 units and its click area at wheelW + 38, so starting the
    // chips no earlier than wheelW + 42 keeps the two click areas apart. Both chip rows share this
    // column and so line up.
    const float column = juce::jmax (labelFont.getStringWidthFloat ("MPE Bend Range") + 12.0f * u, 150.0f * u, wheelW + 42.0f * u);
    g.setColour (labelOn);
    g.setFont (labelFont);
    g.drawText ("MPE Bend Range", juce::Rectangle<float> (x, y, column, 20.0f * u), juce::Justification::centredLeft, true);
    paintChipRow (g, mpePerNoteRow, x + column, y);
    y += 32.0f * u;

    g.setColour (globalWheelEnabled ? labelOn : labelOff);
    g.drawText ("Global Wheel", juce::Rectangle<float> (x, y, wheelW, 20.0f * u), juce::Justification::centredLeft, true);
    const juce::Rectangle<float> wheelSwitch (x + wheelW + 4.0f * u, y + 2.0f * u, 30.0f * u, 15.0f * u);
    paintSwitch (g, wheelSwitch, globalWheelEnabled, acc.withAlpha (0.4f), juce::Colour (0x33ffffff), acc, 1.0f * u);
    // The click area is 4 units larger than the drawn switch on each side, which makes the small
    // pill easier to hit.
    hits.wheelSwitch = wheelSwitch.expanded (4.0f * u);
    // The chips are hidden while the wheel is off, and their stored rectangles are then not
    // refreshed. That is why pressMpeWidget() checks globalWheelEnabled before testing this row.
    if (globalWheelEnabled)
        paintChipRow (g, globalWheelRow, x + column, y);
    y += 26.0f * u;
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uiFont (10.0f));
    g.drawText (globalWheelEnabled ? "Ch1 pitch wheel - bends every sounding note together (MPE convention: 2)"
                                   : "Off - per-note bend only. Turn on to also bend every sounding note with the wheel.",
                juce::Rectangle<float> (x, y, width - 20.0f * u, 16.0f * u), juce::Justification::centredLeft, true);
    y += 14.0f * u;
    if (globalWheelEnabled)
    {
        g.setColour (juce::Colour (0xff475569));
        g.drawText ("Always recorded and correct on playback; live preview needs synth master-bend support.",
                    juce::Rectangle<float> (x, y, width - 20.0f * u, 14.0f * u), juce::Justification::centredLeft, true);
        y += 20.0f * u;
    }
    else
        y += 4.0f * u;

    y = paintHeading (g, "SYNTH COMPATIBILITY", x, y, width, false) + 4.0f * u;
    g.setColour (multiChannelOut ? labelOn : labelOff);
    g.setFont (labelFont);
    g.drawText ("Multi-channel", juce::Rectangle<float> (x, y, wheelW + 40.0f * u, 20.0f * u), juce::Justification::centredLeft, true);
    const juce::Rectangle<float> multiSwitch (x + labelFont.getStringWidthFloat ("Multi-channel") + 10.0f * u, y + 2.0f * u, 30.0f * u, 15.0f * u);
    paintSwitch (g, multiSwitch, multiChannelOut, acc.withAlpha (0.4f), juce::Colour (0xff1e293b), acc, 1.0f * u);
    hits.multiSwitch = multiSwitch.expanded (4.0f * u);
    if (multiChannelOut)
    {
        // From here cx is a running pen position. The lambdas capture it by reference and move it
        // on by the width they drew, so the order of the calls below is the order on screen.
        float cx = multiSwitch.getRight() + 16.0f * u;
        g.setColour (juce::Colour (0xff94a3b8));
        g.setFont (uiFont (11.0f));
        g.drawText ("Ch", juce::Rectangle<float> (cx, y, 22.0f * u, 20.0f * u), juce::Justification::centredLeft, false);
        cx += 22.0f * u;
        // The index is the slot in hits.steppers and decides what a press does: 0 and 1 lower and
        // raise the low channel, 2 and 3 do the same for the high one.
        auto stepper = [&] (int index, const char* glyph) {
            const juce::Rectangle<float> box (cx, y + 1.0f * u, 18.0f * u, 18.0f * u);
            g.setColour (juce::Colour (0xff0d1320));
            g.fillRoundedRectangle (box, 3.0f * u);
            g.setColour (juce::Colour (0xff334155));
            g.drawRoundedRectangle (box, 3.0f * u, 1.0f);
            g.setColour (labelOn);
            g.setFont (uiFontSemiBold (12.0f));
            g.drawText (glyph, box, juce::Justification::centred, false);
            // Boxes are 18 units wide with a 24-unit number between each pair, so growing the
            // click area by 2 pixels does not make neighbours overlap at ordinary scales.
            hits.steppers[(size_t) index] = box.expanded (2.0f);
            cx += 18.0f * u;
        };
        auto number = [&] (int value) {
            g.setColour (juce::Colours::white);
            g.setFont (uiFontSemiBold (12.0f));
            g.drawText (juce::String (value), juce::Rectangle<float> (cx, y, 24.0f * u, 20.0f * u), juce::Justification::centred, false);
            cx += 24.0f * u;
        };
        stepper (0, "-");
        number (multiChannelLow);
        stepper (1, "+");
        g.setColour (juce::Colour (0xff94a3b8));
        g.setFont (uiFont (11.0f));
        g.drawText ("to", juce::Rectangle<float> (cx, y, 24.0f * u, 20.0f * u), juce::Justification::centred, false);
        cx += 24.0f * u;
        stepper (2, "-");
        number (multiChannelHigh);
        stepper (3, "+");
    }
    y += 26.0f * u;
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uiFont (10.0f));
    g.drawText (multiChannelOut ? "Experimental. For multitimbral synths that are not MPE: one part per channel, bend range matched."
                                : "Experimental. Off = standard MPE. Turn on to play a non-MPE multitimbral synth, one note per channel.",
                juce::Rectangle<float> (x, y, width - 20.0f * u, 16.0f * u), juce::Justification::centredLeft, true);
    y += 14.0f * u;
    if (multiChannelOut)
    {
        g.setColour (juce::Colour (0xff475569));
        g.drawText ("Notes set to a channel (right-click a note > Channel) go out on exactly that channel.",
                    juce::Rectangle<float> (x, y, width - 20.0f * u, 14.0f * u), juce::Justification::centredLeft, true);
        y += 14.0f * u;
    }
    return y + 8.0f * u;
}

// Draws four preset chips and one custom chip, and stores their rectangles under the row's index
// for pressMpeWidget(). Exactly one chip is lit: the presets in a row are all different, and the
// custom chip lights up just when none of them equals the value.
void RoutingDialog::paintChipRow (juce::Graphics& g, int row, float x, float y)
{
    const float u = scale();
    const auto acc = accent();
    const auto& presets = presetsFor (row);
    const int value = rangeValue (row);
    // The row starts 3 units above the label's y and is 28 tall, so it covers y - 3 to y + 25.
    // That centres it nearly on the 20-unit label and leaves a gap of 4 before a row placed 32
    // units further down.
    const float top = y - 3.0f * u, height = 28.0f * u;
    const auto plus = juce::String (juce::CharPointer_UTF8 ("\xc2\xb1"));
    auto& areas = hits.chips[(size_t) row];

    auto chip = [&] (int index, juce::Rectangle<float> box, const juce::String& text, bool selected) {
        areas[(size_t) index] = box;
        // Only the outer ends are rounded, so the five chips read as one joined control. The
        // literal 4 is the index of the custom chip.
        const auto shape = segmentPath (box, 3.0f, index == 0, index == 4);
        if (selected)
            paintSelectedSegment (g, shape, box, acc, 0.8f);
        else
            paintPlainSegment (g, shape, box);
        if (index > 0)
        {
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x66));
            g.fillRect (box.getX(), box.getY() + 2.0f * u, 1.0f, box.getHeight() - 4.0f * u);
        }
        g.setColour (selected ? juce::Colours::white : juce::Colour (0xff94a3b8));
        g.setFont (selected ? uiFontSemiBold (11.0f) : uiFont (11.0f));
        g.drawText (text, box, juce::Justification::centred, false);
    };

    float cx = x;
    for (int i = 0; i < 4; ++i)
    {
        chip (i, { cx, top, 50.0f * u, height }, plus + juce::String (presets[(size_t) i]), value == presets[(size_t) i]);
        cx += 50.0f * u;
    }
    const auto custom = customChipText (row, value);
    const bool customSelected = custom != "Custom";
    // The text is measured in the font that the chip lambda will pick for the same state. A
    // semibold "±7" measured in the regular font could come out too narrow for its box.
    const auto font = customSelected ? uiFontSemiBold (11.0f) : uiFont (11.0f);
    chip (4, { cx, top, juce::jmax (font.getStringWidthFloat (custom) + 14.0f * u, 52.0f * u), height }, custom, customSelected);
}

// Dims the whole panel and draws the card on top, so it has to run after the tab's own content and
// needs hits.panel to be set already. It also stores the card and button rectangles that
// pressEditor() tests.
void RoutingDialog::paintRangeEditor (juce::Graphics& g)
{
    const float u = scale();
    const auto acc = accent();
    const auto panel = hits.panel;
    g.setColour (juce::Colour (0xb0000000));
    g.fillRect (panel);

    // The card is 320 units wide, or narrower when the panel cannot spare 24 units on each side: a
    // panel of 340 units gives a card of 292.
    const float cardW = juce::jmin (panel.getWidth() - 48.0f * u, 320.0f * u);
    const auto card = panel.withSizeKeepingCentre (cardW, 176.0f * u);
    hits.editorCard = card;
    g.setColour (juce::Colour (0xf51a1a20));
    g.fillRoundedRectangle (card, 6.0f);
    g.setColour (acc.withAlpha ((juce::uint8) 0x61));
    g.drawRoundedRectangle (card.reduced (0.5f), 6.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
    g.fillRect (card.getX() + 6.0f * u, card.getY() + 1.0f, card.getWidth() - 12.0f * u, 1.0f);

    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (uiFontSemiBold (13.0f));
    g.drawText (rangeTitle (editingRange), juce::Rectangle<float> (card.getX(), card.getY() + 16.0f * u, card.getWidth(), 18.0f * u),
                juce::Justification::centred, true);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uiFont (10.5f));
    g.drawText (rangeDescription (editingRange),
                juce::Rectangle<float> (card.getX() + 14.0f * u, card.getY() + 36.0f * u, card.getWidth() - 28.0f * u, 14.0f * u),
                juce::Justification::centred, true);

    const juce::Rectangle<float> box (card.getX() + 40.0f * u, card.getY() + 60.0f * u, card.getWidth() - 80.0f * u, 44.0f * u);
    g.setColour (juce::Colour (0xff0d0d11));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (acc.withAlpha ((juce::uint8) 0x8c));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    const auto digitsFont = uiFontSemiBold (24.0f), unitFont = uiFont (12.0f);
    const float digitsW = digitsFont.getStringWidthFloat (editText), unitW = unitFont.getStringWidthFloat (" st");
    // Digits, a 2-unit gap and the unit are centred as one group, so the start moves left by half
    // of whatever the typed text adds.
    const float startX = box.getCentreX() - (digitsW + 2.0f * u + unitW) * 0.5f;
    g.setColour (juce::Colours::white);
    g.setFont (digitsFont);
    g.drawText (editText, juce::Rectangle<float> (startX, box.getY(), digitsW + 1.0f, box.getHeight()), juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (unitFont);
    g.drawText (" st", juce::Rectangle<float> (startX + digitsW + 2.0f * u, box.getY(), unitW + 1.0f, box.getHeight()),
                juce::Justification::centredLeft, false);
    // The caret shows for one half-second and hides for the next, judged from the clock at the
    // time of painting. It blinks only as long as something keeps repainting the window.
    if ((juce::Time::getMillisecondCounter() / 500) % 2 == 0)
    {
        g.setColour (acc);
        g.fillRect (startX + digitsW, box.getY() + 12.0f * u, 2.0f * u, 20.0f * u);
    }

    const float buttonsY = card.getY() + 114.0f * u;
    const int typed = glimmerkey::platform::CheckedNumbers::leadingInt (editText);
    // An empty field gives no warning, so the hint does not flash up while the user clears the old
    // number. The warning does not block Apply: 98 is stored as 96, and 0 leaves the range as it
    // was.
    if (editText.isNotEmpty() && (typed < 1 || typed > 96))
    {
        g.setColour (juce::Colour (0xfffbbf24));
        g.setFont (uiFont (10.0f));
        g.drawText ("1-96 semitones", juce::Rectangle<float> (card.getX(), buttonsY - 16.0f * u - 12.0f * u, card.getWidth(), 12.0f * u),
                    juce::Justification::centred, false);
    }

    // Taking off 40 units accounts for the 14-unit margin on each side and a 12-unit gap between
    // the two equal buttons.
    const float buttonW = (card.getWidth() - 40.0f * u) / 2.0f;
    // Both rectangles are set before they are drawn because the hover colours below test the mouse
    // against them in the same pass.
    hits.editorCancel = { card.getX() + 14.0f * u, buttonsY, buttonW, 28.0f * u };
    hits.editorApply = { card.getRight() - 14.0f * u - buttonW, buttonsY, buttonW, 28.0f * u };
    g.setColour (juce::Colour (0x18ffffff));
    g.fillRoundedRectangle (hits.editorCancel, 4.0f);
    g.setColour (juce::Colour (hits.editorCancel.contains (mouse) ? 0xffe2e8f0 : 0xff94a3b8));
    g.setFont (uiFontSemiBold (12.0f));
    g.drawText ("Cancel", hits.editorCancel, juce::Justification::centred, false);
    juce::Path apply;
    apply.addRoundedRectangle (hits.editorApply, 4.0f);
    fillVertical (g, apply, hits.editorApply, hits.editorApply.contains (mouse) ? acc : scaledRgb (acc, 0.909f), scaledRgb (acc, 0.714f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x2e));
    g.fillRect (hits.editorApply.getX() + 4.0f * u, hits.editorApply.getY(), hits.editorApply.getWidth() - 8.0f * u, 1.2f);
    g.setColour (juce::Colours::white);
    g.drawText ("Apply", hits.editorApply, juce::Justification::centred, false);
}

//==============================================================================
bool RoutingDialog::pressMpeWidget (juce::Point<float> at)
{
    for (int m = 0; m < 2; ++m)
        if (hits.modes[(size_t) m].contains (at))
        {
            outputMode = m;
            applied();
            return true;
        }
    // Shared by all three rows. Presets are written straight to the row's field, while the fifth
    // chip hands over to the editor.
    auto pressChips = [this, at] (int row) {
        const auto& areas = hits.chips[(size_t) row];
        for (int i = 0; i < 4; ++i)
            if (areas[(size_t) i].contains (at))
            {
                const int preset = presetsFor (row)[(size_t) i];
                (row == pitchWheelRow ? pitchWheelRange : row == mpePerNoteRow ? mpeBendRange : globalWheelRange) = preset;
                applied();
                return true;
            }
        if (areas[4].contains (at))
        {
            openRangeEditor (row);
            return true;
        }
        return false;
    };
    // Leaving here keeps rectangles that only the MPE layout fills out of the test while a
    // different layout is on screen.
    if (outputMode == 1)
        return pressChips (pitchWheelRow);

    if (hits.wheelSwitch.contains (at))
    {
        // Switching off leaves globalWheelRange untouched, so the earlier range is back when the
        // wheel is turned on again.
        globalWheelEnabled = ! globalWheelEnabled;
        applied();
        return true;
    }
    if (hits.multiSwitch.contains (at))
    {
        multiChannelOut = ! multiChannelOut;
        applied();
        return true;
    }
    if (multiChannelOut)
        for (int i = 0; i < 4; ++i)
            if (hits.steppers[(size_t) i].contains (at))
            {
                // The steps keep 1 <= low <= high <= 15, provided the values start inside that
                // range. Each end stops at the other instead of pushing it: with 3 to 3, raising
                // the low end gives min (4, 3) = 3, and lowering the high end gives max (3, 2) =
                // 3.
                if (i == 0)
                    multiChannelLow = juce::jmax (1, multiChannelLow - 1);
                else if (i == 1)
                    multiChannelLow = juce::jmin (multiChannelLow + 1, multiChannelHigh);
                else if (i == 2)
                    multiChannelHigh = juce::jmax (multiChannelLow, multiChannelHigh - 1);
                else
                    multiChannelHigh = juce::jmin (multiChannelHigh + 1, 15);
                applied();
                return true;
            }
    // The global row counts only while its chips are shown. The per-note row is drawn whenever MPE
    // mode is on, so it is tested without a condition.
    return (globalWheelEnabled && pressChips (globalWheelRow)) || pressChips (mpePerNoteRow);
}

// Meant for the time the card is open. A press outside the card cancels, and a press on the card
// but beside its buttons does nothing, so a near miss does not lose the typed number.
void RoutingDialog::pressEditor (juce::Point<float> at)
{
    if (hits.editorApply.contains (at))
        applyRangeEditor();
    else if (hits.editorCancel.contains (at))
        closeRangeEditor();
    else if (! hits.editorCard.contains (at))
        closeRangeEditor();
}

void RoutingDialog::openRangeEditor (int row)
{
    // The clamped row is stored first and then used for the lookup, so the starting text always
    // belongs to the row that Apply will change.
    editingRange = juce::jlimit (0, 2, row);
    editText = juce::String (rangeValue (editingRange));
    // JUCE expects a component to be on screen before it takes keyboard focus.
    if (isShowing())
        grabKeyboardFocus();
    repaint();
}

void RoutingDialog::applyRangeEditor()
{
    // Row and number are copied before the editor closes, because closeRangeEditor() resets both
    // members they come from.
    const int row = editingRange;
    const int value = glimmerkey::platform::CheckedNumbers::leadingInt (editText);
    closeRangeEditor();
    // An empty or zero entry changes nothing; the editor takes at most two digits, so 97..99 is
    // the only overshoot.
    if (row < 0 || value <= 0)
        return;
    (row == pitchWheelRow ? pitchWheelRange : row == mpePerNoteRow ? mpeBendRange : globalWheelRange) = juce::jmin (value, 96);
    applied();
}

void RoutingDialog::closeRangeEditor()
{
    // A negative row means that no editor is open, and applyRangeEditor() relies on it to ignore a
    // call made in that state.
    editingRange = -1;
    editText.clear();
    repaint();
}
