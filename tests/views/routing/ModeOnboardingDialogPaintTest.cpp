// The first-run question's picture, painted whole and in the pieces a window repaints it in: its
// panel's blurred shadow is kept between paints and left out where the opaque panel covers it, so
// each piece must show what the whole picture shows there.
#include "views/routing/ModeOnboardingDialog.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

namespace
{
constexpr juce::uint32 behindTheDialog = 0xff20324a;

juce::Image paintDialog (ModeOnboardingDialog& dialog, juce::Rectangle<int> clip = {})
{
    juce::Image image (juce::Image::ARGB, dialog.getWidth(), dialog.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colour (behindTheDialog));
    if (! clip.isEmpty())
        g.reduceClipRegion (clip);
    dialog.paintEntireComponent (g, false);
    return image;
}

/** How many pixels inside `area` differ between the two pictures. */
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int differing = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return differing;
}
} // namespace

TEST (ModeOnboardingDialogPaint, RepaintsShowWhatTheWholePictureShows)
{
    ModeOnboardingDialog dialog (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance());
    dialog.setSize (1000, 650);
    const auto whole = paintDialog (dialog);
    const auto panel = ModeOnboardingDialog::panelFor (dialog.getLocalBounds(), 1.0f).toNearestInt();
    ASSERT_FALSE (panel.isEmpty());

    // A hover repaints the whole dialog: the kept shadow draws what the first paint blurred.
    dialog.mpeHovered = true;
    const auto hovered = paintDialog (dialog);
    dialog.mpeHovered = false;
    const auto again = paintDialog (dialog);
    EXPECT_EQ (differingPixels (whole, again, whole.getBounds()), 0);
    EXPECT_GT (differingPixels (whole, hovered, dialog.mpeCard.toNearestInt()), 0) << "the hover shows on its card";

    struct Case
    {
        const char* name;
        juce::Rectangle<int> clip;
    };
    const Case cases[] = {
        { "inside the panel (a card's text)", panel.reduced (60, 140) },
        { "inside the panel by its corner", { panel.getX() + 14, panel.getY() + 14, 40, 30 } },
        { "the window's header, above the shadow", { 0, 0, 1000, 36 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto piece = paintDialog (dialog, c.clip);
        // The software renderer's gradients step one unit differently in the last column of a
        // clip, shadow or not: the piece's edge is left out.
        EXPECT_EQ (differingPixels (whole, piece, c.clip.reduced (1)), 0);
    }
}
