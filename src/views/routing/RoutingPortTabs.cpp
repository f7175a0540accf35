// The "MIDI IN" and "MIDI OUT" tabs of the MIDI settings window.

#include "uikit/UiFonts.h"
#include "views/routing/RoutingDialog.h"
#include "views/routing/RoutingPaint.h"

using namespace glimmerkey::views::routing;
using glimmerkey::uikit::uiFont;
using glimmerkey::uikit::uiFontSemiBold;

// Paints the list of MIDI inputs and the output port settings, working down the page and returning
// the y where the content ends. While drawing, both tabs store the rectangles of their clickable
// parts in `hits`, so these always match the last painted layout. The input tab first brings the
// scroll position into range, then draws one row per visible device and asks inputStatus() for its
// text, colour and glow. That helper works purely from its arguments: ages are milliseconds since
// the last message, and a negative age means there has been none.
RoutingDialog::InputStatus RoutingDialog::inputStatus (bool failed, bool enabled, int noteAgeMs, int anyAgeMs, juce::Colour accent)
{
    // The lower bound matters: an age of -1 would otherwise pass as very recent. An age of 1199
    // still counts as receiving and 1200 does not.
    const bool receiving = enabled && noteAgeMs >= 0 && noteAgeMs < 1200;
    // Failure wins over every other text, but the glow is still passed on, so a failed input with
    // a note 300 ms ago reads "in use elsewhere" and glows.
    if (failed)
        return { "in use elsewhere", juce::Colour (0xfff87171), receiving };
    if (receiving)
        return { "receiving", accent, true };
    // Integer division drops the fraction: 1200 ms shows as 1s and 5999 ms as 5s. Once a note has
    // been seen this case always applies, so the two cases below are for inputs without one.
    if (enabled && noteAgeMs >= 1200)
        return { juce::String (noteAgeMs / 1000) + "s since last note", juce::Colour (0xff8b97a8), false };
    // Other traffic within the last three seconds shows that the device is alive even though no
    // note has come in.
    if (enabled && anyAgeMs >= 0 && anyAgeMs < 3000)
        return { "connected, idle", juce::Colour (0xff8b97a8), false };
    if (enabled)
        return { "on - nothing yet", juce::Colour (0xff555568), false };
    return { "off", juce::Colour (0xff555568), false };
}

