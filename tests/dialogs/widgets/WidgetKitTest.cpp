// The dialogs' widget kit rendered into images and driven with synthesised mouse input.
#include "dialogs/widgets/GlowButton.h"
#include "dialogs/widgets/PitchPointSliderLookAndFeel.h"
#include "dialogs/widgets/TipLnF.h"
#include "dialogs/widgets/WaveformIconButton.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::GlowButton;
using dialogs::WaveformIconButton;
using test::ComponentBench;

namespace
{
// Builds a left press at `p`, in the component's own coordinates, for calling its mouse handlers
// directly. Such calls skip JUCE's own dispatch, so the handler's own checks are what gets tested.
juce::MouseEvent eventAt (juce::Component& c, juce::Point<float> p)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier, 0.0f,
                             0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, p, now, 1, false);
}

/** The average colour of the button's face, away from its outline and label. */
juce::Colour faceColour (juce::Component& c)
{
    const auto image = ComponentBench (c).render();
    return ComponentBench::pixel (image, { 4, c.getHeight() / 2 });
}

// A plain sum from 0 to 765, enough to put the shades of one face in order.
int brightness (juce::Colour c)
{
    return c.getRed() + c.getGreen() + c.getBlue();
}
} // namespace

TEST (GlowButton, ClicksOnlyOnAnEnabledReleaseInside)
{
    juce::Component parent;
    GlowButton button;
    button.setLabel ("Apply");
    parent.setSize (200, 100);
    parent.setVisible (true);
    parent.addAndMakeVisible (button);
    // The button covers x 10 to 89 and y 10 to 35 of the parent. The bench works in the parent's
    // coordinates, so (50, 20) hits it and (150, 80) does not.
    button.setBounds (10, 10, 80, 26);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    ComponentBench bench (parent);

    bench.click ({ 50, 20 });
    EXPECT_EQ (clicks, 1);

    bench.mouseDown ({ 50, 20 });
    bench.mouseDrag ({ 150, 80 });
    bench.mouseUp ({ 150, 80 });
    EXPECT_EQ (clicks, 1) << "a press released outside does not click";

    button.setEnabled (false);
    // The release goes straight to the handler, so the button itself has to look at its enabled
    // state. The position (5, 5) is inside, which leaves that state as the only reason not to
    // click.
    button.mouseUp (eventAt (button, { 5.0f, 5.0f }));
    EXPECT_EQ (clicks, 1) << "a disabled button never clicks";
    button.setEnabled (true);
    // The button's own flag is on again here. JUCE's `isEnabled` also asks the parents, so a
    // disabled parent is enough to block the click.
    parent.setEnabled (false);
    button.mouseUp (eventAt (button, { 5.0f, 5.0f }));
    EXPECT_EQ (clicks, 1) << "nor one in a disabled parent";
}

TEST (GlowButton, FilledLookDarkensFromHoverToRestToPress)
{
    GlowButton button ("Apply", true, 0xff22c55e);
    button.setSize (90, 28);
    const auto rest = faceColour (button);
    button.mouseEnter (eventAt (button, { 4.0f, 4.0f }));
    const auto hovered = faceColour (button);
    // Pressed without leaving first, so the button is hovered and pressed at once, and the
    // darkening of the press has to win over the lighter hover.
    button.mouseDown (eventAt (button, { 4.0f, 4.0f }));
    const auto pressed = faceColour (button);
    // The accent's green channel is 0xc5, or 197, so a face with more than 120 can't be the dark
    // unfilled one.
    EXPECT_GT (rest.getGreen(), 120) << "the accent gradient shows at rest";
    EXPECT_GT (brightness (hovered), brightness (rest));
    EXPECT_GT (brightness (rest), brightness (pressed));
    EXPECT_FLOAT_EQ (button.fillDarkening(), 0.25f);
}

