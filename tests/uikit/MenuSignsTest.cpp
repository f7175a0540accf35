// A menu item that starts with a sign no menu font has (the Learn items' target) keeps that text
// for the code that matches on it, and the window's menus draw the sign as a picture: a target (a
// ring round an eye) where a tick would go, in the row's text colour, at every UI scale; the words after it are
// drawn as they would be alone, with no empty box before them.
#include "ImageProbe.h"
#include "prefs/PrefsTestFixture.h"
#include "support/ReviewPicture.h"

#include "uikit/MenuSigns.h"
#include "uikit/SafeFontLookAndFeel.h"


namespace glimmerkey::test
{
using uikit::menusigns::target;

namespace
{
const juce::String sign = juce::String::charToString (target);

/** One menu row drawn by the window's menu look-and-feel, the size the menu gives it. */
juce::Image menuRow (const juce::String& text, bool highlighted, int width = 0)
{
    auto& lookAndFeel = uikit::SafeFontLookAndFeel::instance();
    int w = 0, h = 0;
    lookAndFeel.getIdealPopupMenuItemSize (text, false, 0, w, h);
    auto image = ImageProbe::blank (juce::jmax (w, width), h, lookAndFeel.findColour (juce::PopupMenu::backgroundColourId));
    juce::Graphics g (image);
    lookAndFeel.drawPopupMenuItem (g, image.getBounds(), false, true, highlighted, false, false, text, {}, nullptr, nullptr);
    return image;
}

} // namespace

TEST (MenuSigns, ALeadingSignIsSplitFromTheWordsAndOtherTextsStayWhole)
{
    struct Case
    {
        juce::String text;
        juce::juce_wchar sign;
        juce::String rest;
    };
    const Case cases[] = {
        { sign + " Learn", target, "Learn" },
        { sign + "Learn", target, "Learn" },
        { sign, target, "" },
        { "Learn " + sign, 0, "Learn " + sign },
        { "", 0, "" },
        { "Cancel Learn", 0, "Cancel Learn" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.text);
        const auto split = uikit::menusigns::splitLeadingSign (k.text);
        EXPECT_EQ (split.sign, k.sign);
        EXPECT_EQ (split.rest, k.rest);
    }
}

class MenuSignRows : public PrefsTest
{
};

TEST_F (MenuSignRows, TheTargetIsDrawnAsRingsBeforeTheWordsAtEveryUiScale)
{
    store().uiScaleChosen = true;
    auto& lookAndFeel = uikit::SafeFontLookAndFeel::instance();
    int heightAt100 = 0;
    for (const int percent : { 100, 150, 200 })
        for (const bool highlighted : { false, true })
        {
            SCOPED_TRACE (juce::String (percent) + " %" + (highlighted ? ", highlighted" : ""));
            store().uiScale = percent;
            const auto withSign = menuRow (sign + " Learn", highlighted);
            const auto plain = menuRow ("Learn", highlighted, withSign.getWidth());
            ASSERT_EQ (withSign.getBounds(), plain.getBounds()) << "the sign takes no room of the words";
            writeReviewPicture (withSign, "menu-sign-learn-" + juce::String (percent) + (highlighted ? "-highlighted" : "") + ".png");

            // Where a tick goes: the sign's square, as JUCE's row lays it out.
            const int h = withSign.getHeight();
            const int inset = 1 + juce::jmin (5, withSign.getWidth() / 20);
            const int side = juce::roundToInt ((float) (h - 2) / 1.3f);
            const auto square = juce::Rectangle<int> (inset, 1, side, h - 2);
            const auto words = withSign.getBounds().withTrimmedLeft (inset + side);
            for (int y = 0; y < h; ++y)
                for (int x = words.getX(); x < words.getRight(); ++x)
                    ASSERT_EQ (withSign.getPixelAt (x, y), plain.getPixelAt (x, y)) << "the words differ at " << x << ", " << y;

            const auto fill = plain.getPixelAt (square.getCentreX(), square.getCentreY());
            const auto text = lookAndFeel.findColour (highlighted ? juce::PopupMenu::highlightedTextColourId : juce::PopupMenu::textColourId);
            const auto centre = square.getCentre();
            EXPECT_TRUE (ImageProbe::near (withSign.getPixelAt (centre.x, centre.y), text, 40)) << "no bull's-eye";
            // Out from the centre along the row: the eye, a gap, the ring, then the row.
            int changes = 0;
            bool inked = true;
            for (int x = centre.x; x < square.getRight(); ++x)
            {
                const bool now = ! ImageProbe::near (withSign.getPixelAt (x, centre.y), fill, 24);
                changes += now != inked ? 1 : 0;
                inked = now;
            }
            EXPECT_EQ (changes, 3) << "the ring and its eye do not show";
            int top = square.getBottom(), bottom = square.getY();
            for (int y = square.getY(); y < square.getBottom(); ++y)
                if (! ImageProbe::near (withSign.getPixelAt (centre.x, y), fill, 24))
                    top = juce::jmin (top, y), bottom = juce::jmax (bottom, y + 1);
            if (percent == 100)
                heightAt100 = bottom - top;
            else
                EXPECT_NEAR ((double) (bottom - top) / heightAt100, percent / 100.0, 0.15 * percent / 100.0) << "the sign grows with the row";
        }
}
} // namespace glimmerkey::test
