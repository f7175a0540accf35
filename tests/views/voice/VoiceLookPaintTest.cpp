// What the voice panel's controls look like: each control is drawn by the panel's look into an
// image eight times the size, so that half-pixel edges and stroke widths land on whole pixels, and
// the pixels where the look puts its colours are read back.
#include "VoicePanelFixture.h"

#include "uikit/OwnThemeStore.h"
#include "uikit/UiFonts.h"
#include "views/voice/VoiceLnF.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace glimmerkey;
using views::GlyphButton;
using views::VoiceLnF;

namespace
{
// One pixel of a control becomes an 8 x 8 block, so a probe resolves an eighth of a pixel: an edge
// centred on x = 0.5 has its middle at image column 4.
constexpr int zoom = 8;

// The image starts fully clear, so an alpha of 0 read back later means nothing was painted there.
// The scale is added before `draw` runs, which lets callers hand the look unzoomed coordinates.
juce::Image drawnLarge (int w, int h, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, w * zoom, h * zoom, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) zoom));
    draw (g);
    return image;
}

/** The zoomed pixel holding the point (x, y) of the control. */
juce::Colour pixelAt (const juce::Image& image, float x, float y)
{
    // Flooring picks the column and row that contain the point: x = 0.9 gives column 7, which
    // spans 0.875 to 1.0. A point outside the image reads as transparent black, so a mistyped
    // probe could satisfy a check for alpha 0.
    return image.getPixelAt ((int) std::floor (x * zoom), (int) std::floor (y * zoom));
}

/** The control's y at the centre of the zoomed pixel row that holds y. */
float rowCentre (float y) { return (std::floor (y * zoom) + 0.5f) / zoom; }

::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    // The largest difference of the four channels decides, alpha included, so the right hue at the
    // wrong opacity still fails. The getters return bytes, which are promoted to int, so a
    // difference may be negative before std::abs.
    const int d = std::max ({ std::abs (actual.getRed() - expected.getRed()), std::abs (actual.getGreen() - expected.getGreen()),
                              std::abs (actual.getBlue() - expected.getBlue()),
                              std::abs (actual.getAlpha() - expected.getAlpha()) });
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " where " << expected.toDisplayString (true)
                                         << " was expected";
}

// Compares exactly, with no tolerance, over the size of `a`; both images must be the same size for
// the answer to mean equality.
bool sameImages (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** The accent of the skin every look here is handed: no built-in skin has it, so a look that
    read the process's skin instead paints the wrong colour. */
const juce::Colour ownAccent (0xffff00ff);

/** Counts the pixels of the control's rectangle `r` within `tolerance` of `colour` (alpha ignored). */
int pixelsLike (const juce::Image& image, juce::Rectangle<int> r, juce::Colour colour, int tolerance)
{
    // near() compares alpha as well and the pixel's is forced to 0xff, so `colour` must be opaque
    // or nothing is counted at small tolerances.
    int n = 0;
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
            if (near (image.getPixelAt (x, y).withAlpha ((juce::uint8) 0xff), colour, tolerance))
                ++n;
    return n;
}

// A proportion of 0 gives `top` and 1 gives `bottom`; the tests pass the distance down the
// gradient divided by its length.
juce::Colour mixed (juce::Colour top, juce::Colour bottom, float proportion) { return top.interpolatedWith (bottom, proportion); }
} // namespace