TEST (GlowButton, UnfilledShowsTheAccentOnlyWhilePressed)
{
    GlowButton button;
    button.setLabel ("Cancel");
    button.setAccentColour (juce::Colour (0xffef4444));
    button.setSize (90, 28);
    // 90 out of 765 is about 30 per channel, so the red accent with its 239 can't be showing in
    // the face.
    EXPECT_LT (brightness (faceColour (button)), 90) << "dark face at rest";
    button.mouseEnter (eventAt (button, { 4.0f, 4.0f }));
    EXPECT_LT (brightness (faceColour (button)), 90) << "hover only lights the outline";
    const auto image = ComponentBench (button).render();
    // Red has to lead green by more than 40, which leaves out the grey and white pixels of the
    // label.
    EXPECT_GT (ComponentBench::countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getRed() > 90 && c.getRed() > c.getGreen() + 40; }), 20)
        << "the hover outline is in the accent";
    button.mouseDown (eventAt (button, { 4.0f, 4.0f }));
    // The red channel alone now passes 120, while at rest all three channels together stayed under
    // 90.
    EXPECT_GT (faceColour (button).getRed(), 120);
}

TEST (WaveformIconButton, SetCurveSamplesClampsAndMapsUnipolar)
{
    WaveformIconButton button { prefs::ThemeStore::instance() };
    button.setCurve ({}, false);
    // 41 points are 40 equal steps with both ends included. An empty curve still gives all of
    // them, with the value 0.
    ASSERT_EQ (button.iconPoints.size(), 41u);
    for (const auto& p : button.iconPoints)
        EXPECT_EQ (p.y, 0.0f);
    button.setCurve ({}, true);
    // A unipolar curve runs from 0 to 1 and is stretched over the icon's whole height, so its 0
    // lands on the bottom, -1, and not in the middle.
    for (const auto& p : button.iconPoints)
        EXPECT_EQ (p.y, -1.0f);

    std::vector<model::PitchPoint> tall (2);
    tall[0].time = 0.0;
    tall[0].pitch = -3.0;
    tall[1].time = 1.0;
    tall[1].pitch = 3.0;
    // The line runs from -3 to 3, so its ends are clamped to -1 and 1. Point 20 of 0 to 40 lies at
    // 20 / 40 = 0.5, where the line crosses 0 and no clamping applies.
    button.setCurve (tall, false);
    EXPECT_EQ (button.iconPoints.front().y, -1.0f);
    EXPECT_EQ (button.iconPoints.back().y, 1.0f);
    EXPECT_FLOAT_EQ (button.iconPoints[20].x, 0.5f);
    EXPECT_NEAR (button.iconPoints[20].y, 0.0f, 1e-6);
}

TEST (WaveformIconButton, DrawsItsCurveOrGlyphAndClicksInside)
{
    WaveformIconButton button { prefs::ThemeStore::instance() };
    button.setSize (30, 30);
    std::vector<model::PitchPoint> rising (2);
    rising[1].time = 1.0;
    rising[1].pitch = 1.0;
    button.setCurve (rising, true);
    // All three channels must be bright, so coloured pixels are not taken for the white line.
    const auto light = [] (juce::Colour c) { return c.getRed() > 150 && c.getGreen() > 150 && c.getBlue() > 150; };
    auto image = ComponentBench (button).render();
    // A rising line: light pixels low on the left and high on the right.
    EXPECT_GT (ComponentBench::countPixels (image, { 4, 20, 6, 8 }, light), 0);
    EXPECT_GT (ComponentBench::countPixels (image, { 20, 2, 6, 8 }, light), 0);
    // The lower right corner lies well under a rising line and must stay empty, which rules out a
    // filled shape or a line drawn the wrong way round.
    EXPECT_EQ (ComponentBench::countPixels (image, { 20, 20, 6, 6 }, light), 0);

    // A glyph takes the curve's place. The narrow strip above the centre is checked as well,
    // because a vertical arrow would leave light pixels there.
    button.glyph = 'H';
    image = ComponentBench (button).render();
    EXPECT_GT (ComponentBench::countPixels (image, { 6, 14, 18, 3 }, light), 8) << "horizontal arrows through the middle";
    EXPECT_EQ (ComponentBench::countPixels (image, { 14, 3, 3, 5 }, light), 0);
    button.glyph = 'V';
    image = ComponentBench (button).render();
    EXPECT_GT (ComponentBench::countPixels (image, { 14, 6, 3, 18 }, light), 8);

    button.selected = true;
    image = ComponentBench (button).render();
    const auto accent = prefs::ThemeStore::instance().accent();
    // Compares the hue instead of the exact colour, so an outline blended with the background
    // still counts. The saturation limit leaves out greys.
    const auto nearAccent = [accent] (juce::Colour c)
    { return std::abs (c.getHue() - accent.getHue()) < 0.03f && c.getSaturation() > 0.4f && c.getAlpha() > 200; };
    EXPECT_GT (ComponentBench::countPixels (image, { 0, 0, 30, 2 }, nearAccent), 10) << "selected: accent outline";

    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    ComponentBench bench (button);
    bench.click ({ 10, 10 });
    bench.mouseDown ({ 10, 10 });
    // The button is 30 wide, so a release at x 40 is outside. The press began inside, yet the
    // count stays at the one click from before.
    button.mouseUp (eventAt (button, { 40.0f, 10.0f }));
    EXPECT_EQ (clicks, 1);
}