float RoutingDialog::paintInputTab (juce::Graphics& g, float x, float y, float width)
{
    const float u = scale();
    const auto acc = accent();
    const auto now = juce::Time::getMillisecondCounter();
    y = paintHeading (g, "MIDI INPUT", x, y, width, true);

    const int count = inputNames.size();
    visibleInputRows = juce::jmin (count, maxVisibleInputRows);
    // Keeps the last page full and pulls the position back when devices have disappeared. With 12
    // inputs and 8 visible rows the range is 0 to 4; when everything fits, the inner jmax makes it
    // 0.
    inputScroll = juce::jlimit (0, juce::jmax (0, count - maxVisibleInputRows), inputScroll);
    hits.inputList = { x, y, width, (float) visibleInputRows * 24.0f * u };
    if (count == 0)
    {
        g.setColour (juce::Colour (0xff64748b));
        g.setFont (uiFont (11.0f));
        g.drawText ("No MIDI inputs found on this system.", juce::Rectangle<float> (x, y, width, 24.0f * u),
                    juce::Justification::centredLeft, true);
        y += 24.0f * u;
    }
    for (int r = 0; r < visibleInputRows; ++r)
    {
        const int index = inputScroll + r;
        const auto& name = inputNames[index];
        const juce::Rectangle<float> row (x, y, width, 22.0f * u);
        // Stores the index into inputNames rather than the row on screen, so a press still finds
        // the right device after scrolling. Rows are appended, so the list must be emptied before
        // each paint or old rectangles remain in it.
        hits.inputRows.push_back ({ index, row });
        // Enabled and failed are looked up by name, the ages below by position. Two devices with
        // the same name therefore share the first two but keep separate ages.
        const bool enabled = enabledInputs.contains (name), failed = failedInputs.contains (name), over = row.contains (mouse);
        // The age lists may be shorter than the name list; a missing entry becomes -1, which
        // inputStatus() reads as nothing received.
        const auto age = [] (const std::vector<int>& ages, int i) { return i < (int) ages.size() ? ages[(size_t) i] : -1; };
        const auto status = inputStatus (failed, enabled, age (inputNoteAgeMs, index), age (inputAnyAgeMs, index), acc);

        g.setColour (enabled ? acc.withAlpha (over ? 0.26f : 0.18f) : juce::Colour (over ? 0xe0121620 : 0xe00c1018));
        g.fillRoundedRectangle (row, 3.0f);
        // A newly added input keeps a thicker accent outline for 2.6 seconds, and this takes
        // priority over the failed and enabled outlines.
        const bool fresh = index == newInputIndex && now - newInputTime < 2600;
        g.setColour (fresh ? acc : failed ? juce::Colour (0xfff87171) : enabled ? acc.withAlpha (0.55f) : juce::Colour (0xff222a36));
        g.drawRoundedRectangle (row.reduced (0.5f), 3.0f, fresh ? 1.4f * u : 0.8f);

        const juce::Point<float> led (row.getX() + 12.0f * u, row.getCentreY());
        g.setColour (failed ? juce::Colour (0xfff87171) : enabled ? acc : juce::Colour (0xff39404d));
        g.fillEllipse (juce::Rectangle<float> (6.0f * u, 6.0f * u).withCentre (led));
        if (status.glow)
        {
            g.setColour (acc.withAlpha (0.35f));
            g.fillEllipse (juce::Rectangle<float> (12.0f * u, 12.0f * u).withCentre (led));
        }
        g.setColour (enabled ? juce::Colours::white : juce::Colour (0xff8b97a8));
        g.setFont (enabled ? uiFontSemiBold (11.5f) : uiFont (11.5f));
        g.drawText (name, juce::Rectangle<float> (row.getX() + 24.0f * u, row.getY(), width - 130.0f * u, row.getHeight()),
                    juce::Justification::centredLeft, true);
        g.setColour (status.colour);
        g.setFont (uiFont (10.0f));
        g.drawText (status.text, juce::Rectangle<float> (row.getRight() - 8.0f * u - 126.0f * u, row.getY(), 126.0f * u, row.getHeight()),
                    juce::Justification::centredRight, true);
        y += 24.0f * u;
    }
    if (count > maxVisibleInputRows)
    {
        g.setColour (juce::Colour (0xff555568));
        g.setFont (uiFont (9.5f));
        // Positions are shown counting from 1: scroll 4 with 8 visible rows out of 12 reads
        // "showing 5-12 of 12".
        g.drawText ("showing " + juce::String (inputScroll + 1) + "-" + juce::String (inputScroll + visibleInputRows) + " of "
                        + juce::String (count) + "  (scroll)",
                    juce::Rectangle<float> (x, y, width, 12.0f * u), juce::Justification::centredRight, false);
        y += 12.0f * u;
    }
    y += 4.0f * u;
    bool anyEnabled = false;
    // Empty names are skipped, so a list holding nothing but an empty string still counts as no
    // port enabled.
    for (const auto& name : enabledInputs)
        anyEnabled = anyEnabled || name.isNotEmpty();
    if (! anyEnabled)
    {
        g.setColour (juce::Colour (0xff555568));
        g.setFont (uiFont (10.0f));
        g.drawText ("No ports enabled - host MIDI only", juce::Rectangle<float> (x + 2.0f * u, y, width * 0.6f, 14.0f * u),
                    juce::Justification::centredLeft, true);
        y += 20.0f * u;
    }
    else
        y += 8.0f * u;

    if (showHostSection)
    {
        y = paintHeading (g, "HOST", x, y, width, false);
        hits.dawCard = { x, y, width, 34.0f * u };
        // The card shows whether host notes are let in, the opposite of the stored mute flag,
        // hence the negation in the last argument.
        paintToggleCard (g, hits.dawCard, "DAW input (host MIDI)",
                         hostMidiMuted ? "Muted until reopen - notes from the DAW are ignored"
                                       : "Notes routed from the DAW play here - off stops doubled notes",
                         ! hostMidiMuted);
        y += 34.0f * u;
    }
    // This line does not move y. Its 14 units fit into the 18 added at the end, so the tab keeps
    // the same height with or without it.
    if (hostSuspended)
    {
        g.setColour (juce::Colour (0xfff87171));
        g.setFont (uiFont (10.0f));
        g.drawText ("Host has suspended Glimmerkey - turn off Smart Disable for this plugin.",
                    juce::Rectangle<float> (x, y, width, 14.0f * u), juce::Justification::centredLeft, true);
    }
    return y + 18.0f * u;
}