// Draws a tab straight through the look, with no panel around it. The button's vsTab and vsTabOn
// properties tell the look what to draw, so the test moves between its two halves by changing
// vsTabOn.
TEST (VoiceLookTabs, ASelectedTabOpensIntoThePanelAndAnUnselectedOneLightsUnderThePointer)
{
    // The skin is declared before the look that is handed its themes, so it is destroyed after the
    // look; the other tests here that build a look keep the same order.
    const test::OwnThemeStore skin (ownAccent);
    VoiceLnF look { skin.themes };
    const int w = 60, h = 26;
    juce::TextButton tab;
    tab.setSize (w, h);
    tab.getProperties().set ("vsTab", true);
    // The tab is captured by reference, so each call draws it with the properties it holds at that
    // moment.
    const auto draw = [&] (bool highlighted, bool down) {
        return drawnLarge (w, h, [&] (juce::Graphics& g) {
            look.drawButtonBackground (g, tab, tab.findColour (juce::TextButton::buttonColourId), highlighted, down);
        });
    };
    const juce::Colour field (0xff0f0f14);

    tab.getProperties().set ("vsTabOn", true);
    auto on = draw (false, false);
    EXPECT_TRUE (near (pixelAt (on, 30, 13), field, 0)) << "the open tab is the panel's field";
    // The accent at 0.45 over 0x0f0f14 comes to about (123, 8, 126). x = 0.9 reads column 7, the
    // last one before x = 1.
    EXPECT_TRUE (near (pixelAt (on, 0.9f, 13), field.overlaidWith (ownAccent.withAlpha (0.45f)))) << "its side edge";
    EXPECT_TRUE (near (pixelAt (on, 30, 1.0f), field.overlaidWith (ownAccent.withAlpha (0.45f)))) << "its top edge";
    // The ends are probed as well as the middle, because the side edges too must stop short of
    // this last strip.
    for (const float x : { 0.1f, 0.9f, 30.0f, 59.1f })
        EXPECT_TRUE (near (pixelAt (on, x, h - 0.5f), field, 0)) << "no bottom edge at x = " << x;
    EXPECT_EQ (pixelAt (on, 1.2f, 1.2f).getAlpha(), 0) << "the top corners are rounded";
    EXPECT_TRUE (near (pixelAt (on, 0.9f, h - 3.5f), field.overlaidWith (ownAccent.withAlpha (0.45f))))
        << "the bottom corners are square: the side edge runs down to the hidden strip";

    tab.getProperties().set ("vsTabOn", false);
    struct Case
    {
        bool highlighted;
        juce::Colour fill, edge;
    };
    for (const Case c : { Case { false, juce::Colour (0xff0a0a10), juce::Colour (0xff1a1a24) },
                          Case { true, juce::Colour (0xff12121a), juce::Colour (0xff3a3a48) } })
    {
        SCOPED_TRACE (c.highlighted ? "under the pointer" : "resting");
        const auto off = draw (c.highlighted, false);
        EXPECT_TRUE (near (pixelAt (off, 30, 13), c.fill, 0));
        // x = 0.8 reads the column from 0.75 to 0.875 and x = 1.3 the one from 1.25 to 1.375, so
        // the two probes bracket the place where the edge ends.
        EXPECT_TRUE (near (pixelAt (off, 0.8f, 13), c.edge, 0)) << "the 0.8 px edge at x = 0.75";
        EXPECT_TRUE (near (pixelAt (off, 1.3f, 13), c.fill, 0)) << "and no wider";
        // h - 0.1 falls in the very last image row, inside the strip where the selected tab shows
        // plain field.
        EXPECT_TRUE (near (pixelAt (off, 30, h - 0.1f), c.edge, 0)) << "an unselected tab keeps its bottom edge";
        EXPECT_TRUE (sameImages (off, draw (c.highlighted, true))) << "the down flag changes nothing";
    }
}

