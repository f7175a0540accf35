/*
 * Cuts a guide text into numbered steps and shows them on a centred card above a dark veil. The
 * constructor splits the text once with `stepsFor`; after that the two hover flags are the state
 * that changes. `layout` works out the rectangles afresh from the bounds, the UI scale and the
 * wrapped height of each step, and painting, hovering and pressing all start from it, so they
 * agree on where things lie. Each way out ends in `close`, which leaves the rest to the owner's
 * `onClose`.
 */
#include "views/routing/MpeGuideDialog.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

namespace
{
/** A step's text as it wraps at `width`. */
juce::TextLayout wrappedStep (const juce::String& text, float width)
{
    juce::AttributedString s;
    s.append (text, glimmerkey::uikit::uiFont (15.0f), juce::Colours::white.withAlpha (0.9f));
    s.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    // Keeps the line at least one pixel wide, even if a tiny scale shrinks the computed width to
    // nothing.
    layout.createLayout (s, juce::jmax (1.0f, width));
    return layout;
}

// The 540 wide card less a margin of 28 on both sides, the 24 wide badge and the 12 after it: 448
// at scale 1. `layout` starts the text 36 into the row, the same 12 + 24, so the figures must
// change together.
float stepTextWidth (float s)
{
    return 540.0f * s - 2.0f * 28.0f * s - (12.0f * s + 24.0f * s);
}
} // namespace

MpeGuideDialog::MpeGuideDialog (const glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore, const juce::String& guideTitle,
                                const juce::String& text)
    : preferences (preferenceStore), themes (themeStore), title (guideTitle)
{
    steps = stepsFor (text);
    // A wider test than the one in `stepsFor`: a text with "No MPE" but neither of the other marks
    // gets the pitch-wheel subtitle and still shows its own steps.
    noMpe = text.contains ("No MPE");
    setWantsKeyboardFocus (true);
}

juce::StringArray MpeGuideDialog::stepsFor (const juce::String& text)
{
    // A synth without MPE support gets the plug-in's own pitch-wheel set-up.
    if (text.contains ("No MPE") && (text.contains ("basic MIDI only") || text.contains ("(original)")))
        return { "Switch to Pitchwheel mode in MIDI Settings", "Set the plugin's pitch bend range to match Glimmerkey's Pitch Wheel range" };
    // With U+001F in the text, commas stay inside a step; without it, "Open settings, Enable MPE,
    // , Save" gives three steps, as the blank part is dropped.
    const auto separator = text.containsChar ((juce::juce_wchar) 0x1f) ? juce::String::charToString (0x1f) : juce::String (",");
    juce::StringArray parts;
    parts.addTokens (text, separator, {});
    parts.trim();
    parts.removeEmptyStrings();
    // Even a text of nothing but separators gives one step, so the card has at least one row.
    if (parts.isEmpty())
        parts.add (text);
    return parts;
}

juce::String MpeGuideDialog::subtitle() const
{
    return noMpe ? "PITCH WHEEL SETUP" : "MPE SETUP GUIDE";
}

MpeGuideDialog::Layout MpeGuideDialog::layout() const
{
    const float s = preferences.uiScaleFactor();
    const float t = stepTextWidth (s);
    std::vector<float> rowHeights;
    float rowsTotal = 0.0f;
    for (const auto& step : steps)
    {
        // Padding of 10 above and below, with at least the badge's 24 between: at scale 1 a text
        // 18 high gives max(22, 24) + 20 = 44, one 40 high gives 64.
        const float h = 2.0f * 10.0f * s + juce::jmax (wrappedStep (step, t).getHeight() + 4.0f * s, 24.0f * s);
        rowHeights.push_back (h);
        rowsTotal += h;
    }
    Layout out;
    const float cardW = 540.0f * s;
    // Besides its rows the card needs 142 at scale 1: 74 above them (18 + 30 + 26 in the offsets
    // below), then 8, the 32 high button and 28 under it. Two rows of 44 give 230; a single one
    // would give 186 and is raised to 200.
    const float cardH = juce::jmax (rowsTotal + 64.0f * s + 58.0f * s + 20.0f * s, 200.0f * s);
    out.card = getLocalBounds().toFloat().withSizeKeepingCentre (cardW, cardH);
    const auto& card = out.card;
    out.heading = { card.getX() + 28.0f * s, card.getY() + 18.0f * s, 540.0f * s - 56.0f * s - 30.0f * s, 24.0f * s };
    out.close = { card.getRight() - 40.0f * s, card.getY() + 14.0f * s, 26.0f * s, 26.0f * s };
    out.subtitle = { out.heading.getX(), out.heading.getY() + 30.0f * s, 200.0f * s, 16.0f * s };
    float y = out.subtitle.getY() + 26.0f * s;
    // `rows` and `texts` get one entry per step in step order, as `paint` uses one index for all
    // three.
    for (const float h : rowHeights)
    {
        out.rows.push_back ({ out.heading.getX(), y, card.getRight() - 28.0f * s - out.heading.getX(), h });
        out.texts.push_back ({ out.heading.getX() + 36.0f * s, y + 10.0f * s, t, h - 20.0f * s });
        y += h;
    }
    out.ok = { card.getCentreX() - 50.0f * s, y + 8.0f * s, 100.0f * s, 32.0f * s };
    return out;
}

