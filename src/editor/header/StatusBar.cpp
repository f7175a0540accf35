/*
 * Shows one status text at a time, as a two-line chord box or as a one-line hint pill, and fades
 * it out after it is cleared. The target fields hold what is wanted and the shown fields what is
 * on screen, so a cleared text stays readable while tick() lowers the fade. tick() has to be
 * called regularly, since it alone moves the fade and the hover emphasis between updates. Painting
 * also measures the box and stores it in boxBounds, so those bounds are as old as the last paint.
 */
#include "editor/header/StatusBar.h"

#include "editor/header/HeaderBox.h"
#include "pianoroll/paint/ToolIcons.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
namespace
{
const juce::Colour textColour { 0xffe2e8f0 };

// Text in the accent colour lies on a nearly black background, so a dark accent is brightened to
// stay readable.
juce::Colour accentColour (const prefs::ThemeStore& themes)
{
    auto accent = themes.accent();
    return accent.getPerceivedBrightness() < 0.45f ? accent.brighter (0.9f) : accent;
}

/** The roll's tool pictures, shared by every bar of the process. */
const pianoroll::ToolIconSet& statusToolIcons()
{
    static const pianoroll::ToolIconSet icons;
    return icons;
}

/** A hint carries a tool's icon when it names a tool that has a picture (-1: none). */
bool statusHasIcon (int icon)
{
    return ! statusToolIcons().outline (icon).isEmpty();
}

void paintBackground (juce::Graphics& g, juce::Rectangle<float> box, float radius, float a)
{
    g.setColour (juce::Colours::black.withAlpha (a * 217.0f / 255.0f));
    g.fillRoundedRectangle (box, radius);
    g.setColour (juce::Colours::white.withAlpha (a * 48.0f / 255.0f));
    // Moved in by half a pixel so the one-pixel outline falls inside the box and isn't cut at the
    // component's edge.
    g.drawRoundedRectangle (box.reduced (0.5f), radius, 1.0f);
}
} // namespace

StatusBar::StatusBar (const prefs::ThemeStore& themesToUse, const prefs::Preferences& preferencesToUse)
    : themes (themesToUse), preferences (preferencesToUse)
{
    // The mouse goes through to what lies below, so mouseOverBox can't come from this component's
    // own mouse callbacks.
    setInterceptsMouseClicks (false, false);
}

juce::String StatusBar::chordMarker()
{
    return juce::String::charToString ((juce::juce_wchar) 0x266B);
}

void StatusBar::setStatus (const juce::String& prefix, const juce::String& text, int icon)
{
    // Targets are set before the early return: after clearStatus() the shown text may still match,
    // and only a non-empty target makes tick() fade it back in.
    targetPrefix = prefix;
    targetText = text;
    targetIcon = icon;
    // The same content asked again while it fades out fades back in rather than jumping.
    if (prefix == shownPrefix && text == shownText && icon == shownIcon)
        return;
    shownPrefix = prefix;
    shownText = text;
    shownIcon = icon;
    // New content appears at full strength at once; only a returning text fades in.
    fade = 1.0f;
    repaint();
}

// Leaves the shown fields alone, so the text can fade out in tick().
void StatusBar::clearStatus()
{
    targetText = {};
    targetPrefix = {};
    targetIcon = -1;
}

void StatusBar::tick()
{
    const float wanted = mouseOverBox ? 1.0f : 0.0f;
    if (std::abs (emphasis - wanted) > 0.001f)
    {
        // Covers a quarter of the remaining distance per tick (0, 0.25, 0.44, ...). That never
        // quite arrives, so the last 0.001 is snapped and the repaints stop.
        emphasis += (wanted - emphasis) * 0.25f;
        if (std::abs (emphasis - wanted) <= 0.001f)
            emphasis = wanted;
        repaint();
    }
    if (targetText.isNotEmpty())
    {
        if (fade < 1.0f)
        {
            fade = juce::jmin (1.0f, fade + 0.1f);
            repaint();
        }
    }
    else if (fade > 0.0f)
    {
        // A full fade-out takes 17 ticks. The shown text is dropped at the end, so asking for it
        // again later counts as new content.
        fade = juce::jmax (0.0f, fade - 0.06f);
        if (fade <= 0.0f)
        {
            shownPrefix = {};
            shownText = {};
        }
        repaint();
    }
}