float RoutingDialog::paintOutputTab (juce::Graphics& g, float x, float y, float width)
{
    const float u = scale();
    const auto acc = accent();
    // Tells paintHeading() which heading is the topmost one. It is cleared when the per-note
    // section is drawn, so the port heading then counts as a later one.
    bool first = true;
    if (showPerNoteBends)
    {
        y = paintHeading (g, "BITWIG", x, y, width, true);
        first = false;
        hits.perNoteCard = { x, y, width, 34.0f * u };
        paintToggleCard (g, hits.perNoteCard, "Per-note bends", "Polymer and Bitwig's own devices bend each note (CLAP)", perNoteBends);
        y += 36.0f * u;
    }
    y = paintHeading (g, "HARDWARE PORT", x, y, width, first);

    // An empty name means that no port is chosen. The fill and the name follow this flag, while
    // the outline and the dot turn red on a failure first, so a port that could not be opened
    // still shows its name.
    const bool open = outputName.isNotEmpty();
    hits.portBox = { x, y, width, 26.0f * u };
    const auto box = hits.portBox;
    const bool over = box.contains (mouse);
    g.setColour (open ? acc.withAlpha (over ? 0.26f : 0.18f) : juce::Colour (over ? 0xe0121620 : 0xe00c1018));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (outputOpenFailed ? juce::Colour (0xfff87171) : open ? acc.withAlpha (0.55f) : juce::Colour (0xff222a36));
    g.drawRoundedRectangle (box.reduced (0.5f), 3.0f, 0.8f);
    g.setColour (outputOpenFailed ? juce::Colour (0xfff87171) : open ? acc : juce::Colour (0xff39404d));
    g.fillEllipse (juce::Rectangle<float> (6.0f * u, 6.0f * u).withCentre ({ box.getX() + 12.0f * u, box.getCentreY() }));
    g.setColour (open ? juce::Colours::white : juce::Colour (0xff8b97a8));
    g.setFont (open ? uiFontSemiBold (11.5f) : uiFont (11.5f));
    g.drawText (open ? outputName : juce::String ("None - host only"),
                juce::Rectangle<float> (box.getX() + 24.0f * u, box.getY(), width - 140.0f * u, box.getHeight()),
                juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (outputOpenFailed ? 0xfff87171 : 0xff555568));
    g.setFont (uiFont (10.0f));
    g.drawText (outputOpenFailed ? "could not open" : "click to choose",
                juce::Rectangle<float> (box.getRight() - 110.0f * u, box.getY(), 102.0f * u, box.getHeight()),
                juce::Justification::centredRight, false);
    y += 38.0f * u;

    g.setColour (juce::Colour (0xff8b97a8));
    g.drawText ("Thin dense MPE - bend rate (pressure/CC scale down)", juce::Rectangle<float> (x, y - 1.0f * u, width, 12.0f * u),
                juce::Justification::centredLeft, true);
    y += 16.0f * u;
    // Labels are matched to rateChoices by position. Changing the choices means changing this list
    // too, and a sixth choice would read past its end.
    static const char* const rateLabels[] = { "Off", "32", "64", "128", "256" };
    // Each button takes an equal share of the width less a 3-unit gap: five choices across 400
    // units give steps of 80 and buttons of 77.
    const float pitch = width / (float) rateChoices.size();
    for (size_t i = 0; i < rateChoices.size(); ++i)
    {
        const juce::Rectangle<float> button (x + (float) i * pitch, y, pitch - 3.0f * u, 22.0f * u);
        hits.rates[i] = button;
        // If outputRate equals none of the choices, no button is highlighted.
        const bool chosen = rateChoices[i] == outputRate;
        g.setColour (chosen ? acc.withAlpha (0.25f) : juce::Colour (0xe00c1018));
        g.fillRoundedRectangle (button, 3.0f);
        g.setColour (chosen ? acc.withAlpha (0.6f) : juce::Colour (0xff222a36));
        g.drawRoundedRectangle (button, 3.0f, 0.8f);
        g.setColour (chosen ? juce::Colours::white : juce::Colour (0xff8b97a8));
        g.setFont (chosen ? uiFontSemiBold (10.5f) : uiFont (10.5f));
        g.drawText (rateLabels[i], button, juce::Justification::centred, false);
    }
    y += 34.0f * u;

    hits.passthroughCard = { x, y, width, 34.0f * u };
    paintToggleCard (g, hits.passthroughCard, "Passthrough", "Send the DAW's MIDI out this port too", passthrough);
    y += 38.0f * u;

    if (echoDetected)
    {
        g.setColour (juce::Colour (0xfffbbf24));
        g.setFont (uiFont (10.0f));
        g.drawText ("Your DAW is routing this port back into Glimmerkey - echo blocked. Remove it from the DAW's MIDI inputs.",
                    juce::Rectangle<float> (x, y, width, 14.0f * u), juce::Justification::centredLeft, true);
        y += 16.0f * u;
    }
    return y;
}
