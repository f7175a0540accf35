/*
 * Paints the synth view's full-view screens straight into a Graphics, with no component or stored
 * state of its own. Both message screens centre on the same anchor, half the view's width and 42%
 * of its height, and place everything at fixed pixel offsets from it. The detached screen takes
 * two steps: layOutDetached writes the button areas into the state, then paintDetached reads them
 * along with the hover flags, so the layout must come first and use the same view. Coordinates
 * start at 0, so a view is expected to have its origin there.
 */
#include "views/synth/SynthViewScreens.h"

#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace synth_screens
{
namespace
{
// Runs f over red, green and blue and keeps alpha. The cast to uint8 drops the fraction, and f has
// to stay within 0 to 255 because converting a float outside that range is undefined.
juce::Colour channels (juce::Colour c, const std::function<float (float)>& f)
{
    return juce::Colour ((juce::uint8) f (c.getRed()), (juce::uint8) f (c.getGreen()), (juce::uint8) f (c.getBlue()), c.getAlpha());
}

// Brightness here is that of the strongest channel, so a saturated colour counts as light too:
// pure blue has brightness 1.0.
bool lightTheme (const glimmerkey::prefs::ThemeStore& themes)
{
    return themes.background().getBrightness() > 0.5f;
}

juce::Colour primaryText (const glimmerkey::prefs::ThemeStore& themes)
{
    return juce::Colour (lightTheme (themes) ? 0xff111111 : 0xfff1f5f9);
}

juce::Colour secondaryText (const glimmerkey::prefs::ThemeStore& themes)
{
    return juce::Colour (lightTheme (themes) ? 0xff555555 : 0xffb0bec5);
}

// One colour gives the fill, outline and text at rising opacity, and hovering raises all three, so
// a caller picks a button's look with a single colour.
void paintButton (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, juce::Colour colour, bool hovered)
{
    g.setColour (colour.withAlpha (hovered ? 0.3f : 0.18f));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (colour.withAlpha (hovered ? 0.9f : 0.55f));
    g.drawRoundedRectangle (area, 3.0f, 1.5f);
    g.setColour (colour.withAlpha (hovered ? 1.0f : 0.85f));
    g.setFont (glimmerkey::uikit::uiFontSemiBold (13.0f));
    g.drawText (text, area, juce::Justification::centred, false);
}
} // namespace

void paintBackground (juce::Graphics& g, const glimmerkey::prefs::ThemeStore& theme, juce::Rectangle<int> view, bool editorGradient)
{
    const auto bg = theme.background();
    const float h = (float) view.getHeight();
    if (editorGradient)
    {
        const bool light = bg.getBrightness() > 0.5f;
        // A dark background is lifted towards white by shrinking each channel's distance from 255:
        // 20 becomes 255 - 235 * 0.943 = 33. A light one starts from its own colour, as it has
        // little room to go brighter.
        const auto top = light ? bg : channels (bg, [] (float c) { return 255.0f - (255.0f - c) * 0.9433963f; });
        // Both kinds darken towards the bottom, the dark one more strongly: 20 falls to 14 on a
        // dark skin, 240 to 226 on a light one.
        const auto bottom = channels (bg, [light] (float c) { return c * (light ? 0.9433963f : 0.7407407f); });
        g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, h, false));
        g.fillRect (view);
        // A one-pixel line along the top edge, faint black on a light skin and faint white on a
        // dark one, so that it shows against either.
        g.setColour (juce::Colour (light ? 0x14000000 : 0x0dffffff));
        g.fillRect (0, 0, view.getWidth(), 1);
        return;
    }
    const auto shade = theme.panelShade();
    // A bright panel shade is not scaled down, as the result would still be a mid tone; it gets a
    // fixed near-black instead. A dark shade keeps its hue at about 56% strength, so a channel of
    // 100 becomes 56.
    const auto base = shade.getBrightness() > 0.5f ? juce::Colour (0xff070a0e) : channels (shade, [] (float c) { return c * 0.56179774f; });
    g.setGradientFill (juce::ColourGradient (theme.panelShadeDeep(), 0.0f, 0.0f, base, 0.0f, h, false));
    g.fillRect (view);
}

