/*
 * Measures and paints the notices that lie over the roll. The warning, keyboard, synth swap and
 * REC ARMED notices each have a function that derives their rectangles from RollState and
 * RollGeometry, and the matching paint function calls it again instead of keeping a copy, so
 * placement is decided in one place. Paint functions return the area to count as painted, or an
 * empty rectangle when their notice does not show. fadeWarningBanner is the one function here that
 * changes the state, and layoutBanners hands the keyboard and synth swap rectangles to the layout
 * as named targets.
 */
#include "pianoroll/paint/Banners.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/panels/HelpCard.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingSettings.h"
#include "uikit/UiStyleKit.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// The bounds and the drawing both take the text from here, so the banner is measured for exactly
// the words it shows. The literal holds bytes outside ASCII, which juce::String does not accept
// from a plain char pointer; CharPointer_UTF8 names the encoding.
juce::String keyboardBannerText()
{
    return juce::String (juce::CharPointer_UTF8 (
        "\xe2\x9a\xa0  Some Shortcuts disabled \xe2\x80\x94 Computer Keyboard active  \xe2\x9a\xa0"));
}

/** A button in the modal's rounded tab shape with a vertical gradient, an outline and a label. */
void tabButton (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour top, juce::Colour bottom,
                juce::Colour outline, float outlineWidth, const juce::String& label, juce::Colour text)
{
    const auto shape = uikit::roundedTabPath (box, 6.0f, 6.0f);
    g.setGradientFill (juce::ColourGradient::vertical (top, box.getY(), bottom, box.getBottom()));
    g.fillPath (shape);
    g.setColour (outline);
    // Stroked after the fill: the outline straddles the shape's edge, and a later fill would cover
    // its inner half.
    g.strokePath (shape, juce::PathStrokeType (outlineWidth));
    g.setColour (text);
    g.setFont (uikit::uiFontSemiBold (13.0f));
    g.drawText (label, box, juce::Justification::centred, false);
}

/** Darkening by d divides each channel by 1 + d. */
juce::Colour darkenedBy (juce::Colour c, float d) noexcept
{
    // For example d = 0.25 gives the factor 1 / 1.25 = 0.8, and d = 0 leaves the colour as it is.
    return darken (c, 1.0f / (1.0f + d));
}

/** The banner's title, gap and detail lines stacked. */
float bannerTextHeight (float s) noexcept
{
    // At scale 1 this is 26 + 20 + 8 = 54. drawWarningBanner steps through the lines with the same
    // three numbers, so a change here needs the same change there, or the text no longer sits
    // centred in its panel.
    return 26.0f * s + 20.0f * s + 8.0f * s;
}

// Without a processor the roll counts as not bypassed; the null test has to come first, as the
// facet is reached through the pointer. The flag is read anew at each call.
bool bypassed (const RollPaintContext& c)
{
    return c.processor != nullptr && processor::feedsFacet (c.processor)->diagnostics().bypassed.load();
}
} // namespace

// Returns the whole grid and not just the message box, because the darkening covers all of it.
juce::Rectangle<int> drawDisabledOverlay (const RollPaintContext& c)
{
    if (! bypassed (c))
        return {};
    auto& g = c.g;
    const auto grid = c.layout.grid;
    const float s = c.geometry.uiScale();
    g.setColour (juce::Colour (0xcc0a0a14));
    g.fillRect (grid);
    const auto titleFont = uikit::uiFontSemiBold (22.0f), subFont = uikit::uiFont (11.0f);
    const juce::String title ("GLIMMERKEY DISABLED"), sub ("Re-enable the plugin in your DAW to resume");
    const float widest = juce::jmax (textWidth (titleFont, title), textWidth (subFont, sub));
    // The box grows with its text but stays within the grid, down to a floor of 120. At scale 1,
    // text 300 wide asks for 348; a grid 250 wide allows 234, so the box is 234 wide.
    const float w = juce::jmin (juce::jmax (280.0f * s, widest + 48.0f * s), juce::jmax (120.0f, grid.getWidth() - 16.0f * s));
    const auto box = juce::Rectangle<float> (w, 80.0f * s).withCentre (grid.getCentre());
    g.setColour (juce::Colour (0xee1a1a2e));
    g.fillRoundedRectangle (box, 12.0f * s);
    g.setColour (juce::Colour (0x66ff4444));
    g.drawRoundedRectangle (box, 12.0f * s, 1.5f * s);
    g.setFont (titleFont);
    g.setColour (juce::Colour (0xffff6666));
    g.drawText (title, juce::Rectangle<float> (box.getX(), box.getY() + 12.0f * s, w, 28.0f * s), juce::Justification::centred, false);
    g.setFont (subFont);
    g.setColour (juce::Colour (0xbb94a3b8));
    g.drawText (sub, juce::Rectangle<float> (box.getX(), box.getY() + 44.0f * s, w, 20.0f * s), juce::Justification::centred, false);
    return grid.getSmallestIntegerContainer();
}