void MpeGuideDialog::paint (juce::Graphics& g)
{
    using namespace glimmerkey;
    const float s = preferences.uiScaleFactor();
    const auto at = layout();
    const auto accent = themes.accent();

    g.fillAll (juce::Colour (0xcc000000));

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xf20e1220), at.card.getY(), juce::Colour (0xf2060a12), at.card.getBottom()));
    g.fillRoundedRectangle (at.card, 10.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (at.card.reduced (0.5f), 10.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (18.0f));
    g.drawText (title, at.heading, juce::Justification::centredLeft, true);

    uikit::drawCloseIcon (g, at.close, closeHovered);

    g.setColour (accent);
    g.setFont (uikit::uiFontSemiBold (11.0f));
    g.drawText (subtitle(), at.subtitle, juce::Justification::centredLeft, false);

    const float t = stepTextWidth (s);
    for (size_t i = 0; i < at.rows.size(); ++i)
    {
        const auto& row = at.rows[i];
        const juce::Rectangle<float> badge (row.getX(), row.getY() + 10.0f * s, 24.0f * s, 24.0f * s);
        g.setColour (accent.withAlpha (0.2f));
        g.fillEllipse (badge);
        g.setColour (accent);
        g.drawEllipse (badge, 1.0f);
        g.setFont (uikit::uiFontSemiBold (12.0f).withExtraKerningFactor (0.01f));
        g.drawText (juce::String ((int) i + 1), badge, juce::Justification::centred, false);
        // Has to wrap at the width `layout` measured with, or the text could need more lines than
        // its row has room for.
        wrappedStep (steps[(int) i], t).draw (g, at.texts[i]);
        if (i + 1 < at.rows.size())
        {
            g.setColour (juce::Colours::white.withAlpha (0.06f));
            g.fillRect (juce::Rectangle<float> (at.texts[i].getX(), row.getBottom() - 1.0f, at.card.getRight() - 28.0f * s - at.texts[i].getX(), 1.0f));
        }
    }

    const auto& ok = at.ok;
    const auto okShape = uikit::roundedTabPath (ok, 3.0f, 6.0f);
    g.setGradientFill (juce::ColourGradient::vertical (okHovered ? accent : accent.darker (0.1f), ok.getY(),
                                                       accent.darker (okHovered ? 0.2f : 0.4f), ok.getBottom()));
    g.fillPath (okShape);
    g.setColour (accent.darker (0.5f));
    g.strokePath (okShape, juce::PathStrokeType (0.8f));
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.fillRect (juce::Rectangle<float> (ok.getX() + 4.0f, ok.getY(), juce::jmax (0.0f, ok.getWidth() - 11.0f), 1.2f));
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (14.0f));
    g.drawText ("OK", ok, juce::Justification::centred, false);
}

void MpeGuideDialog::mouseMove (const juce::MouseEvent& e)
{
    const auto at = layout();
    const bool overClose = at.close.contains (e.position), overOk = at.ok.contains (e.position);
    setMouseCursor (overClose || overOk ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    // Moves that stay within the same area need no repaint.
    if (overClose == closeHovered && overOk == okHovered)
        return;
    closeHovered = overClose;
    okHovered = overOk;
    repaint();
}

void MpeGuideDialog::mouseExit (const juce::MouseEvent&)
{
    if (closeHovered || okHovered)
    {
        closeHovered = okHovered = false;
        repaint();
    }
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void MpeGuideDialog::mouseDown (const juce::MouseEvent& e)
{
    // The component reaches beyond the card, so presses on the veil arrive here too; a press on
    // the card away from both buttons does nothing.
    const auto at = layout();
    if (at.close.contains (e.position) || at.ok.contains (e.position) || ! at.card.contains (e.position))
        close();
}

bool MpeGuideDialog::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Return is matched by key code with Shift, Ctrl and Alt ruled out by hand, while the
    // comparison with `escapeKey` itself demands that no modifier is held. Other keys return false
    // and go on to the parent components.
    const bool plainReturn = key.getKeyCode() == juce::KeyPress::returnKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    if (key != juce::KeyPress::escapeKey && ! plainReturn)
        return false;
    close();
    return true;
}

void MpeGuideDialog::close()
{
    if (onClose)
        onClose();
}
