/*
 * Paints the header bar from left to right out of boxes that the layout has already placed and
 * that are looked up by name. drawPlaybackBar is the entry point: it fills the background first,
 * then draws the grid-settings button, the state buttons, the playback segments, the gear and the
 * space-bar pill on top. The helpers read state, theme and processor settings and change none of
 * them; what is kept between calls is the gear's shadow picture, in RollPaintMemory. Icon shapes
 * come from the header glyph functions, and most sizes scale with the geometry's UI scale s.
 */
#include "pianoroll/paint/HeaderBarPainter.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/TransportStripLayout.h"
#include "pianoroll/paint/HeaderGlyphs.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "uikit/ShadowPictures.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll
{
namespace
{
const juce::Colour wellTop { 0xe0080c14 }, wellBottom { 0xf0040810 }, wellOutline { 0xff475569 };
const juce::Colour highlightLine { 0x15ffffff }, idleText { 0xff94a3b8 };
const juce::Colour slate { 0xff3a4a5c };

// Blends the colour channels by the fraction f but keeps c's own alpha, so a translucent theme
// colour stays as translucent as it was.
juce::Colour mixToward (juce::Colour c, juce::Colour target, float f)
{
    return c.interpolatedWith (target, f).withAlpha (c.getFloatAlpha());
}

// Draws the text twice, first in faint black one pixel lower, then in its colour. The order
// matters: the other way round the shadow would lie over the letters.
void drawShadowedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Justification j,
                       juce::Colour colour)
{
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    drawTextIn (g, text, box.translated (0.0f, 1.0f), j, false);
    g.setColour (colour);
    drawTextIn (g, text, box, j, false);
}

// A bright toolbar colour runs from itself to a slightly darker shade; a dark one is pulled 6 %
// toward slate at the top and 20 % at the bottom.
void drawBackground (juce::Graphics& g, juce::Colour t, float w, float hb)
{
    const bool light = brightnessOf (t) > 0.5f;
    const auto top = light ? t : mixToward (t, slate, 0.06f);
    const auto bottom = light ? darken (t, 0.9615385f) : mixToward (t, slate, 0.2f);
    g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, hb));
    g.fillRect (0.0f, 0.0f, w, hb);
    // A faint light line just above the bottom border: on a bar 40 high it lies at y = 38 and the
    // border at 39.
    g.setColour (juce::Colour (0x08ffffff));
    g.fillRect (0.0f, hb - 2.0f, w, 1.0f);
    if (w > 0.0f)
    {
        g.setColour (light ? darken (t, 0.8474576f) : mixToward (t, juce::Colour (0xff3a4555), 0.9f));
        g.fillRect (0.0f, 0.0f, w, 1.0f);
        g.fillRect (0.0f, hb - 1.0f, w, 1.0f);
    }
}

void drawGridSettingsButton (juce::Graphics& g, const prefs::ThemeStore& themes, juce::Rectangle<float> b, float s)
{
    // A zero buttonBg counts as a theme without a button colour, and the dark fallback is used.
    const auto raw = themes.currentTheme().buttonBg;
    const auto bg = raw != 0 ? juce::Colour (raw) : juce::Colour (0xff0a0e18);
    g.setGradientFill (juce::ColourGradient::vertical (themes.buttonEdge (juce::Colour (0xff050810)), b.getY(), bg, b.getBottom()));
    g.fillRoundedRectangle (b, 2.0f);
    g.setColour (raw != 0 && brightnessOf (bg) > 0.5f ? juce::Colour (0x10000000) : highlightLine);
    // The x and the width are numbers of their own, not taken from b: at s = 1 the line runs from
    // 8 to 31. Just its y follows the layout, so a change to the button's box has to be matched
    // here.
    g.fillRect (8.0f, b.getY(), 27.0f * s - 4.0f, 1.0f);
    g.setColour (themes.buttonHighlight (wellOutline));
    g.drawRoundedRectangle (b, 2.0f, 1.0f);
    const auto c = b.getCentre();
    juce::Path arrow;
    arrow.addTriangle (c.x - 3.8f, c.y - 2.2f, c.x + 3.8f, c.y - 2.2f, c.x, c.y + 3.0f);
    g.setColour (juce::Colour (0xffd0d8e0));
    g.fillPath (arrow);
}