juce::Rectangle<float> warningBannerBounds (const RollState& state, const RollGeometry& geo)
{
    const auto& warning = state.panels.warning;
    // Written as "not greater than zero" so that a NaN alpha, which jlimit passes through, hides
    // the banner as well.
    if (! warning.visible || ! (juce::jlimit (0.0f, 1.0f, warning.alpha) > 0.0f))
        return {};
    const float s = geo.uiScale();
    const float W = (float) geo.width(), H = (float) geo.height();
    const auto titleFont = uikit::uiFontSemiBold (18.0f), detailFont = uikit::uiFont (13.0f);
    const float J = bannerTextHeight (s);
    const float tw = juce::jmax (textWidth (detailFont, warning.detail), textWidth (titleFont, warning.title));
    // Width for the text, without the padding. At scale 1 on a roll 1000 wide, text 600 wide gives
    // 632; on a roll 400 wide the limit is 360, and the 40 of padding added below makes the panel
    // exactly as wide as the roll.
    const float iw = juce::jmin (juce::jmax (520.0f * s, tw + 32.0f * s), juce::jmax (160.0f, W - 40.0f * s));
    // A positive offset lifts the banner. An infinite or NaN offset would spoil the panel's
    // vertical position, so it counts as none.
    const float centreY = H * 0.5f - (std::isfinite (warning.offsetY) ? warning.offsetY : 0.0f);
    // Padding is 20 at each side and 12 above and below. At scale 1, with a roll 600 high and no
    // offset, the centre is 300 and the panel runs from 261 to 339.
    juce::Rectangle<float> panel (W * 0.5f - (iw + 40.0f * s) * 0.5f, centreY - J * 0.5f - 12.0f * s, iw + 40.0f * s, J + 24.0f * s);
    // The Quick Start card at the lower right is drawn beneath: the banner rises clear of it
    // (above its tallest page), as far up as the grid's top, so the two texts never mix.
    if (state.panels.quickStartShown)
    {
        const float cardTop = helpcard::boxesFor (geo, 9, true).card.getY() - 8.0f * s;
        if (panel.getBottom() > cardTop)
        {
            // The panel's bottom goes to the card's top, but not so high that its own top passes
            // the grid's. With a panel from 261 to 339 and a grid from 40, a cardTop of 320 gives
            // a rise of 19; a cardTop of 100 is replaced by 40 + 78 = 118, a rise of 221 that puts
            // the panel's top at 40. The clamp to zero below keeps a banner already higher than
            // that from being pushed down.
            const float rise = panel.getBottom() - juce::jmax (cardTop, geo.noteGridArea().getY() + panel.getHeight());
            panel.translate (0.0f, -juce::jmax (0.0f, rise));
        }
    }
    return panel;
}

juce::Rectangle<int> warningBannerStrip (const RollState& state, const RollGeometry& geo)
{
    const auto panel = warningBannerBounds (state, geo);
    if (panel.isEmpty())
        return {};
    // The texts' shadows lie 2 px (scaled) below and right of them, inside the panel's rows; a
    // pixel more either way holds the smoothing of the panel's edges.
    const auto rows = panel.getSmallestIntegerContainer().expanded (0, 2);
    return { 0, rows.getY(), geo.width(), rows.getHeight() };
}