// Parts beginning with "Key" go to the second line and the others to the first, each in their
// given order. "C | E | Key: C" gives "C   E" above "Key: C". Without any other part the first
// line is a dash, so it is never blank.
std::pair<juce::String, juce::String> StatusBar::chordLines (const juce::String& text)
{
    juce::StringArray first, second;
    for (auto part : juce::StringArray::fromTokens (text, "|", {}))
    {
        part = part.trim();
        if (part.isEmpty())
            continue;
        (part.startsWith ("Key") ? second : first).add (part);
    }
    auto top = first.joinIntoString ("   ");
    if (top.isEmpty())
        top = juce::String::charToString ((juce::juce_wchar) 0x2014);
    return { top, second.joinIntoString ("   ") };
}

void StatusBar::paint (juce::Graphics& g)
{
    if (shownText.isEmpty() || fade <= 0.0f)
    {
        // With nothing on screen the box has no area, and the next chord box starts from its own
        // width again.
        boxBounds = {};
        chordBoxWidth = 0.0f;
        return;
    }
    if (isChordReadout())
        paintChordBox (g);
    else
        paintHintPill (g);
}

void StatusBar::paintChordBox (juce::Graphics& g)
{
    const float s = headerbox::uiScale (preferences);
    const float w = (float) getWidth(), h = (float) getHeight();
    // Half strength at rest, full strength once the hover emphasis reaches 1.
    const float a = fade * (0.5f + 0.5f * emphasis);
    const auto [top, bottom] = chordLines (shownText);
    const auto firstFont = uikit::uiFontSemiBold (11.5f), secondFont = uikit::uiFont (10.5f);
    const float wider = juce::jmax (firstFont.getStringWidthFloat (top), secondFont.getStringWidthFloat (bottom));
    // The width only grows while a text is shown, so the box doesn't twitch as chords change:
    // after a 104 px chord, one that needs 84 px still gets 104.
    chordBoxWidth = juce::jmax (chordBoxWidth, 24.0f * s + wider);
    const float boxW = juce::jmin (chordBoxWidth, w);
    // A negative anchorX means no anchor, and the box is centred.
    const float centre = anchorX < 0.0f ? w / 2.0f : anchorX;
    // Keeps the box inside the bar: 100 px wide and anchored at 20, it would start at -30 and is
    // moved to 0.
    const float x = juce::jlimit (0.0f, juce::jmax (0.0f, w - boxW), centre - boxW / 2.0f);
    boxBounds = { x, h - 38.0f * s - 1.0f, boxW, 38.0f * s };
    paintBackground (g, boxBounds, 4.0f * s, a);
    const auto inner = boxBounds.reduced (8.0f * s, 0.0f);
    g.setFont (firstFont);
    g.setColour (textColour.withAlpha (a));
    g.drawText (top, juce::Rectangle<float> (inner.getX(), boxBounds.getY() + 3.0f * s, inner.getWidth(), 16.0f * s),
                juce::Justification::centred, true);
    g.setFont (secondFont);
    g.setColour (accentColour (themes).withAlpha (0.9f * a));
    g.drawText (bottom, juce::Rectangle<float> (inner.getX(), boxBounds.getY() + 19.0f * s, inner.getWidth(), 16.0f * s),
                juce::Justification::centred, true);
}