TEST (PitchPointSliderLookAndFeel, DrawsTheValuePartUpToTheThumb)
{
    dialogs::PitchPointSliderLookAndFeel look { prefs::ThemeStore::instance() };
    juce::Slider slider;
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    // Without a text box the track has the whole width, so a value of 0.25 puts the thumb near x
    // 50 of 200. The samples below keep clear of it on both sides.
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setLookAndFeel (&look);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.25, juce::dontSendNotification);
    slider.setSize (200, 30);
    const auto image = ComponentBench (slider).render();
    // The slider only borrows the look, and JUCE expects no component to be using one when it is
    // destroyed, so it is detached as soon as the picture is taken.
    slider.setLookAndFeel (nullptr);
    const auto accent = prefs::ThemeStore::instance().accent();
    const auto isAccentish = [accent] (juce::Colour c) { return c.getAlpha() > 40 && std::abs (c.getHue() - accent.getHue()) < 0.05f && c.getSaturation() > 0.3f; };
    // The value part lies left of the thumb; right of it only the white hairline.
    EXPECT_GT (ComponentBench::countPixels (image, { 5, 14, 30, 2 }, isAccentish), 10);
    EXPECT_EQ (ComponentBench::countPixels (image, { 120, 14, 60, 2 }, isAccentish), 0);
    // The track right of the thumb is faint, so any pixel that isn't fully transparent counts.
    EXPECT_GT (ComponentBench::countPixels (image, { 120, 14, 60, 2 }, [] (juce::Colour c) { return c.getAlpha() > 0; }), 30);
}

namespace
{
using dialogs::VoridAzuze::TipLnF;
}

TEST (TipLnF, SortsLinesIntoLabelTipAndPlain)
{
    struct Case
    {
        const char* line;
        TipLnF::LineKind kind;
    };
    // A colon makes a label only up to index 13. "TIPS:" has its colon at index 4 and still comes
    // out plain, so the position alone does not decide.
    const Case cases[] = { { "Rate: 2 Hz", TipLnF::LineKind::label },
                           { "Thirteen char: x", TipLnF::LineKind::label },        // ':' at index 13
                           { "Fourteen chars: x", TipLnF::LineKind::plain },       // ':' at index 14
                           { "TIP: drag the handle", TipLnF::LineKind::tip },
                           { "TIPS: not a tip", TipLnF::LineKind::plain },
                           { "LFO Generator", TipLnF::LineKind::plain } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        EXPECT_EQ (TipLnF::kindOf (c.line), c.kind);
    }
    const auto tip = TipLnF::lineText ("TIP:   hold Shift  ");
    // The prefix and the spaces on both sides are removed, and one attribute means the whole tip
    // has a single colour.
    EXPECT_EQ (tip.getText(), "hold Shift");
    ASSERT_EQ (tip.getNumAttributes(), 1);
    EXPECT_EQ (tip.getAttribute (0).colour, juce::Colour (0xffeab308));
    const auto label = TipLnF::lineText ("Depth:   2 st");
    // The run of spaces after the colon shrinks to one, and the line is coloured in two parts,
    // first the label and then its value.
    EXPECT_EQ (label.getText(), "Depth: 2 st");
    ASSERT_EQ (label.getNumAttributes(), 2);
    EXPECT_EQ (label.getAttribute (0).colour, juce::Colour (0xff7c8aa0));
    EXPECT_EQ (label.getAttribute (1).colour, juce::Colour (0xffcbd5e1));
}