juce::Rectangle<int> fadeWarningBanner (RollState& state, const RollGeometry& geo)
{
    // Taken before fadeStep changes the warning, because the rows the banner leaves must be
    // repainted along with those it enters. If the later strip is empty, the union is this one
    // alone, which clears the last picture.
    const auto before = warningBannerStrip (state, geo);
    if (! state.panels.warning.fadeStep())
        return {};
    if (state.overlays.fileDrag.over)
        return { 0, 0, geo.width(), geo.height() };
    return before.getUnion (warningBannerStrip (state, geo));
}

juce::Rectangle<int> drawWarningBanner (const RollPaintContext& c)
{
    const auto& warning = c.state.panels.warning;
    const auto panel = warningBannerBounds (c.state, c.geometry);
    if (panel.isEmpty())
        return {};
    const float a = juce::jlimit (0.0f, 1.0f, warning.alpha);
    auto& g = c.g;
    const float s = c.geometry.uiScale();
    const float W = (float) c.geometry.width();
    const auto titleFont = uikit::uiFontSemiBold (18.0f), detailFont = uikit::uiFont (13.0f);
    const float J = bannerTextHeight (s);
    // Worked back from the panel and not from the state, so the text follows when the Quick Start
    // card pushes the panel up. The 40 is the side padding warningBannerBounds added.
    const float iw = panel.getWidth() - 40.0f * s, centreY = panel.getCentreY();
    g.setColour (at (juce::Colours::black, 0.65f * a));
    g.fillRoundedRectangle (panel, 10.0f * s);
    const float textTop = centreY - J * 0.5f, left = W * 0.5f - iw * 0.5f;
    // The black copy goes first so that the white text lies over it. Its opacity is a fraction of
    // the text's, so the two fade together: at a = 0.5 the detail line is drawn at 0.375 and its
    // shadow at about 0.26.
    const auto line = [&] (const juce::String& text, const juce::Font& font, float top, float height, float alpha) {
        const juce::Rectangle<float> box (left, top, iw, height);
        g.setFont (font);
        g.setColour (at (juce::Colours::black, 0.7f * alpha));
        g.drawText (text, box.translated (2.0f * s, 2.0f * s), juce::Justification::centred, false);
        g.setColour (at (juce::Colours::white, alpha));
        g.drawText (text, box, juce::Justification::centred, false);
    };
    line (warning.title, titleFont, textTop, 26.0f * s, a);
    line (warning.detail, detailFont, textTop + 26.0f * s + 8.0f * s, 20.0f * s, 0.75f * a);
    return panel.getSmallestIntegerContainer();
}

// The help, the design and preferences modals and the Quick Start card each suppress the banner
// even while the computer keyboard is active. An empty result also keeps it out of the layout's
// targets, so what cannot be seen takes no presses.
juce::Rectangle<float> keyboardBannerBounds (const RollState& state, const RollGeometry& geo)
{
    const auto& panels = state.panels;
    if (! state.overlays.computerKeyboardMidi || panels.helpShown || isModalOpen (state, "design") || panels.quickStartShown
        || isModalOpen (state, "preferences"))
        return {};
    const float s = geo.uiScale();
    const auto grid = geo.noteGridArea();
    const float w = juce::jmin (juce::jmax (320.0f * s, textWidth (uikit::uiFontSemiBold (11.0f), keyboardBannerText()) + 24.0f * s),
                                juce::jmax (120.0f, grid.getWidth() - 16.0f * s));
    const float h = 26.0f * s;
    // The bottom edge stays 32 above the grid's: at scale 1 with the grid ending at 500, the
    // banner runs from 442 to 468.
    return { grid.getCentreX() - w * 0.5f, grid.getBottom() - 32.0f * s - h, w, h };
}

