// The knob's geometry and hover text, and how the help bubble reads its lines.
#include "views/voice/VoiceKnob.h"
#include "views/voice/VoiceLnF.h"
#include "prefs/Preferences.h"
#include "uikit/OwnThemeStore.h"
#include "uikit/UiFonts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey::views;

namespace
{
/** The accent of the skin the knobs and looks here are handed: no built-in skin has it, so a part
    that read the process's skin instead paints the wrong colour. */
const juce::Colour knobSkinAccent (0xffff00ff);
} // namespace

// The geometry and the angles are static functions of plain numbers, so no knob has to be built.
TEST (VoiceKnob, GeometryFollowsTheKnobsSize)
{
    struct Case
    {
        int w, h, diameter, caption;
    };
    // The dial is 0.72 of the height, no wider than the knob and no smaller than 12; the caption
    // gets the height that is left. For 60 x 50 that is 36 and 14. At 20 x 50 the width caps the
    // dial at 20 and leaves 30. At 40 x 16 the share would be 11.52, so 12 applies and 4 remain.
    const Case cases[] = {
        { 60, 50, 36, 14 }, // the usual knob: u = 1
        { 20, 50, 20, 30 }, // narrower than 0.72 h: as wide as the knob
        { 40, 16, 12, 4 },  // never below 12
        { 40, 12, 12, 0 },  // no caption strip; the dial overhangs
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h));
        const auto g = VoiceKnob::geometry (c.w, c.h);
        EXPECT_EQ (g.diameter, c.diameter);
        EXPECT_EQ (g.captionHeight, c.caption);
    }
    EXPECT_FLOAT_EQ (VoiceKnob::geometry (60, 50).unit, 1.0f);
    const float pi = juce::MathConstants<float>::pi;
    // Angles run clockwise from straight up, so 1.25 pi is the lower left and 2.75 pi the lower
    // right. The sweep is 1.5 pi, and a value halfway along the range would point straight up at 2
    // pi.
    EXPECT_FLOAT_EQ (VoiceKnob::angleFor (0, 0, 10), 1.25f * pi);
    EXPECT_FLOAT_EQ (VoiceKnob::angleFor (10, 0, 10), 2.75f * pi);
    EXPECT_FLOAT_EQ (VoiceKnob::angleFor (5, 5, 5), 1.25f * pi); // an empty range points at the start
}

TEST (VoiceKnob, ShowsItsCaptionUntilHoveredAndStartsInsideItsRange)
{
    juce::Component parent;
    VoiceKnob knob ("GAIN");
    int changes = 0;
    const glimmerkey::test::OwnThemeStore skin (knobSkinAccent);
    const glimmerkey::prefs::Preferences preferences;
    // The starting value 99 lies above the range of -12 to 48, so the knob must come out at 48.
    configureSlider (parent, knob, -12, 48, 0.1, 99, " dB", "help", 1.0f, skin.themes, preferences);
    // Hooked up after the knob is configured, so it counts changes from here on.
    knob.onValueChange = [&] { ++changes; };
    EXPECT_DOUBLE_EQ (knob.getValue(), 48.0);
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (knob.shownText(), "GAIN");
    // The step of 0.1 gives one decimal, and the suffix follows it.
    EXPECT_EQ (knob.getTextFromValue (12.0), "12.0 dB");
    // The builder hands the knob the skin it was given: at the maximum the arc's top is lit in it.
    knob.setBounds (0, 0, 60, 50);
    // The snapshot is 8 times larger, so pixel (240, 20) is the point (30, 2.5): the dial's centre
    // at y 18 less the arc radius of 15.5.
    EXPECT_EQ (knob.createComponentSnapshot (knob.getLocalBounds(), true, 8.0f).getPixelAt (30 * 8, 20), knobSkinAccent);
    knob.setEnabled (false);
    EXPECT_FALSE (knob.isHovered());
}