void drawStateButtons (const RollPaintContext& c, float hb, float s, juce::Colour iconGrey)
{
    auto& g = c.g;
    const auto& state = c.state;
    const auto play = c.themes.playColour();
    const auto tuning = c.layout.boundsOf ("tuningPill");
    // Lit when snapping to a tuning is on and a tuning is there to snap to; the switch alone
    // leaves the fork grey.
    const bool tuningInUse = state.grid.tuningSnap && state.grid.snapTuning != nullptr;
    // The fork reaches 7 s above its middle and 7.3 s below it, so moving it up by 0.15 s centres
    // it in the bar.
    drawTuningFork (g, tuning.getCentreX(), hb * 0.5f - 0.15f * s, s, tuningInUse ? play : iconGrey);

    const auto snap = c.layout.boundsOf ("snappingPill");
    // Either kind of snapping lights the magnet.
    const bool snapping = state.grid.timeSnap || state.grid.pitchSnap;
    // The magnet is drawn in a 256-unit square, here about 21.8 px wide at s = 1. Its outline
    // spans 48 to 208 across and 48 to 224 down, so its middle is (128, 136), the offset
    // subtracted below.
    const float u = 24.0f * s * 0.909f / 256.0f;
    drawMagnet (g, { snap.getCentreX() - 128.0f * u, hb * 0.5f - 136.0f * u }, u, snapping ? play : iconGrey,
                snapping ? darken (play, 0.625f) : juce::Colour (0xff1e293b));

    const auto groove = c.layout.boundsOf ("groovePill");
    const auto& settings = state.groove.current;
    // The swing amount shapes the glyph even while the groove is inactive; activity changes just
    // the colour.
    drawSwingGlyph (g, groove.getCentreX(), hb * 0.5f, s, settings.swing, settings.isActive() ? play : iconGrey);

    const auto scale = c.layout.boundsOf ("scalePill");
    const float p = 0.72f * s;
    // The padlock needs the highlight as well as the lock. With the lock set but the highlight
    // off, the grey key is drawn and no label follows.
    if (state.scale.highlight && state.scale.lock)
        drawPadlock (g, scale.getCentre(), p, amber);
    else
        drawKeyGlyph (g, scale.getCentre(), p, state.scale.highlight ? play : iconGrey);

    if (state.scale.highlight)
    {
        const auto text = headerKeyLabelText (state.scale);
        g.setFont (uikit::uiFontSemiBold (11.0f));
        const auto box = headerKeyLabelBox (state.scale, s, hb);
        drawShadowedText (g, text, box, juce::Justification::centredLeft, state.scale.lock ? amber : play);
    }
}

struct Segment
{
    const char* id;
    const char* text;
    bool roundLeft, roundRight;
    juce::Colour selectedFill;
};

// The two flags round the left and right pair of corners, so that neighbouring segments meet with
// square edges.
juce::Path segmentPath (juce::Rectangle<float> b, bool roundLeft, bool roundRight)
{
    juce::Path p;
    p.addRoundedRectangle (b.getX(), b.getY(), b.getWidth(), b.getHeight(), 2.5f, 2.5f, roundLeft, roundRight, roundLeft,
                           roundRight);
    return p;
}

// lineInset moves the start of the top highlight and lineTrim is taken off its width; the inset is
// not subtracted by itself. The gear passes 2.5 and 5 to clear both rounded corners, while AUTO
// passes 2.5 and 2.5, so its line reaches the square right edge.
void drawWell (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> b, float lineInset, float lineTrim,
               float outlineWidth)
{
    g.setGradientFill (juce::ColourGradient::vertical (wellTop, b.getY(), wellBottom, b.getBottom()));
    g.fillPath (path);
    g.setColour (highlightLine);
    g.fillRect (b.getX() + lineInset, b.getY(), b.getWidth() - lineTrim, 1.0f);
    g.setColour (wellOutline);
    g.strokePath (path, juce::PathStrokeType (outlineWidth));
}

// Without a processor playback counts as enabled, so the bar can be drawn without one and then
// shows the mode.
bool playbackEnabled (const RollPaintContext& c)
{
    return c.processor == nullptr || processor::settingsFacet (c.processor)->processorSettings().outputEnabled.load();
}

/** The text of a selected segment or pill: white, unless a faint fill leaves the bar light under
    it (a light theme), where white would vanish: then the dark ink the light toolbar's icons use. */
juce::Colour selectedText (const RollPaintContext& c, juce::Colour fill)
{
    // A fill with alpha 0.1 leaves the toolbar colour to decide, while the opaque fill of OFF
    // hides it completely.
    const auto under = c.themes.currentTheme().toolbarBackground().overlaidWith (fill);
    return brightnessOf (under) > 0.55f ? juce::Colour (0xff0b1220) : juce::Colours::white;
}

void drawSegments (const RollPaintContext& c)
{
    auto& g = c.g;
    const bool enabled = playbackEnabled (c);
    const int mode = c.state.tool.playbackMode;
    const Segment segments[] = {
        { "playbackAuto", "AUTO", true, false, c.themes.playColour().withAlpha (0.1f) },
        { "playbackTrigger", "TRIGGER", false, false, c.themes.accent2().withAlpha (0.1f) },
        { "playbackOff", "OFF", false, true, juce::Colour (0xff5a6577) },
    };
    // Runs parallel to segments, so both arrays must keep the same order. Disabled output selects
    // OFF whatever the mode is; the mode shows again once output is enabled.
    const bool selected[] = { enabled && mode == 0, enabled && mode == 1, ! enabled };
    g.setFont (uikit::uiCondensedFontSemiBold (14.0f));
    for (int i = 0; i < 3; ++i)
    {
        const auto& seg = segments[i];
        const auto b = c.layout.boundsOf (seg.id);
        const auto path = segmentPath (b, seg.roundLeft, seg.roundRight);
        if (selected[i])
            drawNoteBody (g, path, seg.selectedFill);
        else
            drawWell (g, path, b, seg.roundLeft ? 2.5f : 0.0f, 2.5f, 0.8f);
        // Segments after the first get a dark separator on their left edge, drawn after the body
        // so that the fill does not cover it.
        if (i > 0)
        {
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.fillRect (b.getX(), b.getY() + 2.0f, 1.0f, b.getHeight() - 4.0f);
        }
        drawShadowedText (g, seg.text, b, juce::Justification::centred, selected[i] ? selectedText (c, seg.selectedFill) : idleText);
    }
}

