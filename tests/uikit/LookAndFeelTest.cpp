/*
 * Paints components and look-and-feel callbacks straight into memory images and judges the result
 * by pixel colours, so no window has to open. Each test builds its look, draws through it in two
 * or more states or scales, and compares the samples. The first test swaps the process-wide
 * default look and has to put it back; the others attach a look to one component or call it
 * directly.
 */
#include "ImageProbe.h"
#include "prefs/PrefsTestFixture.h"
#include "prefs/Preferences.h"

#include "uikit/GlassCallOutLookAndFeel.h"
#include "uikit/LinkLnF.h"
#include "uikit/ModalBtnLF.h"
#include "uikit/SafeFontLookAndFeel.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::test
{
using namespace prefs;
using namespace uikit;

namespace
{
// The component needs a size before this is called. The black ground makes unpainted pixels read
// as zero red, and passing false keeps the component's own alpha in the result.
juce::Image snapshot (juce::Component& c)
{
    auto image = ImageProbe::blank (c.getWidth(), c.getHeight(), juce::Colours::black);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
    return image;
}

// Takes the peak rather than an average, because antialiased letters have few fully covered
// pixels. An empty area gives 0.
int brightestRed (const juce::Image& image, juce::Rectangle<int> area)
{
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, (int) image.getPixelAt (x, y).getRed());
    return best;
}
} // namespace

using LookAndFeelTest = PrefsTest;

TEST_F (LookAndFeelTest, MissingFontStillDrawsOnceInstalled)
{
    const auto drawsText = [] (const juce::String& fontName)
    {
        juce::Label label ({}, "Hello");
        label.setFont (juce::Font (fontName, 16.0f, juce::Font::plain));
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.setSize (120, 30);
        return ! ImageProbe::paintedBounds (snapshot (label), 0).isEmpty()
               && ImageProbe::countColour (snapshot (label), { 0, 0, 120, 30 }, juce::Colours::white, 40) > 0;
    };

    // Skipping comes before the install, so a skipped run leaves the default look untouched.
    if (! embeddedFontStatus().juraMedium)
        GTEST_SKIP() << "this build embedded no Jura";

    EXPECT_TRUE (SafeFontLookAndFeel::installFor());
    EXPECT_FALSE (SafeFontLookAndFeel::installFor()); // already the default: nothing resent
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &SafeFontLookAndFeel::instance());
    EXPECT_TRUE (drawsText ("NoSuchFamily 7f3a"));
    // A named family that does not exist falls back to Jura, while the unnamed default font on the
    // next line must not be diverted to it.
    EXPECT_EQ (SafeFontLookAndFeel::instance().getTypefaceForFont (juce::Font ("NoSuchFamily 7f3a", 12.0f, 0))->getName(), "Jura");
    EXPECT_NE (SafeFontLookAndFeel::instance().getTypefaceForFont (juce::Font (16.0f))->getName(), "Jura");

    // The default look outlives this test, so it is reset for the ones that follow. The checks
    // above are non-fatal, so a failed one still reaches this line.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, ModalButtonDisabledIsVeiledAndFaded)
{
    VoridAzuze::ModalBtnLF lookAndFeel (juce::Colours::red, true);
    juce::TextButton button ("OK");
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (120, 32);

    const auto enabled = snapshot (button);
    button.setEnabled (false);
    const auto disabled = snapshot (button);
    button.setLookAndFeel (nullptr);

    // Centred on the 120 x 32 button: x 45 to 75 about 60, y 8 to 24 about 16, well away from the
    // outline.
    const juce::Rectangle<int> textArea (45, 8, 30, 16);
    const auto litEnabled = brightestRed (enabled, textArea);
    const auto litDisabled = brightestRed (disabled, textArea);
    ASSERT_GT (litEnabled, 150); // red text at alpha 0.8
    // The assertion above also keeps this division meaningful. A lit peak of 200 would allow a
    // disabled peak of 74 to 106.
    EXPECT_NEAR ((double) litDisabled / litEnabled, 0.45, 0.08);

    // The veil dims the accent outline.
    EXPECT_LT (disabled.getPixelAt (0, 16).getRed(), enabled.getPixelAt (0, 16).getRed() * 0.9);
    // The cut top-right corner stays empty; the outline is the accent at 62 %.
    EXPECT_EQ (enabled.getPixelAt (118, 1), juce::Colours::black);
    EXPECT_GT (enabled.getPixelAt (0, 16).getRed(), 60);
}

TEST_F (LookAndFeelTest, LinkToggleIsGreenWhenOn)
{
    VoridAzuze::LinkLnF lookAndFeel;
    juce::ToggleButton toggle;
    toggle.setLookAndFeel (&lookAndFeel);
    toggle.setSize (26, 26);

    toggle.setToggleState (true, juce::dontSendNotification);
    // On needs a close match (10), off rejects even rough greens (40), so a merely dimmed green
    // would fail.
    EXPECT_GT (ImageProbe::countColour (snapshot (toggle), { 0, 0, 26, 26 }, juce::Colour (0xff22c55e), 10), 10);
    toggle.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (ImageProbe::countColour (snapshot (toggle), { 0, 0, 26, 26 }, juce::Colour (0xff22c55e), 40), 0);
    toggle.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, CallOutBorderFollowsTheUiScale)
{
    // The look's own preferences: the process's stay at 100 %, so only these can scale it.
    prefs::Preferences preferences;
    GlassCallOutLookAndFeel lookAndFeel (preferences);
    juce::Component parent, content;
    parent.setSize (200, 200);
    content.setSize (10, 10);
    juce::CallOutBox box (content, { 50, 50, 10, 10 }, &parent);

    preferences.uiScale = 200;
    // 18 at 200 % means 9 at 100 %; at 125 % that is 11.25, reported as the whole number 11.
    EXPECT_EQ (lookAndFeel.getCallOutBoxBorderSize (box), 18);
    preferences.uiScale = 125;
    EXPECT_EQ (lookAndFeel.getCallOutBoxBorderSize (box), 11);

    auto image = ImageProbe::blank (40, 40);
    juce::Path outline;
    outline.addRectangle (5, 5, 30, 30);
    {
        juce::Graphics g (image);
        lookAndFeel.drawCallOutBoxBackground (box, g, outline, image);
    }
    EXPECT_TRUE (ImageProbe::near (image.getPixelAt (5, 20), juce::Colour (0xff3a3a48), 30));
    EXPECT_TRUE (ImageProbe::near (image.getPixelAt (20, 8), juce::Colour (0xff0f0f14), 4));
}
} // namespace glimmerkey::test