// Each case paints a fresh knob into an image and samples three points: the top of the arc, a
// point near its end and the middle of the pointer.
TEST (VoiceKnob, TheValueArcAndPointerFollowTheValueAndFadeWhenDisabled)
{
    // 60 x 50: a 36 px dial at (12, 0), centre (30, 18), arc radius 15.5; drawn 8 times larger.
    constexpr float zoom = 8.0f;
    const auto accent = knobSkinAccent;
    const glimmerkey::test::OwnThemeStore skin (knobSkinAccent);
    const glimmerkey::prefs::Preferences preferences;
    const juce::Colour track (0xff1c1c26), pointer (0xffcbd5e1);
    struct Case
    {
        const char* name;
        double value;
        bool enabled;
        // The top of the arc is passed at half the range and the lower right only near the
        // maximum, so together they show how far the value arc reaches.
        juce::Colour top, lowerRight;
    };
    // The faded accent is blended over the track, which keeps its full strength. With the test's
    // accent, red goes from 28 to about 28 + 0.38 * 227 = 114.
    const float fade = 0.38f;
    const Case cases[] = {
        { "at the minimum no value arc", 0.0, true, track, track },
        { "at the maximum the arc covers the track", 10.0, true, accent, accent },
        { "disabled: the arc fades, the track stays", 10.0, false, track.overlaidWith (accent.withMultipliedAlpha (fade)),
          track.overlaidWith (accent.withMultipliedAlpha (fade)) },
        { "disabled at the minimum", 0.0, false, track, track },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Component parent;
        VoiceKnob knob ("GAIN");
        // This knob does not go through configureSlider, so its skin, range and value are set by
        // hand.
        knob.useStores (skin.themes, preferences);
        parent.addAndMakeVisible (knob);
        knob.setBounds (0, 0, 60, 50);
        knob.setRange (0.0, 10.0);
        knob.setValue (c.value, juce::dontSendNotification);
        // The parent is disabled, not the knob: a component counts as disabled when its parent is,
        // and the knob has to fade in that case too.
        parent.setEnabled (c.enabled);
        const auto image = knob.createComponentSnapshot (knob.getLocalBounds(), true, zoom);
        // Takes a point in the knob's own coordinates and scales it to the enlarged image.
        const auto at = [&] (float x, float y) { return image.getPixelAt ((int) (x * zoom), (int) (y * zoom)); };
        // Allows 2 steps per channel for rounding when colours are blended.
        const auto near = [] (juce::Colour a, juce::Colour b) {
            return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
                   && std::abs (a.getBlue() - b.getBlue()) <= 2 && std::abs (a.getAlpha() - b.getAlpha()) <= 2;
        };
        EXPECT_TRUE (near (at (30.0f, 2.5f), c.top)) << "the arc's top, " << at (30.0f, 2.5f).toDisplayString (true);
        // The arc's end at 2.75 pi, just short of it: the lower right.
        const float a = 2.7f * juce::MathConstants<float>::pi;
        // With angles clockwise from the top, x goes with the sine and y with minus the cosine.
        // 2.7 pi lands near (42.5, 27.1), far enough before the end to miss the arc's edge.
        EXPECT_TRUE (near (at (30.0f + 15.5f * std::sin (a), 18.0f - 15.5f * std::cos (a)), c.lowerRight)) << "the arc's end";
        // The pointer, halfway along its stroke (radius 11).
        const float p = 1.25f * juce::MathConstants<float>::pi + (float) (c.value / 10.0) * 1.5f * juce::MathConstants<float>::pi;
        // At value 0 this samples about (22.2, 25.8), at value 10 about (37.8, 25.8).
        const auto tip = at (30.0f + 11.0f * std::sin (p), 18.0f - 11.0f * std::cos (p));
        if (c.enabled)
        {
            EXPECT_TRUE (near (tip, pointer)) << "the pointer";
        }
        else
        {
            EXPECT_FALSE (near (tip, pointer)) << "a disabled knob's pointer fades";
            // The pointer has to dim but not turn nearly black, so only a lower bound on its
            // brightness is set.
            EXPECT_GT (tip.getBrightness(), 0.2f);
        }
    }
}