void paintLoading (juce::Graphics& g, const glimmerkey::prefs::ThemeStore& themes, juce::Rectangle<int> view, const juce::String& loadingText)
{
    const float cx = (float) view.getWidth() / 2.0f, cy = 0.42f * (float) view.getHeight();
    const float alphas[] = { 0.06f, 0.09f, 0.12f, 0.15f };
    const float radii[] = { 64.0f, 50.0f, 36.0f, 22.0f };
    // The discs share a centre and go from largest to smallest, so their alphas build up inwards.
    // The outer ring has 6% green, while the middle, under all four, reaches about 36% (1 - 0.94 *
    // 0.91 * 0.88 * 0.85).
    for (int i = 0; i < 4; ++i)
    {
        g.setColour (juce::Colour (0xff22c55e).withAlpha (alphas[i]));
        g.fillEllipse (cx - radii[i], cy - radii[i], radii[i] * 2.0f, radii[i] * 2.0f);
    }
    g.setColour (juce::Colour (0x8022c55e));
    g.fillEllipse (cx - 8.0f, cy - 8.0f, 16.0f, 16.0f);
    g.setColour (juce::Colour (0xff22c55e));
    g.fillEllipse (cx - 4.0f, cy - 4.0f, 8.0f, 8.0f);
    g.setColour (primaryText (themes));
    g.setFont (glimmerkey::uikit::uiFontSemiBold (20.0f));
    g.drawText (loadingText.isNotEmpty() ? "Loading " + loadingText + "..." : juce::String ("Loading plugin..."),
                juce::Rectangle<float> (0.0f, cy + 60.0f, (float) view.getWidth(), 30.0f), juce::Justification::centred, false);
    g.setColour (secondaryText (themes));
    g.setFont (glimmerkey::uikit::uiFont (12.0f));
    g.drawText ("First load after an update is the slowest - cached after that",
                juce::Rectangle<float> (0.0f, cy + 88.0f, (float) view.getWidth(), 20.0f), juce::Justification::centred, false);
}

// Sets the three areas and leaves the hover flags as they are. The two upper buttons stand 12
// pixels apart around the centre line: one ends at u - 6, the other starts at u + 6.
void layOutDetached (DetachedScreenState& s, juce::Rectangle<int> view)
{
    const float u = (float) view.getWidth() / 2.0f, o = 0.42f * (float) view.getHeight();
    s.redock = { u - 116.0f, o + 105.0f, 110.0f, 32.0f };
    s.showSynth = { u + 6.0f, o + 105.0f, 110.0f, 32.0f };
    // The pin's area is larger than what is drawn for it: it encloses the 14-pixel box and the
    // start of the label beside it, with a 4-pixel margin around the box at the left, top and
    // bottom.
    s.pin = { u - 69.0f, o + 146.0f, 140.0f, 22.0f };
}

void paintDetached (juce::Graphics& g, const glimmerkey::prefs::ThemeStore& themes, const DetachedScreenState& s, juce::Rectangle<int> view, const juce::String& name, bool pinned)
{
    // These must stay the same formulas as in layOutDetached. The buttons are drawn from the
    // stored areas but the pin's box and label from this anchor, so a change to one alone would
    // part the drawn pin from its area.
    const float u = (float) view.getWidth() / 2.0f, o = 0.42f * (float) view.getHeight();
    g.setColour (juce::Colour (0x2638bdf8));
    g.drawEllipse (u - 30.0f, o - 30.0f, 60.0f, 60.0f, 2.0f);
    g.setColour (juce::Colour (0x6638bdf8));
    g.fillEllipse (u - 6.0f, o - 6.0f, 12.0f, 12.0f);
    g.setColour (primaryText (themes));
    g.setFont (glimmerkey::uikit::uiFontSemiBold (18.0f));
    g.drawText ("Synth Detached", juce::Rectangle<float> (0.0f, o + 45.0f, (float) view.getWidth(), 30.0f), juce::Justification::centred, false);
    g.setColour (secondaryText (themes));
    g.setFont (glimmerkey::uikit::uiFont (13.0f));
    g.drawText ((name.isNotEmpty() ? name : juce::String ("Synth")) + " is in a separate window",
                juce::Rectangle<float> (0.0f, o + 70.0f, (float) view.getWidth(), 24.0f), juce::Justification::centred, false);

    paintButton (g, s.redock, "Re-dock", juce::Colour (0xff38bdf8), s.hoverRedock);
    paintButton (g, s.showSynth, "Show Synth", juce::Colour (0xff94a3b8), s.hoverShowSynth);

    const auto colour = juce::Colour (pinned ? 0xff4ade80 : 0xff94a3b8);
    const juce::Rectangle<float> box { u - 65.0f, o + 150.0f, 14.0f, 14.0f };
    g.setColour (colour.withAlpha (s.hoverPin ? 0.3f : 0.18f));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (colour.withAlpha (s.hoverPin ? 0.9f : 0.55f));
    g.drawRoundedRectangle (box, 3.0f, 1.0f);
    if (pinned)
    {
        g.setColour (juce::Colour (0xff4ade80));
        // Two strokes make the tick, meeting at (u - 59, o + 160). All three of its points lie
        // inside the box, which spans u - 65 to u - 51 and o + 150 to o + 164.
        g.drawLine (u - 62.0f, o + 157.0f, u - 59.0f, o + 160.0f, 2.0f);
        g.drawLine (u - 59.0f, o + 160.0f, u - 54.0f, o + 154.0f, 2.0f);
    }
    g.setColour (colour.withAlpha (s.hoverPin ? 1.0f : 0.7f));
    g.setFont (glimmerkey::uikit::uiFont (12.0f));
    g.drawText (pinned ? "Pinned" : "Auto", juce::Rectangle<float> (u - 45.0f, o + 150.0f, 100.0f, 14.0f), juce::Justification::centredLeft,
                false);
}
} // namespace synth_screens