// The background colour and the pointer flags go to the look as arguments, while the toggle and
// enabled states are set on a real button for the look to read. A case lists its gradient ends and
// outline before any dimming; fillAt and litAt derive the pixel to expect from them.
TEST (VoiceLookButtons, GradientSheenAndOutlineFollowTheButtonsState)
{
    const test::OwnThemeStore skin (ownAccent);
    VoiceLnF look { skin.themes };
    const int w = 60, h = 20;
    const juce::Colour field (0xff0f0f14), deep (0xff0a0a10), green (0xff22c55e);
    const auto accent = ownAccent;
    // Takes channels that are already scaled and borrows only the alpha of `c`: the shading of a
    // held button must leave a translucent fill as translucent as it was.
    const auto darker = [] (juce::Colour c, int r, int g, int b) { return juce::Colour ((juce::uint8) r, (juce::uint8) g, (juce::uint8) b, c.getAlpha()); };
    struct Case
    {
        const char* name;
        juce::Colour background;
        bool toggled, enabled, parentDisabled, highlighted, down;
        juce::Colour top, bottom, outline;
        float outlineWidth;
    };
    // overlaidWith puts its argument on top, so the dark card at alpha 0xe0 covers the button's
    // own colour and lets only about an eighth of it through. The result is nearly black with a
    // green tint and still slightly translucent, which near() checks too.
    const auto greenTop = green.withMultipliedAlpha (0.55f).overlaidWith (juce::Colour (0xe00f0f14));
    const auto greenBottom = green.withMultipliedAlpha (0.35f).overlaidWith (juce::Colour (0xe00a0a10));
    // The two disabled cases differ in their outline: a disabled custom colour falls back to the
    // resting grey at 0.8, while a toggled button in a disabled parent keeps its accent at 1.4.
    // Both are dimmed all the same.
    const Case cases[] = {
        { "resting", field, false, true, false, false, false, field, deep, juce::Colour (0xff252530), 0.8f },
        { "under the pointer", field, false, true, false, true, false, juce::Colour (0xff141420), juce::Colour (0xff0f0f18),
          juce::Colour (0xff3a3a48), 0.8f },
        { "toggled on", field, true, true, false, false, false, field, deep, accent, 1.4f },
        // 0x0f x 0.6896551 = 10.3, 0x14 x 0.6896551 = 13.8; 0x0a x 0.8333333 = 8.3, 0x10 x 0.8333333 = 13.3
        { "held down", field, false, true, false, false, true, darker (field, 10, 10, 13), darker (deep, 8, 8, 13), accent, 1.8f },
        { "no colour of its own", juce::Colours::transparentBlack, false, true, false, false, false, field, deep,
          juce::Colour (0xff252530), 0.8f },
        { "custom colour", green, false, true, false, false, false, greenTop, greenBottom, green.withAlpha (0.85f), 1.4f },
        { "custom colour held down", green, false, true, false, true, true,
          darker (greenTop, (int) (greenTop.getRed() * 0.6896551f), (int) (greenTop.getGreen() * 0.6896551f),
                  (int) (greenTop.getBlue() * 0.6896551f)),
          darker (greenBottom, (int) (greenBottom.getRed() * 0.8333333f), (int) (greenBottom.getGreen() * 0.8333333f),
                  (int) (greenBottom.getBlue() * 0.8333333f)),
          green, 1.8f },
        { "custom colour disabled", green, false, false, false, false, false, greenTop, greenBottom, juce::Colour (0xff252530), 0.8f },
        { "toggled on in a disabled parent", field, true, true, true, false, false, field, deep, accent, 1.4f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Component parent;
        juce::TextButton button;
        // Component::isEnabled() is false under a disabled parent even when the button's own flag
        // is set; the parent exists for the case that relies on this.
        parent.addAndMakeVisible (button);
        button.setSize (w, h);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        parent.setEnabled (! c.parentDisabled);
        const auto image = drawnLarge (w, h, [&] (juce::Graphics& g) {
            look.drawButtonBackground (g, button, c.background, c.highlighted, c.down);
        });
        const bool disabled = ! c.enabled || c.parentDisabled;
        // The body's top edge: 0.5 puts it on the middle of the first pixel, and a held button
        // moves down by another half pixel.
        const float t = c.down ? 1.0f : 0.5f;
        const auto fillAt = [&] (float y) {
            // The gradient runs h - 1 = 19 px from the body's top. For y = 2.5 at rest the row's
            // centre is 2.5625, so the proportion is (2.5625 - 0.5) / 19 = 0.109. The centre is
            // used because a pixel's colour is computed there, not at its upper edge.
            const auto fill = mixed (c.top, c.bottom, (rowCentre (y) - t) / (float) (h - 1));
            return disabled ? fill.overlaidWith (juce::Colour (0x600a0a10)) : fill;
        };
        // For places where something lies on the fill. `over` goes on before the dimming layer,
        // because that layer covers the outline and the sheen along with the body; the other order
        // would give a brighter outline.
        const auto litAt = [&] (float y, juce::Colour over) {
            const auto lit = mixed (c.top, c.bottom, (rowCentre (y) - t) / (float) (h - 1)).overlaidWith (over);
            return disabled ? lit.overlaidWith (juce::Colour (0x600a0a10)) : lit;
        };
        EXPECT_TRUE (near (pixelAt (image, 30, t + 2.0f), fillAt (t + 2.0f))) << "the gradient's top";
        EXPECT_TRUE (near (pixelAt (image, 30, h - 2.5f), fillAt (h - 2.5f))) << "the gradient's bottom";
        const float midY = 10.0f, halfWidth = c.outlineWidth * 0.5f;
        // The outline is centred on x = 0.5, so its inner border is at 0.5 + halfWidth. For a
        // width of 0.8 that is 0.9, and the probes at 0.75 and 1.05 stand on either side of it; a
        // wrong width moves the border past one of them.
        EXPECT_TRUE (near (pixelAt (image, 0.5f + halfWidth - 0.15f, midY), litAt (midY, c.outline))) << "the outline";
        EXPECT_TRUE (near (pixelAt (image, 0.5f + halfWidth + 0.15f, midY), fillAt (midY))) << "the outline's width";
        // The sheen is looked for only on a button that is not held. y = 1.4 lies below even a 1.4
        // px outline, which ends at 0.5 + 0.7 = 1.2.
        if (! c.down)
        {
            EXPECT_TRUE (near (pixelAt (image, 30, 1.4f), litAt (1.4f, juce::Colours::white.withAlpha ((juce::uint8) 0x10))))
                << "the sheen under the top edge";
        }
        // The outline's top edge reaches the first row only when it is wider than twice the body's
        // offset: held down, a 1.8 px edge on a body moved down to y = 1 leaves that row nearly clear.
        EXPECT_EQ (pixelAt (image, 30, 0.05f).getAlpha() > 0x80, t - halfWidth <= 0.0f) << "the body's top edge";
    }

    juce::TextButton toggled;
    toggled.setLookAndFeel (&look);
    // TextButton::paintButton passes this colour as the background when the button is toggled, so
    // the check ties the "toggled on" case above, which passes `field` by hand, to what a real
    // button does.
    EXPECT_EQ (toggled.findColour (juce::TextButton::buttonOnColourId), field)
        << "a toggled button is handed the field colour, so it is drawn active rather than custom";
    toggled.setLookAndFeel (nullptr);
}

// Calls drawTickBox with the flags as plain arguments; `owner` is only the component the signature
// asks for and keeps its default state.
TEST (VoiceLookTickBox, TheBoxFillAndTickFollowTheTickAndEnabledFlags)
{
    const test::OwnThemeStore skin (ownAccent);
    VoiceLnF look { skin.themes };
    juce::ToggleButton owner;
    const auto accent = ownAccent;
    const juce::Colour well (0xff07070c);
    // `edge`, `inner` and `tick` are the final opaque colours at the three kinds of probe, with
    // the layers beneath already mixed in.
    struct Case
    {
        const char* name;
        bool ticked, enabled;
        juce::Colour edge, inner, tick;
    };
    // Unticked, the tick's place must show the bare well. Ticked, the edge is the accent over the
    // well, not over the fill. Disabling leaves the edge alone, thins the fill from 0.22 to 0.1
    // and lays the tick over that fill at 0x66, which is 40 %.
    const Case cases[] = {
        { "unticked", false, true, juce::Colour (0xff252530), well, well },
        { "ticked", true, true, well.overlaidWith (accent.withAlpha ((juce::uint8) 0x73)), well.overlaidWith (accent.withAlpha (0.22f)),
          accent },
        { "ticked and disabled", true, false, well.overlaidWith (accent.withAlpha ((juce::uint8) 0x73)),
          well.overlaidWith (accent.withAlpha (0.1f)),
          well.overlaidWith (accent.withAlpha (0.1f)).overlaidWith (accent.withAlpha ((juce::uint8) 0x66)) },
    };
    // A 20 x 16 area: the square is 14 wide, at (3, 1).
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = drawnLarge (20, 16, [&] (juce::Graphics& g) {
            look.drawTickBox (g, owner, 0.0f, 0.0f, 20.0f, 16.0f, c.ticked, c.enabled, false, false);
        });
        // x = 2 is inside the area passed in but outside the square, so a box stretched to the
        // whole area fails here.
        EXPECT_EQ (pixelAt (image, 2.0f, 8.0f).getAlpha(), 0) << "left of the centred square";
        EXPECT_TRUE (near (pixelAt (image, 3.55f, 8.0f), c.edge)) << "the square's edge";
        EXPECT_TRUE (near (pixelAt (image, 5.0f, 3.0f), c.inner)) << "inside the square, clear of the tick";
        // The tick's points are fractions of the 14 px side: this one is (9.14, 11.08) and the far
        // end (13.08, 4.92), up and to the right since y grows downwards.
        EXPECT_TRUE (near (pixelAt (image, 3.0f + 0.4384f * 14.0f, 1.0f + 0.72f * 14.0f), c.tick)) << "the tick's corner";
        EXPECT_TRUE (near (pixelAt (image, 3.0f + 0.72f * 14.0f, 1.0f + 0.28f * 14.0f), c.tick)) << "the tick's far end";
    }
}