juce::Rectangle<int> drawKeyboardBanner (const RollPaintContext& c)
{
    // The same rectangle the layout gives presses, worked out from the flags as they are now.
    const auto box = keyboardBannerBounds (c.state, c.geometry);
    if (box.isEmpty())
        return {};
    auto& g = c.g;
    const float s = c.geometry.uiScale();
    g.setColour (juce::Colour (0xe00f172a));
    g.fillRoundedRectangle (box, 6.0f * s);
    g.setColour (at (amber, 0.3f));
    g.drawRoundedRectangle (box, 6.0f * s, s);
    g.setColour (amber);
    g.setFont (uikit::uiFontSemiBold (11.0f));
    g.drawText (keyboardBannerText(), box, juce::Justification::centred, false);
    return box.getSmallestIntegerContainer();
}

// Sizes here are plain pixels, not multiplied by uiScale, and drawSynthSwapModal relies on them
// with fixed numbers of its own. The restoring text is shorter, hence the lower panel.
SynthSwapBoxes synthSwapBoxes (const RollState& state, const RollGeometry& geo) noexcept
{
    SynthSwapBoxes boxes;
    const float h = state.overlays.synthSwap.restoring ? 190.0f : 240.0f;
    boxes.panel = juce::Rectangle<float> (420.0f, h).withCentre ({ (float) geo.width() * 0.5f, (float) geo.height() * 0.5f });
    const float bottom = boxes.panel.getBottom() - 18.0f;
    // On a roll of 1000 by 600 the swap panel spans 290 to 710 across and 180 to 420 down. Confirm
    // then starts at 568, 366, and Cancel, one button width and a gap of 12 to the left, at 436.
    boxes.confirm = { boxes.panel.getRight() - 22.0f - 120.0f, bottom - 36.0f, 120.0f, 36.0f };
    boxes.cancel = boxes.confirm.translated (-(120.0f + 12.0f), 0.0f);
    return boxes;
}