// A line's kind depends on how it begins. The TIP prefix has to win over the label rule, since
// "TIP:" also has an early colon.
TEST (VoiceLnF, HelpLinesAreReadByKind)
{
    using K = VoiceLnF::LineKind;
    struct Case
    {
        const char* line;
        K kind;
    };
    // A heading is 3 to 12 capitals followed by exactly one space, a dash and a space. A label has
    // its colon after at most 13 characters: "Thirteen char" is 13 long and passes, "Fourteen
    // chars" is 14 and stays plain. The "AB2" line fails as a heading because of its digit, but
    // its colon comes after 13 characters, so it is a label.
    const Case cases[] = {
        { "TIP: aim for the green band", K::tip },
        { "ONSET - the one line you are buying", K::heading },
        { "AB - too short for a heading", K::plain },
        { "Lowest: no boost, the raw input", K::label },
        { "A plain sentence, with a colon much later: here", K::plain },
        { "Onset - lower case is no heading", K::plain },
        { "ABC - three capitals", K::heading },
        { "ABCDEFGHIJKL - twelve capitals", K::heading },
        { "ABCDEFGHIJKLM - thirteen is too long", K::plain },
        { "AB2 - a digit: never a heading", K::label },
        { "ABC -no space after the dash", K::plain },
        { "ABC  - a second space first", K::plain },
        { "Thirteen char: x", K::label },
        { "Fourteen chars: x", K::plain },
        { ": a colon first", K::label },
        { "TIP:no space", K::tip },
        { "TIPS: not a tip", K::label },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        EXPECT_EQ (VoiceLnF::classify (c.line), c.kind);
    }
}

TEST (VoiceLnF, FontsAndTextPlacesOfThePanelsControls)
{
    const glimmerkey::test::OwnThemeStore skin (knobSkinAccent);
    VoiceLnF look { skin.themes };
    // Measured from a real font, so the sizes expected below hold at any UI scale.
    const float unit = glimmerkey::uikit::uiFontSemiBold (10.0f).getHeight() / 10.0f; // the UI scale's factor
    juce::TextButton plain ("A"), glyph ("B");
    glyph.getProperties().set ("vsGlyph", true);
    struct Case
    {
        juce::TextButton* button;
        int height;
        // The size before UI scaling. Plain buttons take 0.46 of their height, held between 9 and
        // 12.5: height 10 would give 4.6 and gets 9, height 40 would give 18.4 and gets 12.5. A
        // button marked as a glyph gets 18 at height 24, where a plain one gets 11.04.
        float size;
    } cases[] = { { &plain, 10, 9.0f }, { &plain, 24, 0.46f * 24.0f }, { &plain, 40, 12.5f }, { &glyph, 24, 18.0f } };
    for (const auto& c : cases)
        EXPECT_NEAR (look.getTextButtonFont (*c.button, c.height).getHeight(), c.size * unit, 0.01f) << c.height;
    EXPECT_NEAR (look.getPopupMenuFont().getHeight(), 12.0f * unit, 0.01f);

    juce::ComboBox box;
    box.setSize (120, 22);
    juce::Label text;
    look.positionComboBoxText (box, text);
    // The text starts 8 in and ends at 104, which leaves 16 of the 120 on the right.
    EXPECT_EQ (text.getBounds(), juce::Rectangle<int> (8, 0, 96, 22));
    EXPECT_FLOAT_EQ (text.getMinimumHorizontalScale(), 0.7f);

    juce::Label big, small;
    big.setFont (juce::Font (30.0f));
    small.setFont (juce::Font (9.0f));
    // 13 is a ceiling that scales with the UI. The 9 high font below it comes back as it was, so
    // the next check has no scale factor.
    EXPECT_NEAR (look.getLabelFont (big).getHeight(), 13.0f * unit, 0.01f);
    EXPECT_NEAR (look.getLabelFont (small).getHeight(), 9.0f, 0.01f);

    juce::Slider slider;
    // The caller owns the label this returns, so the test holds it in a unique_ptr.
    std::unique_ptr<juce::Label> valueBox (look.createSliderTextBox (slider));
    EXPECT_EQ (valueBox->getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_FLOAT_EQ (valueBox->getMinimumHorizontalScale(), 0.55f);
}

TEST (VoiceLnF, ATextEditorIsADarkWellWithAPlainEdgeWhileNotTyping)
{
    const glimmerkey::test::OwnThemeStore skin (knobSkinAccent);
    VoiceLnF look { skin.themes };
    juce::TextEditor editor;
    editor.setSize (60, 20);
    // Fills first and outlines second, because the fill would otherwise cover the edge. Returns
    // the pixel at the centre and the one in the middle of the top row.
    const auto outlineAt = [&] {
        juce::Image image (juce::Image::ARGB, 60, 20, true);
        juce::Graphics g (image);
        look.fillTextEditorBackground (g, 60, 20, editor);
        look.drawTextEditorOutline (g, 60, 20, editor);
        return std::pair { image.getPixelAt (30, 10), image.getPixelAt (30, 0) };
    };
    const auto [inside, edge] = outlineAt();
    EXPECT_EQ (inside, juce::Colour (0xff0b0b11));
    // Accepts blue from 17 to 79, well away from the accent's 255.
    EXPECT_LT (std::abs ((int) edge.getBlue() - 0x30), 0x20) << "the plain edge when not focused";

    // Typing: a wider edge in the accent.
    juce::Image typing (juce::Image::ARGB, 60, 20, true);
    {
        // The inner block ends the Graphics before the image's pixels are read.
        juce::Graphics g (typing);
        look.fillTextEditorBackground (g, 60, 20, editor);
        // The focus state is passed in as a flag, so the editor never needs real keyboard focus.
        VoiceLnF::paintTextEditorOutline (g, 60, 20, true, look.accent());
    }
    const auto accent = knobSkinAccent;
    const auto lit = typing.getPixelAt (30, 0);
    const auto distance = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    };
    // The edge is compared by which colour it is nearer to, since drawing may blend it with what
    // lies under it.
    EXPECT_LT (distance (lit, accent), distance (edge, accent)) << "the edge leans to the accent";
    EXPECT_GT (typing.getPixelAt (30, 1).getAlpha(), 0xf0);
    EXPECT_NE (typing.getPixelAt (30, 1), inside) << "1.2 px reaches the second row";
}