// The states are checked through the static paintComboBox, which takes focus and hover as
// arguments, so no window or real focus is needed. A real box is then drawn through drawComboBox
// to check where the arrow colour comes from.
TEST (VoiceLookComboBox, TheCardAndChevronShowFocusAndThePointer)
{
    const int w = 120, h = 22;
    const juce::Colour arrow (0xff555568), text (0xffcbd5e1);
    struct Case
    {
        const char* name;
        bool focused, hovered;
        juce::Colour top, edge, chevron;
        float edgeWidth;
    };
    // The pointer lightens the card, its edge and the chevron; focus changes only the edge, to the
    // accent at 1.5 px.
    const Case cases[] = {
        { "resting", false, false, juce::Colour (0xff0f0f14), juce::Colour (0xff252530), arrow, 0.8f },
        { "under the pointer", false, true, juce::Colour (0xff141420), juce::Colour (0xff3a3a48), text, 0.8f },
        { "focused", true, false, juce::Colour (0xff0f0f14), ownAccent, arrow, 1.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = drawnLarge (
            w, h, [&] (juce::Graphics& g) { VoiceLnF::paintComboBox (g, w, h, c.focused, c.hovered, arrow, ownAccent); });
        // The card's opacity is left out of this check: the alpha is overwritten before comparing.
        EXPECT_TRUE (near (pixelAt (image, 60, 2.0f).withAlpha ((juce::uint8) 0xff), c.top, 2)) << "the card's top";
        // 0.15 px inside the edge's inner border: x = 0.75 for a width of 0.8 and x = 1.1 for 1.5,
        // so a focused edge drawn too thin fails.
        EXPECT_TRUE (near (pixelAt (image, 0.5f + c.edgeWidth * 0.5f - 0.15f, 11.0f), c.edge)) << "its edge";
        // With w = 120 and h = 22 the chevron's point is at (107, 12.92) and its left end at
        // (103.8, 9.24).
        EXPECT_TRUE (near (pixelAt (image, w - 13.0f, h * 0.5f + 1.92f), c.chevron)) << "the chevron's point";
        EXPECT_TRUE (near (pixelAt (image, w - 16.2f, h * 0.5f - 1.76f), c.chevron)) << "the chevron's left end";
        // Straight above the point, level with the arms' ends. A filled triangle would have the
        // chevron's colour here; the wider tolerance of 8 makes this negative check stricter.
        EXPECT_FALSE (near (pixelAt (image, w - 13.0f, h * 0.5f - 1.76f), c.chevron, 8)) << "the chevron is open";
    }

    const test::OwnThemeStore skin (ownAccent);
    VoiceLnF look { skin.themes };
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.setSize (w, h);
    // A colour set on the component takes precedence over the look's, so the chevron must turn
    // red.
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffef4444));
    const auto image = drawnLarge (w, h, [&] (juce::Graphics& g) { look.drawComboBox (g, w, h, false, 0, 0, w, h, box); });
    EXPECT_TRUE (near (pixelAt (image, w - 13.0f, h * 0.5f + 1.92f), juce::Colour (0xffef4444))) << "a box's own arrow colour";
    box.setLookAndFeel (nullptr);
}