void StatusBar::paintHintPill (juce::Graphics& g)
{
    const float s = headerbox::uiScale (preferences);
    const float w = (float) getWidth(), h = (float) getHeight();
    const float a = fade;
    const float pillH = juce::jmin (22.0f * s, h);
    const auto font = uikit::uiFont (11.0f);
    const auto headFont = uikit::uiFontBold (11.5f);
    // Text before the first bar becomes the bold head with a colon; without a bar the whole text
    // is one plain hint.
    const int bar = shownText.indexOfChar ('|');
    const auto head = bar >= 0 ? shownText.substring (0, bar).trim() + ":" : juce::String();
    const auto rest = bar >= 0 ? shownText.substring (bar + 1) : shownText;

    // Space before the text, counted into the pill's width. The drawing code below advances x past
    // the same icon or prefix, so a change to one slot has to be made in both places.
    float lead = 8.0f * s;
    const bool withIcon = statusHasIcon (shownIcon);
    if (withIcon)
        lead += 16.0f * s + 10.0f;
    else if (shownPrefix.isNotEmpty())
        lead += 20.0f * s + 6.0f;
    const float headSlot = bar >= 0 ? headFont.getStringWidthFloat (head) + 7.0f * s : 0.0f;
    // The hint's parts that fit whole: a part that would be cut (the last ones in a narrow
    // window) is left out with its separator, so the hint never ends in "...".
    const auto separator = juce::String ("  |  ");
    const float separatorWidth = font.getStringWidthFloat (separator);
    juce::StringArray parts;
    float partsWidth = 0.0f;
    if (bar >= 0)
        for (auto part : juce::StringArray::fromTokens (rest, "|", {}))
        {
            part = part.trim();
            const float needed = font.getStringWidthFloat (part) + (parts.isEmpty() ? 0.0f : separatorWidth);
            // The first part is taken whatever its width, and drawText shortens it if need be. The
            // loop stops at the first later part that doesn't fit, so the order has no gaps. With
            // w = 300 at scale 1, lead 8 and head 60, 220 px remain: parts needing 100 and 105
            // fit, the next needing 45 does not.
            if (! parts.isEmpty() && 12.0f * s + lead + headSlot + partsWidth + needed > w)
                break;
            parts.add (part);
            partsWidth += needed;
        }
    const float content = lead + headSlot + (bar >= 0 ? partsWidth : font.getStringWidthFloat (rest.trim()));
    boxBounds = { 0.0f, h - pillH + 1.0f, juce::jmin (12.0f * s + content, w), pillH - 2.0f };
    paintBackground (g, boxBounds, 4.0f * s, a);

    float x = boxBounds.getX() + 4.0f * s;
    const float right = boxBounds.getRight();
    // Gives a slot at the current x, which is captured by reference, and cuts it at the pill's
    // right edge, so a slot never sticks out or gets a negative width.
    const auto row = [&] (float width) { return juce::Rectangle<float> (x, boxBounds.getY(), juce::jmax (0.0f, juce::jmin (width, right - x)), boxBounds.getHeight()); };
    if (withIcon)
    {
        // The tool's own picture, as on its button in the roll's tool strip.
        const auto square = juce::Rectangle<float> (x + 6.0f, boxBounds.getCentreY() - 8.0f * s, 16.0f * s, 16.0f * s);
        statusToolIcons().draw (g, shownIcon, square, 16.0f * s, textColour.withAlpha (a));
        x += 16.0f * s + 10.0f;
    }
    else if (shownPrefix.isNotEmpty())
    {
        g.setFont (uikit::uiFont (13.0f));
        g.setColour (juce::Colour (0xff94a3b8).withAlpha (a));
        g.drawText (shownPrefix, row (20.0f * s + 6.0f).withTrimmedLeft (6.0f), juce::Justification::centred, false);
        x += 20.0f * s + 6.0f;
    }
    else
        x += 8.0f - 4.0f * s;

    if (bar < 0)
    {
        g.setFont (font);
        g.setColour (textColour.withAlpha (a));
        g.drawText (shownText, row (right - x), juce::Justification::centredLeft, true);
        return;
    }
    g.setFont (headFont);
    g.setColour (accentColour (themes).withAlpha (a));
    g.drawText (head, row (headSlot), juce::Justification::centredLeft, true);
    // Stops x at the right edge when the head alone fills the pill.
    x += juce::jmin (headSlot, right - x);
    g.setFont (font);
    for (int i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
        {
            g.setColour (accentColour (themes).withAlpha (0.9f * a));
            g.drawText (separator, row (separatorWidth), juce::Justification::centredLeft, false);
            x += separatorWidth;
        }
        // Nothing is left to draw into once x has reached the edge.
        if (x >= right)
            break;
        g.setColour (textColour.withAlpha (a));
        const float pw = font.getStringWidthFloat (parts[i]);
        g.drawText (parts[i], row (pw), juce::Justification::centredLeft, true);
        x += pw;
    }
}
} // namespace glimmerkey::editor
