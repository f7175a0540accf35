/*
 * Places and paints the roll's navigation, either as a docked strip or as a floating popup. The
 * layout step registers named areas, and the painters look the same names up later, so it has to
 * run before them and a renamed area must change in both places. Each painter gets a minimap
 * picture and the keys it spans, puts cue marks over it, and finishes with the viewport scaled to
 * those same keys. Pictures, the last key range with its notes version, and the last viewport stay
 * in the navigation memory between paints.
 */
#include "pianoroll/paint/NavigationBar.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RowNames.h"
#include "pianoroll/paint/BackgroundMinimapPicture.h"
#include "pianoroll/paint/Minimap.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/paint/PlaybackCursor.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSketch.h"
#include "processor/triggers/TriggerCue.h"
#include "prefs/Preferences.h"
#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"
#include "theory/KeySpelling.h"
#include "uikit/UiFonts.h"

#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll
{
namespace
{
// In unscaled pixels, unlike the popup's measures, which follow the UI scale. The docked minimap
// gives up this width at both ends.
constexpr float arrowWidth = 18.0f;
/** While only the notes change (a drag, a recording), a minimap drawn in the paint is drawn again at
    most this often; one drawn in a job costs the frame nothing and follows every change. */
constexpr std::uint32_t minimapRedrawMs = 250;

/** The cues the navigation marks, or null when it marks none: only in TRIGGER playback. The
    processor's are copied into `processorCues`. */
const std::vector<processor::TriggerCue>* shownCues (const RollPaintContext& c, std::vector<processor::TriggerCue>& processorCues)
{
    // Both painters ask here, so the bar and the popup show cues under the same condition.
    if (c.state.tool.playbackMode != 1)
        return nullptr;
    // Cues handed in with the context win; the processor is asked only when there are none. An
    // empty list in the context still counts as given, so it ends as null without asking the
    // processor.
    const auto* cues = c.cues;
    if (cues == nullptr && c.processor != nullptr)
    {
        processorCues = processor::sketchFacet (c.processor)->triggerCues();
        // The result now points into the caller's vector, which must outlive every use of the
        // returned pointer. That is why the painters declare it outside the if.
        cues = &processorCues;
    }
    return cues != nullptr && ! cues->empty() ? cues : nullptr;
}

/** The minimap's keys, worked out again only when the notes changed. */
MinimapKeys refreshKeys (const RollPaintContext& c, NavigationMemory& nav)
{
    // The stored version starts with all bits set, so the first call works the keys out for any
    // ordinary version number.
    if (nav.keysVersion != c.notesVersion)
    {
        nav.keys = minimapPitchRange (c.notes, c.geometry);
        nav.keysVersion = c.notesVersion;
    }
    return nav.keys;
}

/** Where a beat falls along a minimap area spanning beats 0..end; NaN when end is not above 0. */
float minimapX (juce::Rectangle<float> m, double beat, double end)
{
    // With an area starting at x 100 and 400 wide, beat 8 of 32 falls at 100 + 0.25 * 400 = 200. A
    // beat outside 0..end gives an x outside the area, so callers check the range. NaN fails every
    // comparison, and their check is written so that it then skips the mark.
    return end > 0.0 ? m.getX() + (float) (beat / end) * m.getWidth() : std::numeric_limits<float>::quiet_NaN();
}

// Builds the whole icon as one path around the corner's centre, so a single rotation turns all of
// it and a single translucent fill leaves no darker spots where parts overlap.
void drawCornerIcon (juce::Graphics& g, juce::Rectangle<float> corner, juce::Colour accent, bool playing,
                     double playheadBeat)
{
    const auto centre = corner.getCentre();
    const float cx = centre.x, cy = centre.y;
    juce::Path icon;
    // The sign pairs give four diagonal arms, each running from 1.5 to 5.5 pixels off the centre
    // on both axes.
    for (const float sx : { -1.0f, 1.0f })
        for (const float sy : { -1.0f, 1.0f })
            icon.addLineSegment ({ cx + sx * 1.5f, cy + sy * 1.5f, cx + sx * 5.5f, cy + sy * 5.5f }, 1.2f);
    juce::Path square, outline;
    square.addRectangle (cx - 2.5f, cy - 2.5f, 5.0f, 5.0f);
    // Turns the square's outline into a fillable shape, so it can join the arms in the same path.
    juce::PathStrokeType (0.8f).createStrokedPath (outline, square);
    icon.addPath (outline);
    // A quarter turn per beat while playing: the icon shows the transport runs even when the
    // viewport stands still.
    if (playing && std::isfinite (playheadBeat))
        icon.applyTransform (juce::AffineTransform::rotation ((float) (std::fmod (playheadBeat, 4.0) * juce::MathConstants<double>::halfPi), cx, cy));
    g.setColour (accent.withAlpha ((juce::uint8) 178));
    g.fillPath (icon);
}

/** Draws the docked bar's minimap picture into `m` and gives the keys it shows. A picture of
    another size (the bar was resized while a job draws the new one) is stretched over the area
    for the moment, never drawn out of place. */
MinimapKeys drawBarPicture (const RollPaintContext& c, NavigationMemory& nav, juce::Rectangle<float> m, double end,
                            juce::Colour accent)
{
    BackgroundMinimapPicture::Shape shape;
    // Rounded up so that the picture covers a fractional area, and at least 1 so that a collapsed
    // area never asks for an empty picture.
    shape.width = std::max (1, (int) std::ceil (m.getWidth()));
    shape.height = std::max (1, (int) std::ceil (m.getHeight()));
    shape.endBeat = end;
    shape.accent = accent.getARGB();
    // The picture returned may belong to an earlier shape or notes version, so the code below goes
    // by what it reports about itself and not by what was asked for.
    const auto& shown = nav.minimap.refresh (c.notes, c.notesVersion, c.geometry, shape, c.nowMs, minimapRedrawMs);
    if (! shown.picture.isValid())
        return nav.keys; // the first picture of a big sketch is on its way: a walk of its notes here is what the job saves

    // The popup reads the same keys while the notes stay.
    nav.keys = shown.keys;
    // Stores the version the picture was drawn from, not the current one. If the picture lags
    // behind the notes, refreshKeys sees the difference and works the keys out again.
    nav.keysVersion = shown.version;
    // At equal size the picture is copied at a whole-pixel position. The stretched case truncates
    // its origin the same way, so the picture does not jump when the new size arrives.
    if (shown.shape.width == shape.width && shown.shape.height == shape.height)
        c.g.drawImageAt (shown.picture, (int) m.getX(), (int) m.getY());
    else
        c.g.drawImage (shown.picture, { (float) (int) m.getX(), (float) (int) m.getY(), (float) shape.width, (float) shape.height },
                       juce::RectanglePlacement::stretchToFit);
    return shown.keys;
}

const theory::KeySpelling& spellingFor (const RollPaintContext& c)
{
    // Static because a reference is returned: the fallback has to outlive the call.
    static const theory::KeySpelling plain;
    return c.spelling != nullptr ? *c.spelling : plain;
}
} // namespace

// Registers either the docked areas or the popup's, never both. Both forms use the name
// "navMinimap", so code that looks it up need not know which one is open.
void layoutNavigation (const RollState& state, const RollGeometry& geo, RollLayout& layout)
{
    if (! state.panels.navBarVisible)
        return;
    const float W = (float) geo.width(), H = (float) geo.height();
    if (! state.panels.navFloating)
    {
        const auto strip = layout.navStrip.toFloat();
        // A strip without height registers no areas, even though the navigation counts as visible.
        if (strip.getHeight() <= 0.0f)
            return;
        const float x = (float) geo.keyboardWidth(), y = strip.getY(), h = strip.getHeight();
        const float w = W - x;
        layout.addTarget ("navCorner", { 0.0f, y, x, h });
        layout.addTarget ("navBar", { x, y, w, h });
        // The minimap fills the gap between the arrows, one pixel short of the strip at top and
        // bottom. With a roll 1000 wide and a keyboard of 60, it starts at 78 and is 904 wide.
        layout.addTarget ("navMinimap", { x + arrowWidth, y + 1.0f, w - 2.0f * arrowWidth, h - 2.0f });
        layout.addTarget ("navArrowLeft", { x, y, arrowWidth, h });
        layout.addTarget ("navArrowRight", { x + w - arrowWidth, y, arrowWidth, h });
        return;
    }
    const float S = geo.uiScale();
    // A copy is clamped and the state keeps the position it had, so a popup pushed inwards by a
    // small window returns to its place when the window grows. At scale 1, a 300 wide popup in a
    // 1000 wide roll starts at 648 at most. Zero wins when the popup does not fit.
    auto P = state.navigation.popup;
    // Kept on screen, clear of the column of side buttons at the right edge.
    P.setX (std::max (0.0f, std::min (P.getX(), W - P.getWidth() - 52.0f * S)));
    P.setY (std::max (0.0f, std::min (P.getY(), H - P.getHeight())));
    layout.addTarget ("navPopup", P);
    layout.addTarget ("navMinimap", { P.getX() + 6.0f * S, P.getY() + 24.0f * S, P.getWidth() - 12.0f * S,
                                      P.getHeight() - 26.0f * S });
    // The button ends 5 * S - 2 * S, that is 3 scaled units, above the minimap: it spans 5 to 21
    // below the popup's top and the minimap starts at 24.
    layout.addTarget ("navDock", { P.getRight() - 56.0f * S, P.getY() + 5.0f * S, 50.0f * S, 16.0f * S });
}

bool navBarShown (const RollPaintContext& c)
{
    // Reads the state only. It can be true while the strip has no height and nothing was laid out.
    return c.state.panels.navBarVisible && ! c.state.panels.navFloating;
}

bool navPopupShown (const RollPaintContext& c)
{
    return c.state.panels.navBarVisible && c.state.panels.navFloating;
}

void drawNavArrowButton (juce::Graphics& g, const prefs::ThemeStore& themes, juce::Rectangle<float> area, bool left,
                         bool highlighted, juce::Colour highlight)
{
    // Inset, corner radius and chevron all shrink with a low button and stop growing on a tall
    // one. At height 10 the inset is 1.2; from about 17 upwards it stays 2.
    const float f = std::min (2.0f, 0.12f * area.getHeight());
    const auto r = area.reduced (f);
    const float m = std::min (3.0f, 0.25f * r.getHeight());
    const auto fill = themes.buttonFill (juce::Colour (0xf00a0e18), highlighted);
    g.setGradientFill (juce::ColourGradient (fill, 0.0f, r.getY(), themes.buttonEdge (juce::Colour (0xf0050810)), 0.0f,
                                             r.getBottom(), false));
    g.fillRoundedRectangle (r, m);
    // The thin line along the top is faint black on a light theme and faint white on a dark one.
    // The test uses the unhighlighted fill, so hovering does not flip it.
    g.setColour (juce::Colour (themes.buttonFill (juce::Colour (0xf00a0e18), false).getBrightness() > 0.5f ? 0x10000000u
                                                                                                          : 0x15ffffffu));
    // Starts and ends one corner radius in, so the line stays off the rounded corners.
    g.fillRect (r.getX() + m, r.getY(), r.getWidth() - 2.0f * m, 1.0f);
    g.setColour (highlighted ? highlight : themes.buttonHighlight (juce::Colour (0xff475569)));
    g.drawRoundedRectangle (r, m, 0.8f);

    const auto centre = r.getCentre();
    const float C = std::min (4.0f, 0.28f * r.getHeight());
    // The sign alone turns the chevron. With C at 4, left gives D = -2, so both ends lie 2 right
    // of the centre and the tip 2 left of it.
    const float D = left ? -C / 2.0f : C / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath (centre.x - D, centre.y - C);
    chevron.lineTo (centre.x + D, centre.y);
    chevron.lineTo (centre.x - D, centre.y + C);
    g.setColour (highlighted ? highlight : juce::Colour (0xffdbe4f0));
    g.strokePath (chevron, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Rectangle<int> drawNavBar (const RollPaintContext& c, RollPaintMemory& memory)
{
    // Nothing is drawn, and the stored viewport stays as it was, when the bar has no area or lies
    // outside the clip. The two extra pixels make the test slightly generous.
    const auto bar = c.layout.boundsOf ("navBar");
    if (bar.isEmpty() || ! c.g.getClipBounds().toFloat().intersects (bar.expanded (2.0f)))
        return {};
    auto& g = c.g;
    auto& nav = memory.navigation;
    // Accent, playing state and playhead come from the frame memory, which must be filled in for
    // this frame before the bar is drawn.
    const auto accent = memory.frame.accent;
    const float W = (float) c.geometry.width(), y = bar.getY(), h = bar.getHeight();

    const auto background = c.themes.currentTheme().navBarColour();
    g.setColour (background);
    // Starts at 0 and not at the bar's left edge, because the corner over the keyboard shares this
    // background.
    g.fillRect (0.0f, y, W, h);
    if (background.getBrightness() > 0.5f)
    {
        // A light background gets a darker bottom line: a channel of 200 becomes 160.
        const auto darken = [] (juce::uint8 v) { return (juce::uint8) (v * 0.8f); };
        g.setColour (juce::Colour (darken (background.getRed()), darken (background.getGreen()),
                                   darken (background.getBlue()), background.getAlpha()));
    }
    else
    {
        // A dark background gets a lighter line, moving each channel a little under halfway to
        // white: 40 becomes 255 - 215 * 0.5263158, rounded to 142.
        const auto lighten = [] (juce::uint8 v) { return (juce::uint8) std::lround (255.0 - (255.0 - v) * 0.5263158); };
        g.setColour (juce::Colour (lighten (background.getRed()), lighten (background.getGreen()),
                                   lighten (background.getBlue()), (juce::uint8) 153));
    }
    g.fillRect (0.0f, y + h - 1.0f, W, 1.0f);

    drawCornerIcon (g, c.layout.boundsOf ("navCorner"), accent, memory.frame.playing, memory.frame.playheadBeat);
    // -1 stands for the left arrow and 1 for the right; any other value highlights neither.
    const int hovered = c.state.navigation.hoveredArrow;
    drawNavArrowButton (g, c.themes, c.layout.boundsOf ("navArrowLeft"), true, hovered == -1, accent);
    drawNavArrowButton (g, c.themes, c.layout.boundsOf ("navArrowRight"), false, hovered == 1, accent);

    const auto m = c.layout.boundsOf ("navMinimap");
    const double end = c.geometry.contentBeats();
    // The keys come from the picture actually shown, so the viewport drawn below lines up with it
    // even when the notes have moved on.
    const auto keys = drawBarPicture (c, nav, m, end, accent);

    std::vector<processor::TriggerCue> processorCues;
    if (const auto* cues = shownCues (c, processorCues))
        for (const auto& cue : *cues)
        {
            const float x = minimapX (m, cue.beat, end);
            // Written as a negated range test so that a NaN position is skipped too.
            if (! cue.enabled || ! (x >= m.getX() && x <= m.getRight()))
                continue;
            g.setColour (cueColour (cue.colorIndex).withAlpha ((juce::uint8) 153));
            // Truncated to a whole pixel, which keeps the one-pixel tick sharp.
            g.fillRect ((float) (int) x, m.getY(), 1.0f, m.getHeight());
        }

    // Marks the host's position only while the roll's own frame is not playing, and only if the
    // preference asks for it.
    if (! memory.frame.playing && c.preferences.showStopLine2 && hostPlaying (c))
    {
        const double b = hostPositionBeat (c);
        if (end > 0.0 && b >= 0.0 && b <= end)
        {
            g.setColour (juce::Colour (c.state.look.playheadColour).withAlpha ((juce::uint8) 140));
            drawDashedVerticalLine (g, minimapX (m, b, end), m.getY(), m.getBottom(), 3.0f, 3.0f, 1.2f);
        }
    }

    // Drawn last so that it lies over the cues. The previous viewport goes in and the new one
    // replaces it for the next paint.
    nav.viewport = drawMinimapViewport (g, c.geometry, { m, 0.0, end, keys.low, keys.high }, false, accent,
                                        juce::Colour (c.state.look.playheadColour), c.state.transport.playheadBeat.load(),
                                        nav.viewport);
    // Covers the full width, corner included, rounded outwards so no partly painted pixel is left
    // out.
    return juce::Rectangle<float> (0.0f, y, W, h).getSmallestIntegerContainer();
}

juce::Rectangle<int> drawNavPopup (const RollPaintContext& c, RollPaintMemory& memory)
{
    // Only an empty area stops the popup; unlike the bar, it makes no clip test of its own.
    const auto P = c.layout.boundsOf ("navPopup");
    if (P.isEmpty())
        return {};
    auto& g = c.g;
    auto& nav = memory.navigation;
    const auto accent = memory.frame.accent;
    const float S = c.geometry.uiScale();
    const float px = P.getX(), py = P.getY(), pw = P.getWidth(), ph = P.getHeight();

    g.setColour (juce::Colour (0xf0080d18));
    g.fillRoundedRectangle (P, 8.0f);
    g.setColour (juce::Colour (0xff1e293b));
    g.drawRoundedRectangle (P, 8.0f, 1.0f);
    // The accent line is inset 8 pixels a side, so a narrower popup would give it no width.
    if (pw > 16.0f)
    {
        g.setColour (accent.withAlpha ((juce::uint8) 76));
        g.fillRect (px + 8.0f, (float) (int) (py + 1.0f), pw - 16.0f, 1.0f);
    }

    const auto titleFont = uikit::uiFontSemiBold (11.0f);
    const juce::String title ("Navigation");
    g.setFont (titleFont);
    g.setColour (juce::Colours::white);
    drawTextIn (g, title, { px + 10.0f * S, py + 2.0f * S, std::ceil (textWidth (titleFont, title) + 4.0f * S), 22.0f * S },
                juce::Justification::centredLeft, false);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x40));
    // Three columns of two dots. The columns start at -7.25, -1.25 and 4.75 scaled units from the
    // middle and are 2.5 wide, so the grip spans -7.25 to 7.25 and is centred.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            g.fillEllipse (px + pw / 2.0f - 7.25f * S + 6.0f * S * (float) i, py + 7.0f * S + 5.0f * S * (float) j,
                           2.5f * S, 2.5f * S);

    const auto dock = c.layout.boundsOf ("navDock");
    g.setColour (accent.withAlpha ((juce::uint8) 51));
    g.fillRoundedRectangle (dock, 3.0f * S);
    g.setColour (accent);
    g.drawRoundedRectangle (dock, 3.0f * S, 0.8f);
    g.setFont (uikit::uiFontSemiBold (9.0f));
    drawTextIn (g, "DOCK", dock, juce::Justification::centred, false);

    const auto q = c.layout.boundsOf ("navMinimap");
    g.setColour (juce::Colour (0xff0a0f1a));
    // Painted before the picture is asked for, so the area has its background while the first
    // picture is still being drawn.
    g.fillRoundedRectangle (q, 4.0f);
    g.setColour (juce::Colour (0xff1a2438));
    g.drawRoundedRectangle (q, 4.0f, 0.6f);
    const double end = c.geometry.contentBeats();
    BackgroundMinimapPicture::Shape shape;
    shape.width = std::max (1, (int) std::ceil (q.getWidth()));
    shape.height = std::max (1, (int) std::ceil (q.getHeight()));
    shape.endBeat = end;
    shape.accent = accent.getARGB();
    // Asks for two spare keys around the notes. The same margin must be added to the keys used for
    // the viewport, or the box would not fit the picture.
    shape.keyMargin = 2;
    const auto& shown = nav.popupMinimap.refresh (c.notes, c.notesVersion, c.geometry, shape, c.nowMs, minimapRedrawMs);
    // The viewport goes over the keys of the picture shown (while a job draws a big sketch's
    // first one, over the notes' own).
    const auto keys = BackgroundMinimapPicture::withMargin (shown.picture.isValid() ? shown.keys : refreshKeys (c, nav), shape.keyMargin);
    if (shown.picture.isValid())
    {
        // The clip holds for the picture only and ends with this block, so cue labels may reach
        // past the minimap's edges.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (q.toNearestInt());
        if (shown.shape.width == shape.width && shown.shape.height == shape.height)
            g.drawImageAt (shown.picture, (int) q.getX(), (int) q.getY());
        else
            g.drawImage (shown.picture, { (float) (int) q.getX(), (float) (int) q.getY(), (float) shape.width, (float) shape.height },
                         juce::RectanglePlacement::stretchToFit);
    }

    std::vector<processor::TriggerCue> processorCues;
    if (const auto* cues = shownCues (c, processorCues))
    {
        const auto labelFont = uikit::uiFontSemiBold (8.0f);
        g.setFont (labelFont);
        for (const auto& cue : *cues)
        {
            const float x = minimapX (q, cue.beat, end);
            if (! cue.enabled || ! (x >= q.getX() && x <= q.getRight()))
                continue;
            const auto colour = cueColour (cue.colorIndex);
            g.setColour (colour.withAlpha ((juce::uint8) 128));
            g.fillRect ((float) (int) x, q.getY(), 1.0f, q.getHeight());
            // A cue for any key gets a fixed symbol. Others get their row's name, with the note
            // clamped to the pitch range first: 130 is named as 127.
            const auto text = cue.anyKey ? juce::String (juce::CharPointer_UTF8 ("\xe2\x98\x85"))
                                         : rowNameForPitch (juce::jlimit (0, 127, cue.note), c.state.scale,
                                                            c.state.panels.customRows, spellingFor (c));
            const float labelW = textWidth (labelFont, text) + 6.0f * S;
            // Centred on the unrounded cue position. A text 20 wide at scale 1 makes a pill of 26,
            // reaching 13 to each side.
            const juce::Rectangle<float> pill (x - labelW / 2.0f, q.getY() + S, labelW, 11.0f * S);
            g.setColour (colour.withAlpha ((juce::uint8) 178));
            g.fillRoundedRectangle (pill, 2.5f * S);
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 204));
            drawTextIn (g, text, pill, juce::Justification::centred, false);
        }
    }

    nav.viewport = drawMinimapViewport (g, c.geometry, { q, 0.0, end, keys.low, keys.high }, true, accent,
                                        juce::Colour (c.state.look.playheadColour), c.state.transport.playheadBeat.load(),
                                        nav.viewport);

    // The resize grip: three parallel diagonals in the bottom right corner. Each starts 0.3 of the
    // size further in than the last, so they get shorter towards the corner.
    const float a = std::min (12.0f, 10.0f * S);
    const float x0 = px + pw - a - 2.0f, y0 = py + ph - a - 2.0f;
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x40));
    for (int j = 0; j < 3; ++j)
        g.drawLine (x0 + 0.3f * a * (float) j, y0 + a, x0 + a, y0 + 0.3f * a * (float) j, 0.8f);
    return P.getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