// Hands drawLinearSlider a fixed thumb position, so the picture does not depend on the slider's
// value or range.
TEST (VoiceLookSlider, AThinTrackAFilledPartAndARingedThumbInTheLooksOwnColours)
{
    const test::OwnThemeStore skin (ownAccent);
    VoiceLnF look { skin.themes };
    const auto accent = ownAccent;
    // The slider sits in a parent so that it can be disabled through the parent later on.
    juce::Component parent;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    parent.addAndMakeVisible (slider);
    slider.setColour (juce::Slider::trackColourId, juce::Colour (0xffef4444)); // the look's colour wins
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffef4444));
    // Area x 4, width 100, height 20: the centre line is y = 10; the thumb stands at x = 54.
    const auto draw = [&] {
        // The image is 110 wide although the area ends at x = 104, which leaves room to see that
        // nothing is painted beyond it.
        return drawnLarge (110, 20, [&] (juce::Graphics& g) {
            look.drawLinearSlider (g, 4, 0, 100, 20, 54.0f, 4.0f, 104.0f, juce::Slider::LinearHorizontal, slider);
        });
    };
    auto image = draw();
    EXPECT_TRUE (near (pixelAt (image, 80, 10), juce::Colour (0xff252530), 0)) << "the track";
    // Centred on y = 10, a 4 px track runs from 8 to 12. The probes at 8.1 and 11.8 fall just
    // inside, those at 7.8 and 12.2 just outside.
    EXPECT_TRUE (near (pixelAt (image, 80, 8.1f), juce::Colour (0xff252530), 0)) << "the track is 4 px thick";
    EXPECT_TRUE (near (pixelAt (image, 80, 11.8f), juce::Colour (0xff252530), 0));
    EXPECT_EQ (pixelAt (image, 80, 7.8f).getAlpha(), 0);
    EXPECT_EQ (pixelAt (image, 80, 12.2f).getAlpha(), 0);
    EXPECT_EQ (pixelAt (image, 106, 10).getAlpha(), 0) << "the track ends at the area's right edge";
    EXPECT_TRUE (near (pixelAt (image, 20, 10), juce::Colour (0xff252530).overlaidWith (accent.withAlpha (0.85f)))) << "the filled part";
    EXPECT_TRUE (near (pixelAt (image, 54, 10), juce::Colour (0xffcbd5e1), 0)) << "the thumb";
    // A thumb 10 wide around x = 54 reaches from 49 to 59. At 58.1 it is still plain thumb, and
    // the ring is drawn on the circle itself, so it is found at 59 and, on top, at y = 5.
    EXPECT_TRUE (near (pixelAt (image, 58.1f, 10), juce::Colour (0xffcbd5e1), 0)) << "the thumb is 10 wide";
    EXPECT_TRUE (near (pixelAt (image, 59.0f, 10), juce::Colour (0xff0a0a10), 0)) << "and ringed";
    EXPECT_TRUE (near (pixelAt (image, 54, 5.0f), juce::Colour (0xff0a0a10), 0));

    // Only the parent's flag changes; the look has to ask the slider whether it is enabled, which
    // takes the parent into account.
    parent.setEnabled (false);
    image = draw();
    EXPECT_TRUE (near (pixelAt (image, 20, 10), juce::Colour (0xff252530).overlaidWith (accent.withAlpha (0.3f))))
        << "a disabled slider's filled part is faint";
}