void drawGear (const RollPaintContext& c, uikit::ShadowPictures& shadows, float s)
{
    auto& g = c.g;
    const auto b = c.layout.boundsOf ("playbackSettings");
    juce::Path body;
    body.addRoundedRectangle (b, 2.5f);
    // The shadow goes down before the well, which then covers its inner part.
    shadows.draw (g, body, juce::Colour (0x60000000), 4, { 0, 3 });
    drawWell (g, body, b, 2.5f, 5.0f, 1.0f);
    // The gear is designed in 24 units: at s = 1 a unit is about 0.64 px, which puts its ring of
    // points about 5.1 px from the centre.
    drawGearGlyph (g, b.getCentre(), 22.0f * s * 0.7f / 24.0f, juce::Colour (0xffcbd5e1));
}

void drawSpaceGroup (const RollPaintContext& c, float hb, float s, juce::Colour labelGrey)
{
    // An empty box means the layout placed no pill; the divider and the label are then left out as
    // well.
    const auto pill = c.layout.boundsOf ("spaceToggle");
    if (pill.isEmpty())
        return;
    auto& g = c.g;
    const auto gear = c.layout.boundsOf ("playbackSettings");
    // Divider and label are measured from the gear's right edge. With that edge at 300 and s = 1,
    // the divider is at 320 and the label starts at 331.
    drawHeaderDivider (g, gear.getRight() + 10.0f * s + 10.0f, hb, s, c.themes.background());
    g.setFont (uikit::uiFontSemiBold (15.0f));
    g.setColour (labelGrey);
    drawTextIn (g, "Space:", { gear.getRight() + 10.0f * s + 21.0f, 0.0f, 62.0f * s, hb }, juce::Justification::centredLeft, false);
    const bool daw = c.state.tool.spaceBarDrivesHost;
    juce::Path body;
    body.addRoundedRectangle (pill, 2.5f);
    const auto fill = (daw ? c.themes.accent2() : c.themes.accent()).withAlpha (0.1f);
    drawNoteBody (g, body, fill);
    g.setFont (uikit::uiCondensedFontSemiBold (14.0f));
    drawShadowedText (g, daw ? "DAW" : "PLUGIN", pill, juce::Justification::centred, selectedText (c, fill));
}
} // namespace

void drawHeaderDivider (juce::Graphics& g, float x, float barHeight, float s, juce::Colour background)
{
    g.setColour (juce::Colour (brightnessOf (background) > 0.5f ? 0x59555555u : 0x59b0bec5u));
    // x is rounded so that the one-pixel line does not straddle two columns and blur.
    g.fillRect ((float) juce::roundToInt (x), barHeight * 0.5f - 8.0f * s, 1.0f, 16.0f * s);
}

juce::Rectangle<int> drawPlaybackBar (const RollPaintContext& c, RollPaintMemory& memory)
{
    const float w = (float) c.geometry.width(), hb = (float) c.state.header.toolbarHeight, s = c.geometry.uiScale();
    if (w <= 0.0f || hb <= 0.0f)
        return {};
    auto& g = c.g;
    const auto& theme = c.themes.currentTheme();
    drawBackground (g, theme.toolbarBackground(), w, hb);

    const auto iconGrey = juce::Colour (theme.isToolbarLight() ? 0xff2a3444u : 0xffb4b4b4u);
    drawGridSettingsButton (g, c.themes, c.layout.boundsOf ("gridSettingsButton"), s);
    drawStateButtons (c, hb, s, iconGrey);

    const auto labelGrey = c.themes.textSecondary();
    // The label's box ends exactly where AUTO begins, so its width must be the measured one for
    // the text to fit.
    const float labelWidth = playbackLabelWidth();
    const auto autoBox = c.layout.boundsOf ("playbackAuto");
    g.setFont (uikit::uiFontSemiBold (15.0f));
    g.setColour (labelGrey);
    drawTextIn (g, "Playback:", { autoBox.getX() - labelWidth, 0.0f, labelWidth, hb }, juce::Justification::centredLeft, false);
    drawSegments (c);
    drawGear (c, memory.headerShadows, s);
    drawSpaceGroup (c, hb, s, labelGrey);
    return { 0, 0, (int) w, (int) hb };
}
} // namespace glimmerkey::pianoroll
