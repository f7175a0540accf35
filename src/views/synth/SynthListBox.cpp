/*
 * Draws one column of synth entries and turns mouse positions into load, guide and menu callbacks.
 * The owner supplies the entries and callbacks; painting and hit testing then work out the
 * geometry afresh from the row index, the component width and the UI scale. Rows start 2 px from
 * the top and are 2 px apart, a layout that rowBounds, badgeArea, rowAt and paint each compute for
 * themselves, so a change to it must be made in all four. hoveredRow links the mouse handlers to
 * the highlight in paint.
 */
#include "views/synth/SynthListBox.h"

#include "hosting/scanner/SynthCatalogue.h"
#include "prefs/Preferences.h"
#include "uikit/UiFonts.h"

using glimmerkey::uikit::uiFontSemiBold;

SynthListBox::SynthListBox (const glimmerkey::prefs::Preferences& preferencesToUse) : preferences (preferencesToUse) {}

float SynthListBox::scale() const { return preferences.uiScaleFactor(); }

void SynthListBox::setEntries (glimmerkey::hosting::PluginEntryList newEntries)
{
    entries = std::move (newEntries);
    // The index belonged to the old list and could lie past the end of the new one.
    hoveredRow = -1;
    repaint();
}

float SynthListBox::rowHeight() const
{
    return unscaledRowHeight * scale();
}

juce::Rectangle<int> SynthListBox::rowBounds (int index) const
{
    const float r = rowHeight();
    // At scale 1 with 28 px rows the pitch is 30, so row 2 starts at y = 62. The index is not
    // checked against the list.
    return juce::Rectangle<float> (2.0f, 2.0f + (float) index * (r + 2.0f), (float) getWidth() - 4.0f, r).toNearestInt();
}

// Shared by paint and mouseUp, so the clickable spot follows the drawn badge. At scale 1, a name
// 100 px wide ends at x = 114 and its badge starts at 120, or at 150 when an "AU" pill comes
// between. An index outside the list gives an empty rectangle.
juce::Rectangle<float> SynthListBox::badgeArea (int index) const
{
    if (! juce::isPositiveAndBelow (index, entries.size()))
        return {};
    const float u = scale(), r = rowHeight();
    const auto& e = entries.getReference (index);
    const float y = 2.0f + (float) index * (r + 2.0f);
    float x = 14.0f + uiFontSemiBold (nameFontSize).getStringWidthFloat (e.name);
    // In a list 200 px wide at scale 1, x stops at 164, which puts the badge of an entry without a
    // pill at 170 to 188.
    x = juce::jmin (x, (float) getWidth() - 18.0f - 18.0f * u); // the name gives way to the badge
    if (e.audioUnit)
        x += 4.0f + 26.0f * u;
    const float d = 18.0f * u;
    return { x + 6.0f, y + (r - d) / 2.0f, d, d };
}

juce::Rectangle<int> SynthListBox::guideBounds (int index) const
{
    return badgeArea (index).toNearestInt();
}

// The first match wins, so the order of the tests matters: a note holding both "ready" and "crash"
// is red, and "effect plugin" outranks both.
juce::Colour SynthListBox::badgeColour (const juce::String& note)
{
    if (note.isEmpty())
        return juce::Colour (0xff64748b);
    const auto n = note.toLowerCase();
    if (n.contains ("effect plugin"))
        return juce::Colour (0xff38bdf8);
    for (const char* w : { "no mpe", "not supported", "basic midi only", "crash" })
        if (n.contains (w))
            return juce::Colour (0xffef4444);
    for (const char* w : { "ready", "out of the box", "mpe presets" })
        if (n.contains (w))
            return juce::Colour (0xff22c55e);
    return juce::Colour (0xfff59e0b);
}

juce::String SynthListBox::tooltipFor (const juce::String& note)
{
    if (note.isEmpty())
        return {};
    return "MPE Guide: " + glimmerkey::hosting::SynthCatalogue::guideTextForDisplay (note)
           + "\n\nRight-click: move this synth to another column";
}

int SynthListBox::rowAt (float y) const
{
    // With a pitch of 30, y = 33 gives row 1, while y = 31, in the gap, still counts as row 0.
    const int row = (int) ((y - 2.0f) / (rowHeight() + 2.0f));
    // The cast truncates toward zero, so a y just above the first row would also give row 0; the
    // test against 2 rules that out.
    return y >= 2.0f && juce::isPositiveAndBelow (row, entries.size()) ? row : -1;
}

