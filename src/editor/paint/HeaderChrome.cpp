/*
 * Paints the window fill, the header gradient, the control shadows and the transport box, reading
 * positions from the laid-out views and the header layout. The colours of fill and band are
 * derived channel by channel from the theme's toolbar and top-bar colours. Shadows go down before
 * the transport box, which then covers the middle of its own. fillBand is shared with the status
 * chip, so both draw one and the same gradient.
 */
#include "editor/paint/HeaderChrome.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiStyleKit.h"

namespace glimmerkey::editor
{
namespace
{
// Applies f to red, green and blue and keeps alpha. The result is cut to a whole number, not
// rounded, and f must stay within 0 to 255 to fit the byte.
juce::Colour mapChannels (juce::Colour c, float (*f) (int))
{
    return juce::Colour ((juce::uint8) (int) f (c.getRed()), (juce::uint8) (int) f (c.getGreen()),
                         (juce::uint8) (int) f (c.getBlue()), c.getAlpha());
}

// Lays three translucent black shapes over each other, so the shadow is darkest near the control
// and fades outwards. The top stays 1.5 px below the control's top while width and height grow, so
// the spread goes sideways and down: for a control 24 px high the last layer is 31 px high,
// reaches 3.5 px out on both sides and ends 8.5 px below it.
void shadowAround (juce::Graphics& g, juce::Rectangle<float> b)
{
    struct Layer
    {
        juce::uint8 alpha;
        float dx, dw;
    };
    constexpr Layer layers[] = { { 0x1a, 0.0f, 0.0f }, { 0x0f, -1.5f, 3.0f }, { 0x09, -3.5f, 7.0f } };
    for (const auto& l : layers)
    {
        const juce::Rectangle<float> box (b.getX() + l.dx, b.getY() + 1.5f, juce::jmax (0.0f, b.getWidth() + l.dw),
                                          juce::jmax (0.0f, b.getHeight() + l.dw));
        // The header is repainted a control at a time (a button lit, the status line changed):
        // a shadow the repainted area misses is not built. Each one is a path and a coverage
        // table made and freed, and near the end of memory the allocator held a paint of all of
        // them for seconds.
        if (! g.clipRegionIntersects (box.getSmallestIntegerContainer().expanded (2)))
            continue;
        g.setColour (juce::Colours::black.withAlpha (l.alpha));
        g.fillPath (uikit::roundedTabPath (box, 4.0f, 7.0f));
    }
}

// Size counts as well as visibility: a visible control laid out with no area gets no shadow.
bool shows (const juce::Component& c)
{
    return c.isVisible() && c.getWidth() > 0 && c.getHeight() > 0;
}
} // namespace

juce::Colour HeaderChrome::windowFill (juce::Colour toolbar)
{
    return mapChannels (toolbar, [] (int v) { return (float) v * 0.952381f; });
}

juce::Colour HeaderChrome::bandTop (juce::Colour topBar)
{
    // Shrinks the distance to white, so dark channels are lifted and 255 stays: 20 becomes 255 -
    // 235 * 0.97276264 = 26.4, cut to 26. bandBottom darkens instead, taking 20 to 19.
    return mapChannels (topBar, [] (int v) { return 255.0f - (float) (255 - v) * 0.97276264f; });
}

juce::Colour HeaderChrome::bandBottom (juce::Colour topBar)
{
    return mapChannels (topBar, [] (int v) { return (float) v * 0.95969284f; });
}

void HeaderChrome::fillBand (juce::Graphics& g, juce::Colour topBar, int bandHeight, juce::Rectangle<float> area)
{
    // The gradient is fixed to the window, from y 0 to bandHeight, and not to the area filled. A
    // small area therefore gets the colours the band has at that height, provided the same
    // bandHeight is passed.
    g.setGradientFill (juce::ColourGradient (bandTop (topBar), 0.0f, 0.0f, bandBottom (topBar), 0.0f, (float) bandHeight, false));
    g.fillRect (area);
}

juce::Rectangle<int> HeaderChrome::paintBackground (juce::Graphics& g, PaintScene& scene)
{
    g.fillAll (windowFill (scene.theme.toolbarBackground()));
    return { 0, 0, scene.width, scene.height };
}

juce::Rectangle<int> HeaderChrome::paintHeaderBand (juce::Graphics& g, PaintScene& scene)
{
    // A window shorter than the header squeezes the gradient into the height there is.
    const juce::Rectangle<int> band (0, 0, scene.width, juce::jmin (scene.height, scene.hh));
    if (band.isEmpty())
        return {};
    fillBand (g, scene.topBar, band.getHeight(), band.toFloat());
    return band;
}

juce::Rectangle<int> HeaderChrome::paintControlShadows (juce::Graphics& g, PaintScene& scene)
{
    // A light header has no shadows at all.
    if (! scene.darkTopBar)
        return {};
    auto& v = scene.ctx.views;
    const auto& header = scene.ctx.state.layout.header;
    juce::Rectangle<int> covered;
    auto shadow = [&] (juce::Rectangle<int> box) {
        shadowAround (g, box.toFloat());
        covered = covered.isEmpty() ? box : covered.getUnion (box);
    };

    if (shows (v.outputModePill))
        shadow (v.outputModePill.getBounds());
    if (! header.transportBox.isEmpty())
        shadow (header.transportBox.toNearestInt());
    if (shows (v.tempoDisplay))
        shadow (v.tempoDisplay.getBounds());
    // With both buttons showing, one shadow goes round the pair, so translucent layers do not add
    // up between them.
    if (shows (v.followButton) && shows (v.revealButton))
        shadow (v.followButton.getBounds().getUnion (v.revealButton.getBounds()));
    else if (shows (v.followButton))
        shadow (v.followButton.getBounds());
    else if (shows (v.revealButton))
        shadow (v.revealButton.getBounds());
    for (auto* c : { (juce::Component*) &v.fileButton, (juce::Component*) &v.undoButton, (juce::Component*) &v.redoButton,
                     (juce::Component*) &v.playlistButton, (juce::Component*) &v.mixerButton, (juce::Component*) &v.synthTab,
                     (juce::Component*) &v.settingsButton, (juce::Component*) &v.fullscreenButton })
        if (shows (*c))
            shadow (c->getBounds());
    return covered;
}

juce::Rectangle<int> HeaderChrome::paintTransportBox (juce::Graphics& g, PaintScene& scene)
{
    const auto box = scene.ctx.state.layout.header.transportBox;
    if (box.getWidth() <= 0.0f || box.getHeight() <= 0.0f)
        return {};

    const auto& themes = scene.ctx.services.themes;
    // The 0.8 px outline reaches 0.4 px beyond its path; the half-pixel inset keeps it within the
    // box. The limits at 0 keep a box under 1 px from turning negative.
    const juce::Rectangle<float> tab (box.getX() + 0.5f, box.getY() + 0.5f, juce::jmax (0.0f, box.getWidth() - 1.0f),
                                      juce::jmax (0.0f, box.getHeight() - 1.0f));
    const auto shape = uikit::roundedTabPath (tab, 4.0f, 7.0f);
    g.setGradientFill (juce::ColourGradient (themes.buttonEdge (juce::Colour (0xf0040810)), 0.0f, tab.getY(),
                                             themes.buttonFill (juce::Colour (0xe0080c14), false), 0.0f, tab.getBottom(), false));
    g.fillPath (shape);
    g.setColour (themes.buttonOverlay (juce::Colour (0x15ffffff)));
    // A one-pixel light line along the top, from 4 px inside the left edge to 5 px short of the
    // right, clear of the corners.
    g.fillRect (box.getX() + 4.0f, box.getY(), box.getWidth() - 9.0f, 1.0f);
    g.setColour (themes.buttonHighlight (juce::Colour (0xff475569)));
    g.strokePath (shape, juce::PathStrokeType (0.8f));

    // Separators between the transport buttons.
    const float top = box.getY() + 11.0f, bottom = box.getBottom() - 11.0f;
    // Lines keep 11 px from top and bottom, so a 30 px box gets 8 px lines and one of 22 px or
    // less gets none.
    if (bottom > top)
    {
        auto& v = scene.ctx.views;
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x38));
        auto line = [&] (float x) { g.fillRect (x, top, 1.0f, bottom - top); };
        // Measured from the box's left edge by the button's width; the lines below use the
        // buttons' right edges, which must share the box's coordinates.
        if (v.soundButton.getWidth() > 0)
            line (box.getX() + (float) v.soundButton.getWidth());
        line ((float) v.playButton.getRight());
        if (v.micButton.isVisible() && v.micButton.getWidth() > 0)
            line ((float) v.micButton.getRight());
        line ((float) v.recordButton.getRight());
        line ((float) v.metronomeButton.getRight());
    }
    return box.getSmallestIntegerContainer();
}
} // namespace glimmerkey::editor