// Checks getTooltipBounds by arithmetic. The bubble goes to the side of the pointer with more
// room: in the left half it starts 14 px to the right, otherwise it ends 10 px to the left; in the
// upper half it starts 18 px below, otherwise it ends 6 px above. It is then pushed inside the
// area.
TEST (VoiceLookHelpBubble, SizeAndPlaceBesideThePointer)
{
    const test::OwnThemeStore skin (ownAccent);
    VoiceLnF look { skin.themes };
    const auto longLine = juce::String ("A plain sentence that runs on and on until it is far wider than the widest bubble "
                                        "the panel allows, so that it has to wrap");
    // `pointer`, `parent` and `expected` share one coordinate space.
    struct Case
    {
        const char* name;
        float scale;
        juce::String text;
        juce::Point<int> pointer;
        juce::Rectangle<int> parent, expected;
    };
    const juce::Rectangle<int> panel (0, 0, 480, 850);
    // A row is 15 high unless its text needs more; 7 above and below; a tip line adds 6.
    const Case cases[] = {
        { "all blank", 1.0f, "  \n\n \t", { 100, 100 }, panel, { 114, 118, 170, 14 } },
        { "one short line", 1.0f, "Short", { 100, 100 }, panel, { 114, 118, 170, 29 } },
        { "a blank line adds nothing", 1.0f, "Short\n\nLines", { 100, 100 }, panel, { 114, 118, 170, 44 } },
        { "a tip line", 1.0f, "Short\nTIP: sing it", { 100, 100 }, panel, { 114, 118, 170, 50 } },
        { "lower right: above and to the left", 1.0f, "Short", { 400, 700 }, panel, { 220, 665, 170, 29 } },
        { "upper right", 1.0f, "Short", { 400, 100 }, panel, { 220, 118, 170, 29 } },
        { "lower left", 1.0f, "Short", { 100, 700 }, panel, { 114, 665, 170, 29 } },
        { "exactly at the centre counts as left and upper", 1.0f, "Short", { 240, 425 }, panel, { 254, 443, 170, 29 } },
        { "kept inside on the right", 1.0f, "Short", { 140, 20 }, { 0, 0, 300, 200 }, { 130, 38, 170, 29 } },
        { "kept inside at the top", 1.0f, "Short\nTIP: sing it", { 100, 51 }, { 0, 0, 480, 100 }, { 114, 0, 170, 50 } },
        { "an area that does not start at 0", 1.0f, "Short", { 60, 50 }, { 50, 40, 480, 850 }, { 74, 68, 170, 29 } },
        { "a short text in a narrow area keeps 170, cut to the area", 1.0f, "Short", { 20, 20 }, { 0, 0, 150, 400 },
          { 0, 38, 150, 29 } },
        // Half pixels round to even, as everywhere in the panel's layout: r(7) = 10 at 1.5.
        { "all blank at 1.5", 1.5f, " ", { 100, 100 }, panel, { 114, 118, 255, 20 } },
        { "one short line at 1.5", 1.5f, "Short", { 100, 100 }, panel, { 114, 118, 255, 42 } },
        { "a tip line at 1.5", 1.5f, "Short\nTIP: sing it", { 100, 100 }, panel, { 114, 118, 255, 73 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        look.scale = c.scale;
        EXPECT_EQ (look.getTooltipBounds (c.text, c.pointer, c.parent).toString(), c.expected.toString());
    }

    // The last case left the scale at 1.5, and the bounds depend on it.
    look.scale = 1.0f;
    const auto wide = look.getTooltipBounds (longLine, { 100, 100 }, panel);
    EXPECT_EQ (wide.getWidth(), 340) << "never wider than 340";
    // A single row would give 29, so more than 38 can only come from wrapping.
    EXPECT_GT (wide.getHeight(), 14 + 2 * 12) << "the long line wraps onto more than one line";
    // Unlike the short text above, which keeps its 170 until the area cuts it to 150, a wide text
    // is already limited to 150 - 20 = 130.
    EXPECT_EQ (look.getTooltipBounds (longLine, { 20, 20 }, { 0, 0, 150, 400 }).getWidth(), 130)
        << "a wide text in a narrow area is cut to the area less 20";
    look.scale = 1.5f;
    EXPECT_EQ (look.getTooltipBounds (longLine, { 100, 100 }, panel).getWidth(), 460) << "r(340) at 1.5, less than 480 - 20";
    // A line with a label takes the same 20 + 22 = 42 at 1.5 as a plain one. It is measured before
    // the scale goes back to 1.
    const auto label = look.getTooltipBounds ("Gate: opens", { 100, 100 }, panel);
    look.scale = 1.0f;
    EXPECT_EQ (label.getHeight(), 42);
}

// Draws a bubble with one line of each style at the size getTooltipBounds gives for the same text;
// drawTooltip must lay out its rows the way the bounds were counted, or the rows below are missed.
TEST (VoiceLookHelpBubble, TheBubbleDrawsEachLineInItsStyleAndARuleAboveATip)
{
    const test::OwnThemeStore skin (ownAccent);
    VoiceLnF look { skin.themes };
    const auto text = juce::String ("ONSET - when a note starts\nGate: opens the note\nPlain words here\nTIP: sing softly");
    const auto bounds = look.getTooltipBounds (text, { 10, 10 }, { 0, 0, 480, 850 });
    const int w = bounds.getWidth(), h = bounds.getHeight();
    // An ASSERT, because the row positions further down are worked out from this height of 80.
    ASSERT_EQ (h, 14 + 4 * 15 + 6);
    // Drawn at its real size, not through drawnLarge, so here an image pixel is a pixel of the
    // bubble.
    juce::Image image (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (image);
        look.drawTooltip (g, text, w, h);
    }
    EXPECT_TRUE (near (image.getPixelAt (w / 2, 0), juce::Colour (0xff3a3a48))) << "the outline";
    // Row 2 has its centre at 2.5 and row h - 3 at h - 2.5, hence the two proportions.
    EXPECT_TRUE (near (image.getPixelAt (w / 2, 2), mixed (juce::Colour (0xff15151d), juce::Colour (0xff0a0a11), 2.5f / (float) h), 1))
        << "the body's gradient at the top";
    EXPECT_TRUE (near (image.getPixelAt (w / 2, h - 3), mixed (juce::Colour (0xff15151d), juce::Colour (0xff0a0a11), (h - 2.5f) / (float) h), 1))
        << "and at the bottom";
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha() < 0x80, true) << "the corners are rounded";

    // Rows from y = 7: heading, label, plain, then 3 + the rule + 3 before the tip.
    const int ruleY = 7 + 3 * 15 + 3, left = 10;
    // The rule must match exactly and fill the columns from `left` to w - left - 1; the neighbours
    // on either side and the row above must differ.
    EXPECT_EQ (image.getPixelAt (w / 2, ruleY), juce::Colour (0xff262630)) << "the rule above the tip";
    EXPECT_EQ (image.getPixelAt (left, ruleY), juce::Colour (0xff262630));
    EXPECT_EQ (image.getPixelAt (w - left - 1, ruleY), juce::Colour (0xff262630));
    EXPECT_NE (image.getPixelAt (left - 1, ruleY), juce::Colour (0xff262630)) << "the rule keeps the text's margins";
    EXPECT_NE (image.getPixelAt (w - left, ruleY), juce::Colour (0xff262630));
    EXPECT_NE (image.getPixelAt (w / 2, ruleY - 1), juce::Colour (0xff262630)) << "one pixel high";

    // The text area of the row starting at `top`: rows begin at 7, 22 and 37, and the tip's at
    // ruleY + 3.
    const auto row = [&] (int top) { return juce::Rectangle<int> (left, top, w - 2 * left, 15); };
    const juce::Colour amber (0xffeab308), labelGrey (0xff7c8aa0), body (0xffcbd5e1);
    const auto accent = ownAccent;
    // Small text is mostly blended edge pixels, so the checks ask for a handful of pixels near the
    // colour, with a wide tolerance, instead of an exact hit.
    EXPECT_GT (pixelsLike (image, row (7).withWidth (40), accent, 40), 2) << "the heading's word in the accent";
    EXPECT_GT (pixelsLike (image, row (7), body, 30), 2) << "the heading's text";
    EXPECT_GT (pixelsLike (image, row (22).withWidth (25), labelGrey, 30), 2) << "the label";
    EXPECT_EQ (pixelsLike (image, row (22).withWidth (25), body, 12), 0);
    EXPECT_GT (pixelsLike (image, row (22).withTrimmedLeft (35), body, 30), 2) << "the label's text";
    // White and the body colour stay apart at a tolerance of 40, since the body's red, 0xcb, is 52
    // below 0xff.
    EXPECT_GT (pixelsLike (image, row (37), juce::Colours::white, 40), 2) << "the plain line in white";
    EXPECT_GT (pixelsLike (image, row (ruleY + 3), amber, 40), 2) << "the tip in amber";
    EXPECT_EQ (pixelsLike (image, row (7), amber, 60) + pixelsLike (image, row (37), amber, 60), 0) << "only the tip is amber";
}

// Recognises a glyph by a few points that are lit or not, rather than by comparing whole pictures.
// The second half gives the button colours of its own to see which of them is used.
TEST (VoiceLookGlyphButton, EachGlyphIsDrawnInTheButtonsTextColourOnACard)
{
    const test::OwnThemeStore skin (ownAccent);
    VoiceLnF look { skin.themes };
    const int w = 26, h = 20;
    // The glyph box: x0 7.8, y0 5.6, 10.4 x 8.8, centre line y = 10; the speaker's arcs centre at x = 13.728.
    struct Probe
    {
        float x, y;
    };
    // Each probe lies inside some glyphs and clear of the others (the pause's right bar covers the
    // arcs' and the strike's place).
    const Probe triangleOnly { 13.6f, 10.0f }, barTop { 11.2f, 6.0f }, speakerBody { 12.5f, 7.0f }, outerArc { 16.64f, 8.88f },
        strike { 15.75f, 11.06f };
    struct Case
    {
        int glyph;
        bool onTriangle, onBar, onSpeaker, onArc, onStrike;
    };
    // The last row uses a number that is none of the four glyphs above it: it must be drawn like
    // `muted`.
    const Case cases[] = {
        { GlyphButton::play, true, false, false, false, false },
        { GlyphButton::pause, false, true, false, true, true },
        { GlyphButton::speaker, false, false, true, true, false },
        { GlyphButton::muted, false, false, true, false, true },
        { 7, false, false, true, false, true },
    };
    const juce::Colour glyphColour (0xffcbd5e1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.glyph);
        GlyphButton button (c.glyph);
        button.setLookAndFeel (&look);
        button.setSize (w, h);
        const auto image = drawnLarge (w, h, [&] (juce::Graphics& g) { button.paintButton (g, false, false); });
        // A tolerance of 0 accepts only pixels the glyph covers completely, so a blended rim does
        // not count as lit.
        const auto lit = [&] (Probe p) { return near (pixelAt (image, p.x, p.y), glyphColour, 0); };
        EXPECT_EQ ((bool) lit (triangleOnly), c.onTriangle) << "the play triangle";
        EXPECT_EQ ((bool) lit (barTop), c.onBar) << "the pause bar";
        EXPECT_EQ ((bool) lit (speakerBody), c.onSpeaker) << "the speaker";
        EXPECT_EQ ((bool) lit (outerArc), c.onArc) << "the outer sound arc";
        EXPECT_EQ ((bool) lit (strike), c.onStrike) << "the strike";
        if (c.glyph == GlyphButton::pause)
        {
            // The left bar ends at 11.34: barTop at 11.2 is inside it and 11.45 just outside.
            EXPECT_FALSE (lit ({ 11.45f, 6.0f })) << "the bars are 0.34 of the glyph box wide";
        }
        EXPECT_TRUE (near (pixelAt (image, 3.0f, 10.0f).withAlpha ((juce::uint8) 0xff),
                           mixed (juce::Colour (0xff0f0f14), juce::Colour (0xff0a0a10), 9.5f / 19.0f)))
            << "the card";
        button.setLookAndFeel (nullptr);
    }

    GlyphButton button (GlyphButton::play);
    button.setLookAndFeel (&look);
    button.setSize (w, h);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff22c55e));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffef4444));
    // The highlighted flag is the opposite of `down`, so each flag is tried alone and must light
    // the card by itself.
    for (const bool down : { false, true })
    {
        const auto image = drawnLarge (w, h, [&] (juce::Graphics& g) { button.paintButton (g, ! down, down); });
        EXPECT_TRUE (near (pixelAt (image, triangleOnly.x, triangleOnly.y), juce::Colour (0xffef4444), 0)) << "the button's text colour";
        EXPECT_TRUE (near (pixelAt (image, 3.0f, 10.0f).withAlpha ((juce::uint8) 0xff),
                           mixed (juce::Colour (0xff141420), juce::Colour (0xff0f0f18), 9.5f / 19.0f)))
            << "a lit card under the pointer or held down, and never the button colour";
    }
    button.setLookAndFeel (nullptr);
}