// The slider track, the tick and the menu highlight follow the skin's accent; the other entries
// are fixed colours. The highlight is the accent at alpha 0x38, about 22 percent, and the cast
// picks the overload that takes 0 to 255, not 0 to 1.
TEST (VoiceLnF, TheColourTableOfThePanelsControls)
{
    const glimmerkey::test::OwnThemeStore skin (knobSkinAccent);
    VoiceLnF look { skin.themes };
    const auto accent = knobSkinAccent;
    struct Case
    {
        int id;
        juce::Colour colour;
        const char* name;
    } cases[] = {
        { juce::Slider::backgroundColourId, juce::Colour (0xff252530), "slider background" },
        { juce::Slider::trackColourId, accent, "slider track" },
        { juce::Slider::thumbColourId, juce::Colour (0xffcbd5e1), "slider thumb" },
        { juce::Slider::textBoxTextColourId, juce::Colour (0xffcbd5e1), "value box text" },
        { juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff0f0f14), "value box" },
        { juce::Slider::textBoxOutlineColourId, juce::Colour (0xff252530), "value box outline" },
        { juce::Label::textColourId, juce::Colour (0xffcbd5e1), "label" },
        { juce::ToggleButton::textColourId, juce::Colour (0xffcbd5e1), "toggle text" },
        { juce::ToggleButton::tickColourId, accent, "tick" },
        { juce::ToggleButton::tickDisabledColourId, juce::Colour (0xff3a3a48), "disabled tick" },
        { juce::TextButton::buttonColourId, juce::Colour (0xff0f0f14), "button" },
        { juce::TextButton::textColourOffId, juce::Colour (0xffcbd5e1), "button text" },
        { juce::ComboBox::backgroundColourId, juce::Colour (0xff0f0f14), "combo" },
        { juce::ComboBox::outlineColourId, juce::Colour (0xff252530), "combo outline" },
        { juce::ComboBox::textColourId, juce::Colour (0xffcbd5e1), "combo text" },
        { juce::ComboBox::arrowColourId, juce::Colour (0xff555568), "combo arrow" },
        { juce::ComboBox::focusedOutlineColourId, juce::Colour (0xff3a3a48), "focused combo" },
        { juce::PopupMenu::backgroundColourId, juce::Colour (0xff0f0f14), "menu" },
        { juce::PopupMenu::textColourId, juce::Colour (0xffcbd5e1), "menu text" },
        { juce::PopupMenu::headerTextColourId, juce::Colour (0xff555568), "menu header" },
        { juce::PopupMenu::highlightedBackgroundColourId, accent.withAlpha ((juce::uint8) 0x38), "menu highlight" },
        { juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff), "highlighted item" },
    };
    // The whole ARGB value is compared, so a wrong alpha fails as well.
    for (const auto& c : cases)
        EXPECT_EQ (look.findColour (c.id).getARGB(), c.colour.getARGB()) << c.name;
}
