/*
 * Lays out and paints one browser column: a header drawn by the panel itself above a viewport that
 * scrolls the list. New entries go to the list, and resized() then derives the list's height from
 * their number, so the viewport knows how far it can scroll. Header, body and rows multiply their
 * sizes by the UI scale at each layout or paint, so a change of scale needs resized() as well as a
 * repaint. The skin's accent reaches the scroll bar from paint(), while the column's own accent
 * colours the header and is handed to the list.
 */
#include "views/synth/TierPanel.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

using glimmerkey::uikit::uiCondensedFontSemiBold;
using glimmerkey::uikit::uiFont;

namespace
{
/** The column's warning, or the first of its shorter forms that fits where the header has no
    room for it whole (a narrow window at a large UI scale): a warning cut short with "..." would
    not say what is at stake. */
juce::String fittingWarning (const juce::String& warning, const juce::StringArray& shorter, const juce::Font& font, float width)
{
    // Widths are measured in the font the caller draws with. The forms are tried in order, so they
    // must run from longest to shortest: with 130 pixels of room and forms 120 and 60 wide, the
    // 120 one is taken. If none fits, the last is returned and may still be cut when drawn; with
    // no forms at all the whole warning is.
    if (font.getStringWidthFloat (warning) <= width)
        return warning;
    for (const auto& form : shorter)
        if (font.getStringWidthFloat (form) <= width)
            return form;
    return shorter.isEmpty() ? warning : shorter[shorter.size() - 1];
}
} // namespace

TierPanel::TierPanel (const glimmerkey::prefs::Preferences& preferencesToUse, const glimmerkey::prefs::ThemeStore& themeStore,
                      const juce::String& columnTitle, const juce::String& columnWarning, juce::Colour columnAccent, float rowHeight,
                      float nameFontSize)
    : title (columnTitle), warning (columnWarning), preferences (preferencesToUse), themes (themeStore), accent (columnAccent),
      listBox (preferencesToUse)
{
    listBox.accent = accent;
    listBox.unscaledRowHeight = rowHeight;
    listBox.nameFontSize = nameFontSize;
    // The false keeps ownership here: the list is a member, and the viewport must not delete it.
    view.setViewedComponent (&listBox, false);
    view.setScrollBarsShown (true, false);
    view.setScrollBarThickness (6);
    addAndMakeVisible (view);
}

void TierPanel::setEntries (glimmerkey::hosting::PluginEntryList entries)
{
    listBox.setEntries (std::move (entries));
    listBox.accent = accent;
    // The panel's own size has not changed, so nothing else would trigger a layout, yet the list's
    // height depends on the new row count.
    resized();
    // A list with as many rows as before keeps its bounds and would not repaint by itself.
    listBox.repaint();
}

void TierPanel::resized()
{
    const float s = preferences.uiScaleFactor();
    const int hh = (int) (28.0f * s);
    // The list starts 28 scaled pixels down, a little below the body's top edge at 26, so rows
    // stay off its border. A panel shorter than its header gives the viewport height 0, not a
    // negative one.
    view.setBounds (0, hh, getWidth(), juce::jmax (0, getHeight() - hh));
    const int rows = listBox.getEntries().size();
    // Keeping the list's current position preserves the scroll offset across a layout. The width
    // leaves 8 pixels for the 6-pixel scroll bar. Each row is cut to whole pixels before
    // multiplying: at scale 1.25 a row of 30 gives 39, so ten rows need 394. An empty list still
    // gets 20.
    listBox.setBounds (listBox.getX(), listBox.getY(), getWidth() - 8,
                       juce::jmax (20, (int) (s * listBox.unscaledRowHeight + 2.0f) * rows + 4));
}

void TierPanel::paint (juce::Graphics& g)
{
    const float s = preferences.uiScaleFactor();
    const float W = (float) getWidth(), H = (float) getHeight();
    // A skin change is noticed at the next paint, and the bar's colours are set again just when
    // the accent differs from the last one seen.
    if (const auto themeAccent = themes.accent(); themeAccent != lastThemeAccent)
    {
        lastThemeAccent = themeAccent;
        auto& bar = view.getVerticalScrollBar();
        bar.setColour (juce::ScrollBar::thumbColourId, themeAccent.withAlpha ((juce::uint8) 0xa6));
        bar.setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
        bar.setColour (juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
    }
    const float bodyTop = (float) (int) (26.0f * s);
    g.setColour (juce::Colour (0xff070b12));
    g.fillRoundedRectangle (0.0f, bodyTop, W, H - bodyTop, 4.0f);
    g.setColour (juce::Colour (0xff1f2937));
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp.
    g.drawRoundedRectangle (0.5f, bodyTop + 0.5f, W - 1.0f, H - bodyTop - 1.0f, 4.0f, 1.0f);

    const float headerH = (float) (int) (24.0f * s);
    const auto font = uiCondensedFontSemiBold (12.5f);
    const float slash = font.getStringWidthFloat ("// "), titleW = font.getStringWidthFloat (title);
    g.setFont (font);
    g.setColour (accent.withAlpha ((juce::uint8) 0x8c));
    g.drawText ("//", juce::Rectangle<float> (4.0f, 0.0f, slash + 2.0f, headerH), juce::Justification::centredLeft);
    g.setColour (accent);
    g.drawText (title, juce::Rectangle<float> ((float) (int) slash + 4.0f, 0.0f, (float) (int) (titleW + slash + 12.0f), headerH),
                juce::Justification::centredLeft);
    if (warning.isNotEmpty())
    {
        const float x = (float) (int) (titleW + slash + 16.0f);
        const auto warningFont = uiFont (10.0f);
        // The box ends about 60 scaled pixels before the right edge to leave room for the count.
        // With W 400, scale 1, title 60 and slashes 12 wide, it starts at 88 and is 256 wide,
        // ending at 344.
        const juce::Rectangle<float> box (x, 0.0f, W - (float) (int) (60.0f * s) - (float) (int) (titleW + slash + 12.0f), headerH);
        g.setColour (juce::Colour (0xffef4444));
        g.setFont (warningFont);
        g.drawText (fittingWarning (warning, shorterWarnings, warningFont, box.getWidth()), box, juce::Justification::centredLeft, true);
    }
    const auto countFont = uiCondensedFontSemiBold (9.5f);
    const juce::String count (listBox.getEntries().size());
    const float pw = countFont.getStringWidthFloat (count) + 12.0f * s, ph = 15.0f * s;
    // The pill is anchored 2 pixels from the right edge and grows leftwards as the count gains
    // digits.
    const juce::Rectangle<float> pill (W - pw - 2.0f, (headerH - ph) / 2.0f, pw, ph);
    g.setColour (juce::Colour (0xff0b1018));
    g.fillRoundedRectangle (pill, 3.0f);
    g.setColour (juce::Colour (0xff1f2937));
    g.drawRoundedRectangle (pill, 3.0f, 1.0f);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (countFont);
    g.drawText (count, pill, juce::Justification::centred);
}