namespace
{
struct VoicePanelLook : test::VoicePanelFixture
{
};
} // namespace

// Runs the real panel instead of a look on its own: the tooltip window must use the panel's look,
// get its bounds from it and follow the scale that a layout sets.
TEST_F (VoicePanelLook, ThePanelsHelpBubbleIsSizedAndDrawnByItsLookAtTheLayoutsScale)
{
    auto& p = open();
    juce::TooltipWindow* tips = nullptr;
    // Only direct children are searched, so the test also requires the tooltip window to be a
    // child of the panel and not a window on the desktop.
    for (auto* child : p.getChildren())
        if (auto* t = dynamic_cast<juce::TooltipWindow*> (child))
            tips = t;
    ASSERT_NE (tips, nullptr);
    EXPECT_EQ (&tips->getLookAndFeel(), &p.lnf);
    EXPECT_FALSE (tips->isOpaque()) << "the bubble's rounded corners show the panel behind them";

    // 3.0 lies above the upper limit of 2.5, so the check can pass only if resized() really writes
    // the scale again.
    p.lnf.scale = 3.0f;
    p.resized();
    EXPECT_EQ (p.lnf.scale, juce::jlimit (0.75f, 2.5f, prefs::Preferences::instance().uiScaleFactor()))
        << "each layout hands the look the panel's scale";

    const juce::String tip ("Short\nTIP: sing it");
    const juce::Point<int> pointer (400, 700);
    // displayTip expects a screen position, while getTooltipBounds is asked in the panel's own
    // coordinates; being a child of the panel, the window has its bounds in those too.
    tips->displayTip (p.localPointToGlobal (pointer), tip);
    EXPECT_EQ (tips->getBounds(), p.lnf.getTooltipBounds (tip, pointer, p.getLocalBounds()));
    EXPECT_LT (tips->getRight(), pointer.x) << "in the lower right the bubble opens up and to the left";
    EXPECT_LT (tips->getBottom(), pointer.y);
    tips->hideTip();

    // The record symbols of the guided setup and of trigger capture are drawn large, in red.
    ASSERT_NE (p.cal.setup, nullptr);
    ASSERT_NE (p.trig.card, nullptr);
    for (juce::TextButton* symbol : { &p.cal.setup->record, &p.trig.card->capture })
    {
        // The height of 20 passed in must not decide the size: the font expected is the 18 px
        // semi-bold one.
        EXPECT_NEAR (p.lnf.getTextButtonFont (*symbol, 20).getHeight(), glimmerkey::uikit::uiFontSemiBold (18.0f).getHeight(), 0.01f);
        EXPECT_EQ (symbol->findColour (juce::TextButton::textColourOffId), juce::Colour (0xffef4444));
    }
}

TEST_F (VoicePanelLook, TheTuneBindButtonIsGreenWhileCorrectionIsActive)
{
    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabTune);
    struct Case
    {
        bool gate;
        float amount;
        juce::uint32 colour;
    };
    // Both conditions count: an open gate with an amount of 0.0005 is still inactive and 0.01 is
    // enough, while a closed gate stays inactive at full amount. The last case returns to active,
    // so the colour is seen changing in both directions.
    for (const Case c : { Case { true, 1.0f, 0xff166534 }, Case { true, 0.0005f, 0xff1a2235 }, Case { false, 1.0f, 0xff1a2235 },
                          Case { true, 0.01f, 0xff166534 } })
    {
        engine.settings.tuneGate = c.gate;
        engine.settings.autoTuneAmount = c.amount;
        // Called by hand so that the button has caught up with the engine's settings before its
        // colour is read, without waiting for a timer.
        p.tick();
        EXPECT_EQ (p.tune.learn.findColour (juce::TextButton::buttonColourId), juce::Colour (c.colour)) << c.gate << " " << c.amount;
    }
}