juce::Rectangle<int> drawSynthSwapModal (const RollPaintContext& c)
{
    const auto& modal = c.state.overlays.synthSwap;
    if (! modal.open)
        return {};
    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto boxes = synthSwapBoxes (c.state, geo);
    const auto panel = boxes.panel;
    // This one colour marks the mode throughout the modal: the strip along the top, the button's
    // name in the text and the confirm button.
    const auto bar = modal.restoring ? c.themes.accent2() : juce::Colour (0xff22c55e);
    g.setColour (juce::Colour (0xcc000000));
    g.fillRect (juce::Rectangle<int> (geo.width(), geo.height()));
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff141418), panel.getY(), juce::Colour (0xff0a0a0e),
                                                       panel.getBottom()));
    g.fillRoundedRectangle (panel, 6.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (panel, 6.0f, 1.0f);
    // The cast picks the overload that takes 0 to 255, so 76 is an opacity of about 0.3. The strip
    // is 418 wide to stay one pixel inside the 420 panel's outline on both sides.
    g.setColour (bar.withAlpha ((juce::uint8) 76));
    g.fillRect (juce::Rectangle<float> (panel.getX() + 1.0f, panel.getY() + 1.0f, 418.0f, 2.0f));

    const float x = panel.getX() + 22.0f, w = 376.0f;
    // y is a cursor moved down block by block. Measured from the panel's top, the rule lies at 52
    // and the body starts at 66; in the swap case the warning box starts at 92 and the last text
    // line ends at 168, clear of the buttons at 186. Added lines need a higher panel in
    // synthSwapBoxes.
    float y = panel.getY() + 22.0f;
    g.setFont (uikit::uiFontSemiBold (18.0f));
    g.setColour (juce::Colour (0xfff1f5f9));
    g.drawText (modal.restoring ? juce::String ("Restore Your Synth") : "Swap to " + modal.otherName + "'s Synth",
                juce::Rectangle<float> (x, y, w, 24.0f), juce::Justification::centredLeft, true);
    y += 30.0f;
    g.setColour (juce::Colour (0xff1e293b));
    g.fillRect (juce::Rectangle<float> (x, y, w, 1.0f));
    y += 14.0f;
    if (modal.restoring)
    {
        g.setFont (uikit::uiFont (13.0f));
        g.setColour (juce::Colour (0xffcbd5e1));
        g.drawText ("Your original synth and all its settings will be restored.", juce::Rectangle<float> (x, y, w, 18.0f),
                    juce::Justification::centredLeft, true);
        g.setFont (uikit::uiFont (12.0f));
        g.setColour (juce::Colour (0xff64748b));
        g.drawText ("Parameter mappings will revert to their saved state.", juce::Rectangle<float> (x, y + 24.0f, w, 16.0f),
                    juce::Justification::centredLeft, true);
    }
    else
    {
        g.setFont (uikit::uiFont (13.0f));
        g.setColour (juce::Colour (0xffcbd5e1));
        g.drawText ("This will replace your current synth with theirs.", juce::Rectangle<float> (x, y, w, 18.0f),
                    juce::Justification::centredLeft, true);
        y += 26.0f;
        const juce::Rectangle<float> warn (x, y, w, 30.0f);
        const juce::Colour orange (0xfff59e0b);
        g.setColour (at (orange, 0.15f));
        g.fillRoundedRectangle (warn, 4.0f);
        g.setColour (at (orange, 0.35f));
        g.drawRoundedRectangle (warn, 4.0f, 0.5f);
        g.setFont (uikit::uiFontSemiBold (11.0f));
        g.setColour (juce::Colour (0xfffbbf24));
        g.drawText (juce::String (juce::CharPointer_UTF8 ("\xe2\x9a\xa0")) + "  Automation & parameter mappings may change",
                    warn.withTrimmedLeft (10.0f), juce::Justification::centredLeft, true);
        y += 40.0f;
        // "...clicking the same SYNTH button again.", the button's name in the bar's colour.
        const auto plain = uikit::uiFont (12.0f), bold = uikit::uiFontSemiBold (12.0f);
        g.setFont (plain);
        g.setColour (juce::Colour (0xff94a3b8));
        g.drawText ("You can restore your original synth at any time by", juce::Rectangle<float> (x, y, w, 18.0f),
                    juce::Justification::centredLeft, true);
        const juce::String before ("clicking the same "), after (" button again.");
        // drawText takes one font and colour at a time, so the sentence is drawn in three pieces,
        // each starting where the measured width of the one before ends. Each must be measured in
        // the font it is drawn with, or gaps and overlaps appear.
        float lx = x;
        g.drawText (before, juce::Rectangle<float> (lx, y + 18.0f, w, 18.0f), juce::Justification::centredLeft, false);
        lx += textWidth (plain, before);
        g.setFont (bold);
        g.setColour (bar);
        g.drawText ("SYNTH", juce::Rectangle<float> (lx, y + 18.0f, w, 18.0f), juce::Justification::centredLeft, false);
        lx += textWidth (bold, "SYNTH");
        g.setFont (plain);
        g.setColour (juce::Colour (0xff94a3b8));
        g.drawText (after, juce::Rectangle<float> (lx, y + 18.0f, juce::jmax (0.0f, x + w - lx), 18.0f),
                    juce::Justification::centredLeft, false);
    }
    tabButton (g, boxes.cancel, juce::Colour (0xff1e2530), juce::Colour (0xff11161e), juce::Colour (0xff475569), 0.8f,
               "Cancel", juce::Colour (0xffcbd5e1));
    // The shades all derive from the bar's colour: its channels are divided by 1.1 at the top, 1.4
    // at the bottom and 1.5 for the outline.
    tabButton (g, boxes.confirm, darkenedBy (bar, 0.1f), darkenedBy (bar, 0.4f), darkenedBy (bar, 0.5f), 1.0f,
               modal.restoring ? "Restore" : "Swap Synth", juce::Colours::white);
    // A faint line one pixel below the confirm button's top edge, drawn after the button so that
    // its fill does not hide it.
    g.setColour (at (juce::Colours::white, 0.15f));
    g.fillRect (boxes.confirm.reduced (3.0f, 0.0f).withHeight (1.0f).translated (0.0f, 1.0f));
    return juce::Rectangle<int> (geo.width(), geo.height());
}