void SynthListBox::paint (juce::Graphics& g)
{
    badges.clear();
    const float u = scale(), r = rowHeight(), w = (float) getWidth();
    for (int i = 0; i < entries.size(); ++i)
    {
        const float y = 2.0f + (float) i * (r + 2.0f);
        // Rows go downwards, so once one starts below the bottom edge the rest do too.
        if (y > (float) getHeight())
            break;
        const auto& e = entries.getReference (i);
        const bool hovered = i == hoveredRow;
        const juce::Rectangle<float> row (2.0f, y, w - 4.0f, r);
        if (hovered)
        {
            g.setColour (juce::Colour (0xff0f1722));
            g.fillRoundedRectangle (row, 3.0f);
            g.setColour (accent.withAlpha (0.35f));
            g.drawRoundedRectangle (row.reduced (0.5f), 3.0f, 1.0f);
        }
        else if (i > 0)
        {
            g.setColour (juce::Colour (0xff141b26));
            // The line lies in the gap above the row, so the first row has none, and a hovered row
            // shows its outline instead.
            g.fillRect (10.0f, y - 1.0f, w - 20.0f, 1.0f);
        }
        g.setColour (accent.withAlpha (hovered ? 0.95f : 0.3f));
        g.fillRoundedRectangle (5.0f, y + 0.28f * r, 2.0f, 0.44f * r, 1.0f);

        const auto nameFont = uiFontSemiBold (nameFontSize);
        g.setFont (nameFont);
        g.setColour (juce::Colour (0xffe2e8f0));
        g.drawText (e.name, juce::Rectangle<float> (14.0f, y, w - 18.0f, r), juce::Justification::centredLeft, true);
        const float nameW = nameFont.getStringWidthFloat (e.name);
        if (e.audioUnit)
        {
            const juce::Rectangle<float> pill (14.0f + nameW + 4.0f, y + (r - 14.0f * u) / 2.0f, 26.0f * u, 14.0f * u);
            // The literal has no alpha byte and would be fully transparent by itself; withAlpha
            // supplies the opacity.
            g.setColour (juce::Colour (0x6366f1).withAlpha (0.2f));
            g.fillRoundedRectangle (pill, 3.0f);
            g.setColour (juce::Colour (0xff818cf8));
            g.setFont (uiFontSemiBold (8.0f));
            g.drawText ("AU", pill, juce::Justification::centred);
        }
        const auto badge = badgeArea (i);
        const auto colour = badgeColour (e.note);
        g.setColour (colour.withAlpha (hovered ? 0.7f : 0.25f));
        g.fillEllipse (badge);
        g.setColour (colour.withAlpha (hovered ? 1.0f : 0.6f));
        g.drawEllipse (badge, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (hovered ? 1.0f : 0.7f));
        g.setFont (uiFontSemiBold (12.0f));
        g.drawText ("?", badge, juce::Justification::centred);
        badges[i] = badge;

        if (e.name.contains ("Glimmerkey"))
        {
            // Leaves room for the badge: at scale 1 a name 100 px wide puts the label at 144, 6 px
            // after a badge that ends at 138.
            const float x = 14.0f + nameW + 6.0f + 18.0f * u + 6.0f * u;
            const bool synth = e.name.contains ("Synth");
            g.setFont (uiFontSemiBold (9.0f));
            g.setColour (juce::Colour (synth ? 0xff94a3b8 : 0xfff59e0b));
            g.drawText (synth ? "BASIC SYNTH, SAMPLER, .SF2 LOADER" : "WORK IN PROGRESS",
                        juce::Rectangle<float> (x, y, juce::jmax (10.0f, w - 8.0f - x), r), juce::Justification::centredLeft, true);
        }
    }
}

void SynthListBox::mouseMove (const juce::MouseEvent& e)
{
    const int row = rowAt (e.position.y);
    // Moves within one row skip the repaint; the cursor and tooltip are set on every move.
    if (row != hoveredRow)
    {
        hoveredRow = row;
        repaint();
    }
    setMouseCursor (row >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    setTooltip (row >= 0 ? tooltipFor (entries.getReference (row).note) : juce::String());
}

void SynthListBox::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow >= 0)
    {
        hoveredRow = -1;
        repaint();
    }
    setTooltip ({});
}

void SynthListBox::mouseUp (const juce::MouseEvent& e)
{
    const int row = rowAt (e.position.y);
    if (row < 0)
        return;
    // A copy, so the entry stays valid even if a callback replaces the list through setEntries.
    const auto entry = entries[row];
    // Tested before the badge, so a right click on the badge also opens the column menu.
    if (e.mods.isPopupMenu())
    {
        if (onEntryRightClicked)
            onEntryRightClicked (entry);
        return;
    }
    // The margin makes the 18 px badge a 26 px target at scale 1. A click here asks for the guide
    // and returns, so it does not load the entry as well.
    if (badgeArea (row).expanded (4.0f).contains (e.position))
    {
        const auto text = entry.note.isNotEmpty()
                              ? entry.note
                              : entry.name + " may or may not be MPE compatible.\nPlease refer to " + entry.name
                                    + "'s documentation for MPE setup instructions.";
        if (onGuideRequested)
            onGuideRequested (entry.name, text);
        return;
    }
    // The built-in synth's entry has no path: an empty file stands for it.
    if (onEntryClicked)
        onEntryClicked (entry.path.isEmpty() ? juce::File() : juce::File::createFileWithoutCheckingPath (entry.path));
}
