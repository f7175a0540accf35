// The help card's Dark / Light switch in the real stand-alone app under a (virtual) X display,
// driven from outside as a user's desktop would: the "?" button opens the card, a click on the
// switch turns the dark roll light, and the Design panel opened afterwards from the settings menu
// shows its Custom tile in the light theme's colours (the switch copied them into Custom). In the
// light theme the selected AUTO segment reads on its fill; a recording dropped on the roll opens
// the Scan Audio card over the help card, and its Cancel (with the help card under it) closes it,
// the help card left as it was. Skipped
// without a display or the XTEST extension. With GK_SCREENSHOTS set to a folder, the window's
// pictures along the way are written there.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/design/DesignPanel.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/scan/ScanAudioCardLayout.h"
#include "prefs/ThemeStore.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <cstdlib>
#include <string>

namespace helpthemewindow
{
namespace pr = glimmerkey::pianoroll;

struct HelpCardSpots
{
    juce::Point<int> help, themeSwitch, closeCard, settings, gridPatch, customTile, lightTile, scanCancel, dropPoint;
    juce::Rectangle<int> card, cardTitle, autoSegment, scanCard;
};

/** WCAG contrast of two X pixels (0xRRGGBB). */
double contrastOf (unsigned long a, unsigned long b)
{
    const auto luminance = [] (unsigned long p) {
        const auto channel = [] (unsigned long v) {
            const double c = (double) (v & 0xff) / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel (p >> 16) + 0.7152 * channel (p >> 8) + 0.0722 * channel (p);
    };
    const double la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

/** How far the text of a segment stands out from its fill: the fill is the segment's commonest
    pixel, the text its pixel of most contrast to it. */
double textContrastIn (const std::vector<unsigned long>& pixels)
{
    std::map<unsigned long, int> counts;
    for (auto p : pixels)
        ++counts[p & 0xffffff];
    if (counts.empty())
        return 0.0;
    const auto fill = std::max_element (counts.begin(), counts.end(), [] (auto& x, auto& y) { return x.second < y.second; })->first;
    double best = 1.0;
    for (auto p : pixels)
        best = std::max (best, contrastOf (p & 0xffffff, fill));
    return best;
}

} // namespace helpthemewindow

using namespace helpthemewindow;
using namespace glimmerkey::test::appwindow;

class HelpCardThemeWindow : public AppWindowUser
{
protected:
    bool onCardUnderCancel = false;
    HelpCardSpots spots()
    {
        auto& roll = twin->roll();
        const auto& context = roll.context();
        auto& button = twin->bench.views().settingsButton;
        HelpCardSpots s;
        twin->settle();
        s.settings = twin->bench.editor().getLocalArea (&button, button.getLocalBounds()).getCentre();
        s.help = twin->inWindow (roll.surface().layout().boundsOf ("helpButton").getCentre());
        pr::helpcard::open (context);
        const auto boxes = pr::helpcard::currentBoxes (context);
        s.themeSwitch = twin->inWindow (boxes.dark.getCentre());
        s.closeCard = twin->inWindow (boxes.close.getCentre());
        s.card = { twin->inWindow (boxes.card.getTopLeft()), twin->inWindow (boxes.card.getBottomRight()) };
        s.cardTitle = s.card.withHeight ((int) (40.0f * twin->geometry().uiScale()));
        // The Scan Audio card's Cancel, as it lies over the open help card.
        const auto scan = pr::scanAudioCard::layOutCard (roll.getWidth(), roll.getHeight(), twin->geometry().uiScale(), true);
        s.scanCancel = twin->inWindow (scan.cancel.getCentre());
        s.scanCard = { twin->inWindow (scan.card.getTopLeft()), twin->inWindow (scan.card.getBottomRight()) };
        onCardUnderCancel = pr::helpcard::isOnCard (context, scan.cancel.getCentre());
        pr::helpcard::close (context);
        const auto autoBox = roll.surface().layout().boundsOf ("playbackAuto").reduced (2.0f);
        s.autoSegment = { twin->inWindow (autoBox.getTopLeft()), twin->inWindow (autoBox.getBottomRight()) };
        const auto grid = twin->geometry().noteGridArea();
        s.gridPatch = twin->inWindow ({ grid.getX() + 40.0f, grid.getCentreY() });
        s.dropPoint = twin->inWindow ({ grid.getX() + 60.0f, grid.getY() + 60.0f });
        pr::designactions::open (context);
        const auto l = pr::designpanel::build (pr::designpanel::inputsOf (context));
        const auto& themes = glimmerkey::prefs::ThemeStore::instance();
        s.customTile = twin->inWindow (l.themeTiles[(size_t) themes.customThemeIndex].getCentre());
        s.lightTile = twin->inWindow (l.themeTiles[1].getCentre());
        pr::designactions::close (context, true);
        return s;
    }
};

TEST_F (HelpCardThemeWindow, TheSwitchTurnsTheRollLightAndCustomTakesTheLightColours)
{
    const auto s = spots();
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    const int darkGrid = meanBrightness (s.gridPatch);
    ASSERT_GE (darkGrid, 0);
    ASSERT_LT (darkGrid, 80) << "the roll starts on a dark theme";

    const auto closed = pixels (s.card);
    click (s.help);
    ASSERT_TRUE (waitForChange (s.card, closed)) << "the help card did not open";
    click (s.themeSwitch);
    EXPECT_TRUE (eventually ([&] { return meanBrightness (s.gridPatch) > 170; }, std::chrono::seconds (10)))
        << "the grid stayed at brightness " << meanBrightness (s.gridPatch);
    screenshot (display, window(), "help-card-light");
    // The selected AUTO segment reads in the light theme: its words stand out from its fill.
    EXPECT_TRUE (eventually ([&] { return textContrastIn (pixels (s.autoSegment)) >= 3.0; }, std::chrono::seconds (5)))
        << "AUTO hardly shows on its fill in the light theme (contrast " << textContrastIn (pixels (s.autoSegment)) << ")";

    // A recording dropped on the roll opens the Scan Audio card over the help card: its Cancel,
    // where the help card lies under it, is the Scan Audio card's, and the help card stays.
    ASSERT_TRUE (onCardUnderCancel) << "the help card does not lie under Cancel in this window";
    const auto recording = home.get().getChildFile ("take.wav");
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (recording.createOutputStream().release(), 22050.0, 1, 16, {}, 0));
        juce::AudioBuffer<float> tone (1, 22050);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 440.0f * (float) i / 22050.0f));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }
    const auto titleWithCard = pixels (s.cardTitle);
    const auto beforeScan = pixels (s.scanCard);
    // A patch of the grid the Scan Audio card covers, away from the pointer, the header and the help card.
    const juce::Rectangle<int> patch (s.scanCard.getX() + 20, s.scanCard.getCentreY() - 30, 120, 60);
    const auto beforeCorner = pixels (patch);
    std::string dropped;
    ASSERT_TRUE (dropFile (display, window(), s.dropPoint.x, s.dropPoint.y, recording, dropped)) << dropped;
    ASSERT_TRUE (waitForChange (s.scanCard, beforeScan)) << "the Scan Audio card did not open";
    screenshot (display, window(), "help-card-under-scan-audio");
    click (s.scanCancel);
    // The grid the Scan Audio card covered shows again, and the help card's title is as it was.
    EXPECT_TRUE (eventually ([&] { return pixels (patch) == beforeCorner; }, std::chrono::seconds (10)))
        << "Cancel over the help card did not close the Scan Audio card";
    EXPECT_TRUE (eventually ([&] { return pixels (s.cardTitle) == titleWithCard; }, std::chrono::seconds (10))) << "the help card went";
    screenshot (display, window(), "help-card-after-scan-cancel");
    const auto open = pixels (s.card);
    click (s.closeCard);
    ASSERT_TRUE (waitForChange (s.card, open)) << "the card did not close";

    // Settings menu: User Preferences, MIDI, Audio, Recording Settings, then "Change Design".
    const auto before = popups();
    click (s.settings);
    ASSERT_TRUE (chooseFromMenu (before, 5, why)) << why;
    ASSERT_TRUE (eventually ([&] { return std::abs (meanBrightness (s.customTile)
                                                    - meanBrightness (s.lightTile)) <= 12; },
                             std::chrono::seconds (10)))
        << "the Custom tile (" << meanBrightness (s.customTile) << ") does not show the light theme ("
        << meanBrightness (s.lightTile) << ")";
    screenshot (display, window(), "help-card-custom-tile");
    closeAndReadState();
}