// Gives a rectangle whether or not recording is armed; the armed flag lives in the processor, and
// drawRecArmedStrip tests it.
juce::Rectangle<float> recArmedStripBounds (const RollState& state, const RollGeometry& geo)
{
    const float s = geo.uiScale();
    const auto bold = uikit::uiFontSemiBold (11.0f), plain = uikit::uiFont (10.0f);
    const float L = textWidth (bold, "REC ARMED") + 2.0f * s;
    const float O = textWidth (plain, state.panels.recArmPanelOpen ? "close" : "settings") + 2.0f * s;
    // Room for the dot (26), a gap of 10 between the labels and 8 at the right. At scale 1, labels
    // of 70 and 45 need 159, so the minimum of 186 holds; longer labels widen the strip to the
    // left, as its right edge stays 52 from the roll's.
    const float w = juce::jmax (186.0f * s, L + 26.0f * s + 10.0f * s + O + 8.0f * s);
    return { (float) geo.width() - w - 52.0f * s, (float) geo.headerHeight() + 10.0f * s, w, 26.0f * s };
}

juce::Rectangle<int> drawRecArmedStrip (const RollPaintContext& c)
{
    if (c.processor == nullptr || ! processor::settingsFacet (c.processor)->processorSettings().recordingArmed.load())
        return {};
    auto& g = c.g;
    const float s = c.geometry.uiScale();
    const auto box = recArmedStripBounds (c.state, c.geometry);
    const juce::Colour red (0xffef4444);
    // The dot's opacity swings between 0.44 and 1, once in about 1.76 seconds (2 pi times 280 ms).
    // The remainder keeps the time small enough for a float: just below 100000000 neighbouring
    // floats are 8 ms apart, while larger values would make the pulse jerk.
    const float p = 0.28f * std::sin ((float) (c.nowMs % 100000000u) / 280.0f) + 0.72f;
    g.setColour (juce::Colour (0xe8140a0c));
    g.fillRoundedRectangle (box, 13.0f * s);
    g.setColour (at (red, 0.85f));
    g.drawRoundedRectangle (box, 13.0f * s, s);
    g.setColour (at (red, p));
    g.fillEllipse (box.getX() + 9.0f * s, box.getY() + 13.0f * s - 5.0f * s, 10.0f * s, 10.0f * s);
    const auto bold = uikit::uiFontSemiBold (11.0f), plain = uikit::uiFont (10.0f);
    const juce::String second = c.state.panels.recArmPanelOpen ? "close" : "settings";
    // These widths repeat the sums in recArmedStripBounds and must stay equal to them, or the
    // labels no longer fit the strip.
    const float L = textWidth (bold, "REC ARMED") + 2.0f * s, O = textWidth (plain, second) + 2.0f * s;
    g.setFont (bold);
    g.setColour (juce::Colours::white);
    g.drawText ("REC ARMED", juce::Rectangle<float> (box.getX() + 26.0f * s, box.getY(), L, 26.0f * s),
                juce::Justification::centredLeft, false);
    g.setFont (plain);
    g.setColour (juce::Colour (0xff94a3b8));
    g.drawText (second, juce::Rectangle<float> (box.getRight() - 8.0f * s - O, box.getY(), O, 26.0f * s),
                juce::Justification::centredRight, false);
    return box.getSmallestIntegerContainer();
}

// Uses the same functions as the painting, so a press lands on what is drawn. It has to run again
// when the flags or the roll's size change, since the targets are plain rectangles.
void layoutBanners (const RollState& state, const RollGeometry& geometry, RollLayout& layout)
{
    const auto banner = keyboardBannerBounds (state, geometry);
    if (! banner.isEmpty())
        layout.addTarget ("keyboardBanner", banner);
    if (state.overlays.synthSwap.open)
    {
        const auto boxes = synthSwapBoxes (state, geometry);
        layout.addTarget ("synthSwapPanel", boxes.panel);
        layout.addTarget ("synthSwapConfirm", boxes.confirm);
        layout.addTarget ("synthSwapCancel", boxes.cancel);
    }
}
} // namespace glimmerkey::pianoroll