TEST (TipLnF, BoundsKeepAMinimumWidthAndStayInTheParent)
{
    TipLnF look { prefs::Preferences::instance() };
    const juce::Rectangle<int> parent (0, 0, 1000, 800);
    for (const float s : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (s);
        // The override sets the scale for the test, so the expected pixels don't depend on the
        // stored preference.
        look.scaleOverride = s;
        const auto small = look.getTooltipBounds ("Hi", { 100, 100 }, parent);
        // "Hi" is far narrower than the minimum, which grows with the scale: 170 at 1.0 and 255 at
        // 1.5. The offset of 14 and 18 from the pointer does not grow.
        EXPECT_EQ (small.getWidth(), juce::roundToInt (170 * s));
        EXPECT_EQ (small.getPosition(), juce::Point<int> (114, 118)) << "upper left: right of and below the pointer";
    }
    look.scaleOverride = 1.0f;
    const auto lower = look.getTooltipBounds ("Hi\nTIP: more", { 900, 700 }, parent);
    // The pointer at (900, 700) is past the middle of the parent both ways, so the box flips: its
    // right edge lies at 900 - 10 and its bottom at 700 - 6.
    EXPECT_EQ (lower.getRight(), 890) << "right half: left of the pointer";
    EXPECT_EQ (lower.getBottom(), 694) << "lower half: above the pointer";
    const auto tipTaller = look.getTooltipBounds ("Hi\nTIP: more", { 100, 100 }, parent).getHeight();
    const auto plainTaller = look.getTooltipBounds ("Hi\nmore", { 100, 100 }, parent).getHeight();
    // Both texts have two lines, so the difference in height comes from the tip line alone.
    EXPECT_GT (tipTaller, plainTaller) << "a tip line brings its separator gap";

    const juce::String longLine ("A very long heading that does not fit into the widest tooltip window of them all at all");
    const auto wide = look.getTooltipBounds (longLine, { 10, 10 }, parent);
    // At scale 1 the width stops growing at 340, however long the line is.
    EXPECT_EQ (wide.getWidth(), 340);
    // This parent is narrower than the minimum width of 170, and the right and bottom edges still
    // have to stay inside it.
    const auto cramped = look.getTooltipBounds (longLine, { 10, 10 }, { 0, 0, 120, 60 });
    EXPECT_LE (cramped.getRight(), 120);
    EXPECT_LE (cramped.getBottom(), 60);
}

TEST (TipLnF, DrawsTipLinesInYellowUnderASeparator)
{
    TipLnF look { prefs::Preferences::instance() };
    look.scaleOverride = 1.0f;
    const juce::String text ("Cycles\nTIP: type 5hz");
    const auto b = look.getTooltipBounds (text, { 10, 10 }, { 0, 0, 800, 600 });
    // The image has exactly the size the look asked for and starts out transparent, so the pixels
    // found below were drawn by the tooltip.
    juce::Image image (juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
    {
        // The inner scope ends the `Graphics` before the image is read, so all drawing has reached
        // the pixels by then.
        juce::Graphics g (image);
        look.drawTooltip (g, text, b.getWidth(), b.getHeight());
    }
    // The low limit on blue separates the tip's yellow from white text, which passes the red and
    // green limits too.
    const auto yellow = [] (juce::Colour c) { return c.getRed() > 150 && c.getGreen() > 120 && c.getBlue() < 90; };
    const auto white = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; };
    const int half = b.getHeight() / 2;
    // The box holds two lines, so the heading falls in the upper half and the tip in the lower.
    // The top 12 rows must have no yellow, which shows that the colour stays with its own line.
    EXPECT_GT (ComponentBench::countPixels (image, { 0, half, b.getWidth(), b.getHeight() - half }, yellow), 10);
    EXPECT_EQ (ComponentBench::countPixels (image, { 0, 0, b.getWidth(), 12 }, yellow), 0);
    EXPECT_GT (ComponentBench::countPixels (image, { 0, 0, b.getWidth(), half }, white), 10);
}
