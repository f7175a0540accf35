// What the header's switch and pills and OUT's capture cells look like to a user: the chosen
// source segment and a pill that is on are lit, a stream that does nothing is a dim card, and the
// MONITOR pill turns the live preview on together with its playback half.
#include "VoicePanelFixture.h"

#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "uikit/UiFonts.h"
#include "views/voice/VoicePanelPainter.h"
#include "views/voice/VoicePanelTimer.h"

using namespace glimmerkey;
using views::VoicePanelPainter;
using views::VoiceSettingsComponent;

namespace
{
// The empty subclass names the suite, and GoogleTest builds a new fixture object for each TEST_F.
// Tests that put values into `state` or `ctx` before open() check how the panel starts with them;
// changes made after it have to reach the panel through a click or a tick().
struct VoiceHeaderPaint : test::VoicePanelFixture
{
};

/** How far a pixel leans toward `colour`, apart from its grey (0 for any grey, however light). */
int tint (juce::Colour pixel, juce::Colour colour)
{
    // Taking the mean away first leaves just the hue, so a light grey and a dark grey both score
    // 0. For pixel (90, 60, 30) the mean is 60 and the differences are 30, 0 and -30; against pure
    // red that gives 255 * 30 / 255 = 30. A pixel leaning to the opposite hue scores below zero,
    // so results are compared with each other and not read as a share.
    const int grey = (pixel.getRed() + pixel.getGreen() + pixel.getBlue()) / 3;
    return (colour.getRed() * (pixel.getRed() - grey) + colour.getGreen() * (pixel.getGreen() - grey)
            + colour.getBlue() * (pixel.getBlue() - grey))
           / 255;
}
} // namespace

TEST (VoiceSegmentBounds, EqualSegmentsAndTheLastTakesTheRemainder)
{
    // The width 85 divides evenly by neither 2 nor 3, so the remainder shows: 85 / 2 gives 42 and
    // leaves 43 for the last segment, and 85 / 3 gives 28, which puts the third segment at 10 + 56
    // = 66 with 29 px.
    const juce::Rectangle<int> r (10, 0, 85, 20);
    EXPECT_EQ (VoicePanelPainter::segmentBounds (r, 0, 2), juce::Rectangle<int> (10, 0, 42, 20));
    EXPECT_EQ (VoicePanelPainter::segmentBounds (r, 1, 2), juce::Rectangle<int> (52, 0, 43, 20));
    EXPECT_EQ (VoicePanelPainter::segmentBounds (r, 2, 3), juce::Rectangle<int> (66, 0, 29, 20));
    // A count of zero must neither divide by zero nor give an empty rectangle; the whole area
    // comes back.
    EXPECT_EQ (VoicePanelPainter::segmentBounds (r, 0, 0), r); // no items count as one
}

TEST_F (VoiceHeaderPaint, TheChosenSourceAndThePillsThatAreOnAreLit)
{
    auto& p = open();
    test::ComponentBench bench (p);
    const auto accent = prefs::ThemeStore::instance().accent();
    const auto& l = p.lastLayout();
    const auto lit = [&] (const juce::Image& image, juce::Rectangle<int> r, juce::Colour c) {
        // A point inside the segment's tint, clear of its text.
        return tint (test::ComponentBench::pixel (image, { r.getX() + 4, r.getCentreY() }), c);
    };
    // An image is a snapshot of the panel at this moment, so it has to be rendered again after the
    // clicks below before any pixel is compared.
    auto image = bench.render();
    // The margin of 10 keeps a slight difference in shading from passing as a lit segment.
    EXPECT_GT (lit (image, l.micPill, accent), lit (image, l.filePill, accent) + 10) << "MIC is chosen";
    // The small light sits 13 px in from the pill's left edge, at mid-height. Both points are
    // fixed here and read again after the source has changed to a file, so the check also needs
    // the pills to stay where they are.
    const juce::Point<int> monitorLight (l.monitorPill.getX() + 13, l.monitorPill.getCentreY());
    const juce::Point<int> recordLight (l.recordPill.getX() + 13, l.recordPill.getCentreY());
    EXPECT_EQ (test::ComponentBench::pixel (image, monitorLight), juce::Colour (0xff3a3a48));
    EXPECT_EQ (test::ComponentBench::pixel (image, recordLight), juce::Colour (0xff3a3a48));

    // Playback is switched off first, so that finding it on after the click proves that the pill
    // turned it on.
    state.previewPlayback = false;
    bench.click (l.monitorPill.getCentre());
    EXPECT_TRUE (state.voiceInputEnabled);
    EXPECT_TRUE (state.previewPlayback) << "the preview keeps sounding in playback";
    EXPECT_FALSE (engine.settings.notesMuted.load()) << "notes sound live at once";
    // RECORD and FILE are clicked while MONITOR is on, and one render then shows all three:
    // neither click may put out the monitor's light.
    bench.click (l.recordPill.getCentre());
    bench.click (l.filePill.getCentre());
    image = bench.render();
    const auto& after = p.lastLayout();
    EXPECT_EQ (test::ComponentBench::pixel (image, monitorLight), accent);
    EXPECT_EQ (test::ComponentBench::pixel (image, recordLight), juce::Colour (0xffef4444));
    EXPECT_GT (lit (image, after.filePill, accent), lit (image, after.micPill, accent) + 10) << "FILE is chosen";

    // The second click undoes the whole pair, the live input and its playback, and mutes the notes
    // again.
    bench.click (l.monitorPill.getCentre());
    EXPECT_FALSE (state.voiceInputEnabled);
    EXPECT_FALSE (state.previewPlayback);
    EXPECT_TRUE (engine.settings.notesMuted.load());
}

TEST_F (VoiceHeaderPaint, ACaptureCellIsDimWhenOffAndOnTheAccentOtherwise)
{
    // The first capture cell stands for these two flags together: with both off it must read
    // "Off". They are set before open() so the panel starts in that state.
    state.recNotes = state.monNotes = false;
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabOut);
    const auto accent = prefs::ThemeStore::instance().accent();
    auto& off = p.out.captureCells[0];
    auto& both = p.out.captureCells[1];
    // The sample points below assume a cell at least this tall. In a 24-px cell the word area runs
    // from 12 to 22 px below the top, under the name; in a lower cell the name could be counted as
    // the state word.
    ASSERT_GE (off.getHeight(), 24) << "the chip row: the name over the state word";
    EXPECT_EQ (off.stateWord, "Off");
    EXPECT_EQ (both.stateWord, "Both");
    test::ComponentBench bench (p);
    const auto image = bench.render();
    // A point on the card's fill, left of the words and below the name.
    const auto fillOf = [&] (const juce::Component& c) {
        // getX() and getBottom() are relative to the cell's parent while the image covers the
        // panel, so this works as long as the cells are direct children of the panel.
        return test::ComponentBench::pixel (image, { c.getX() + 3, c.getBottom() - 4 });
    };
    EXPECT_GT (tint (fillOf (both), accent), tint (fillOf (off), accent) + 8);
    // The state word is bright on an active stream, dim on an idle one.
    const auto wordArea = [] (const juce::Component& c) { return c.getBounds().reduced (6, 2).withTrimmedTop (10); };
    // Counting the pixels above 0.85 brightness tells the two word colours apart without depending
    // on the shape of the letters: an idle stream's dim word must yield none at all.
    const auto bright = [&] (const juce::Component& c) {
        return test::ComponentBench::countPixels (image, wordArea (c), [] (juce::Colour px) { return px.getBrightness() > 0.85f; });
    };
    EXPECT_GT (bright (both), 5);
    EXPECT_EQ (bright (off), 0);
    // The handler is called directly, with no mouse involved; from "Off" the first step leads to
    // "Monitor".
    off.onClick();
    EXPECT_EQ (off.stateWord, "Monitor");
    // `fillOf` still reads the image made before the click, so the new fill is sampled from a
    // fresh render and compared with the old one.
    EXPECT_GT (tint (test::ComponentBench::pixel (bench.render(), { off.getX() + 3, off.getBottom() - 4 }), accent),
               tint (fillOf (off), accent) + 8);
}

TEST (VoiceTriggerDelay, TheHitsPathCountsTheShortWindowAndThePadsIdentityFrames)
{
    using views::VoicePanelTimer;
    // One leg is the time of one audio block: 256 / 48000 s = 5.33 ms. The 2.5 is the length of a
    // detection frame in ms, and the 1.0 is added once to the total.
    const auto l = VoicePanelTimer::latency (48000.0, 256, false, 2.5, 3, 0.0, 1.0); // legs of 5.33 ms
    struct Case
    {
        // `wait` is what the pad is set to and `frames` what must be counted for it. A kick takes
        // one frame more than its wait (2 gives 3, 1 gives 2), while the hi-hat and the click are
        // counted as 2 here, the click even with a wait of 3.
        int type, wait, frames;
    } cases[] = { { -1, 2, 3 },
                  { voice::triggerKick, 2, 3 },
                  { voice::triggerAuto, 3, 3 },
                  { voice::triggerHiHat, 2, 2 },
                  { voice::triggerClick, 3, 2 },
                  { voice::triggerKick, 1, 2 } };
    for (const auto& c : cases)
    {
        const auto t = VoicePanelTimer::triggerLatency (l, 48000.0, c.type, c.wait);
        EXPECT_EQ (t.identityFrames, c.frames) << c.type << " " << c.wait;
        // Three legs, the identity frames and the fixed 1 ms: with 3 frames that is 16.0 + 7.5 +
        // 1.0 = 24.5 ms.
        EXPECT_NEAR (t.total, 2 * 256000.0 / 48000.0 + 256000.0 / 48000.0 + c.frames * 2.5 + 1.0, 1e-9);
    }
    // Two frames give 16.0 + 5.0 + 1.0 = 22.0 ms, which the delay line shows as a whole number and
    // the tooltip splits into its sources.
    const auto t = VoicePanelTimer::triggerLatency (l, 48000.0, voice::triggerHiHat, 2); // 22.0 ms
    EXPECT_EQ (VoicePanelTimer::triggerDelayLine (l, t), "Trigger delay  ~22 ms   (hover for the sources)");
    const auto tip = VoicePanelTimer::triggerDelayTooltip (l, t, voice::triggerHiHat, false);
    EXPECT_TRUE (tip.startsWith ("~22 ms from the hit reaching Glimmerkey to its MIDI and sample leaving.")) << tip;
    EXPECT_TRUE (tip.contains ("Identity: 5.0 ms   (this hi-hat, 2 frames - TYPE + SPEED)")) << tip;
    // The FX ring leg belongs to the hosted chain checked further down and must not be listed
    // here.
    EXPECT_FALSE (tip.contains ("FX ring"));
    EXPECT_TRUE (tip.endsWith ("so this is the whole software chain."));
    const auto hosted = VoicePanelTimer::latency (48000.0, 1024, true, 2.5, 3, 0.0, 1.0); // 21.3 ms legs
    const auto th = VoicePanelTimer::triggerLatency (hosted, 48000.0, -1, 2);
    // A leg of 1024 / 48000 s = 21.3 ms is long enough for the line to end with advice on the
    // buffer size; the leg is rounded to 21 there, while the tooltip keeps the decimal.
    EXPECT_TRUE (VoicePanelTimer::triggerDelayLine (hosted, th).endsWith ("   -  buffer 21 ms/leg, set 128-256"));
    const auto hostedTip = VoicePanelTimer::triggerDelayTooltip (hosted, th, -1, true);
    EXPECT_TRUE (hostedTip.contains ("FX ring: 21.3 ms   (mic track -> instrument)\n")) << hostedTip;
    // Type -1 stands for no particular drum, so the text falls back to "this pad", and a wait of 2
    // counts as 3 frames.
    EXPECT_TRUE (hostedTip.contains ("(this pad, 3 frames")) << hostedTip;
}

TEST_F (VoiceHeaderPaint, TrigShowsTheTriggerDelayAndTheOtherTabsTheVoicesDelay)
{
    ctx.hostSampleRate = [] { return 48000.0; };
    ctx.hostBlockSize = [] { return 256; };
    // The front pad is the one the tooltip describes after opening, so its type decides both the
    // name and the 2 frames expected below.
    state.triggerPads.pads.front().type = voice::triggerHiHat;
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabTrig);
    // The delay text is brought up to date by tick(), so the test calls it after each change of
    // tab before reading the label.
    p.tick();
    EXPECT_TRUE (p.delayLine.getText().startsWith ("Trigger delay  ~")) << p.delayLine.getText();
    EXPECT_TRUE (p.delayLine.getTooltip().contains ("(this hi-hat, 2 frames")) << p.delayLine.getTooltip();
    p.selectTab (VoiceSettingsComponent::tabInput);
    p.tick();
    EXPECT_TRUE (p.delayLine.getText().startsWith ("Delay  ~")) << p.delayLine.getText();
    EXPECT_TRUE (p.delayLine.getTooltip().contains ("from your voice to the synth receiving MIDI")) << p.delayLine.getTooltip();
}

TEST_F (VoiceHeaderPaint, StandAloneNamesTheMicrophoneAndOpensTheDeviceSettings)
{
    juce::String device;
    int settingsShown = 0;
    ctx.standalone = true;
    // The callbacks hold references to the locals, so assigning `device` later is enough to
    // simulate plugging in a microphone; the next tick() has to pick up the new name.
    ctx.inputDeviceName = [&device] { return device; };
    ctx.showInputDeviceSettings = [&settingsShown] { ++settingsShown; };
    auto& p = open();
    p.tick();
    auto& button = p.inputDevice;
    ASSERT_TRUE (button.isVisible());
    // The button takes its place within the source row, so it must not reach over the rows around
    // it.
    EXPECT_TRUE (p.lastLayout().source.contains (button.getBounds()));
    EXPECT_EQ (button.getTooltip(), "Click to change the input device / mic");
    EXPECT_EQ (button.getButtonText(), "No mic detected - click to select");
    EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffef4444));
    device = "USB Audio";
    p.tick();
    EXPECT_EQ (button.getButtonText(), "Mic: USB Audio");
    // The red is a warning for the missing microphone and has to go away once a device is named.
    EXPECT_NE (button.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffef4444));
    test::ComponentBench bench (p);
    p.setVisible (true);
    bench.click (button.getBounds().getCentre());
    EXPECT_EQ (settingsShown, 1);

    // A faint rule 3 px above it, in the gap over its row, sets it off from the row above.
    const auto image = bench.render();
    const auto rule = test::ComponentBench::pixel (image, { button.getX() + 6, button.getY() - 3 });
    const auto above = test::ComponentBench::pixel (image, { button.getX() + 6, button.getY() - 1 });
    EXPECT_GT (rule.getBrightness(), above.getBrightness() + 0.03f);

    // No tick() follows the switch, so the button has to be hidden by the change of source itself.
    p.setInputSource (true);
    EXPECT_FALSE (button.isVisible()) << "a file is the source: no microphone to name";
}

TEST_F (VoiceHeaderPaint, CalsButtonsWearTheirLooksGreenGreyAndRed)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabCal);
    auto& prof = p.cal.profiles;
    // The looks are compared by address: the button must use the panel's own object. JUCE falls
    // back to a parent's look when a component has none set, so a forgotten assignment would show
    // up here as a different address.
    EXPECT_EQ (&prof.saveAs.getLookAndFeel(), &p.greenLook);
    EXPECT_EQ (&prof.scan.getLookAndFeel(), &p.greyLook);
    EXPECT_EQ (&prof.reset.getLookAndFeel(), &p.redLook);
    EXPECT_EQ (&p.cal.guidedSetup.getLookAndFeel(), &p.greenLook);
    EXPECT_EQ (prof.reset.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    test::ComponentBench bench (p);
    const auto image = bench.render();
    // The buttons' bounds are used directly as image areas, which requires them to be direct
    // children of the panel.
    const auto count = [&] (const juce::Component& c, std::function<bool (juce::Colour)> test) {
        return test::ComponentBench::countPixels (image, c.getBounds(), test);
    };
    const auto greenish = [] (juce::Colour c) { return c.getGreen() > 150 && c.getRed() < 140; };
    const auto reddish = [] (juce::Colour c) { return c.getRed() > 170 && c.getGreen() < 110; };
    EXPECT_GT (count (prof.saveAs, greenish), 20);
    EXPECT_GT (count (prof.reset, reddish), 20);
    // The grey button must not contain a single red pixel, so the colour that marks RESET stays
    // its own.
    EXPECT_EQ (count (prof.scan, reddish), 0);
}

TEST_F (VoiceHeaderPaint, CardDividersLightUnderThePointerAndADoubleClickRestoresTheWidths)
{
    auto& p = open();
    test::ComponentBench bench (p);
    // This is a copy, so it keeps the place the divider had before the drag. Index 1 is the
    // divider between the second and the third card.
    const auto divider = p.lastLayout().cardDividers[1];
    ASSERT_EQ (divider.getWidth(), 8);
    const juce::Point<int> square (divider.getCentreX(), divider.getCentreY());
    EXPECT_EQ (test::ComponentBench::pixel (bench.render(), square), juce::Colour (0xff555568));
    bench.mouseMove (square.translated (6, 0)); // 3 px beyond its edge still counts
    EXPECT_EQ (p.viewState().dividerHover, 1);
    EXPECT_EQ (test::ComponentBench::pixel (bench.render(), square), prefs::ThemeStore::instance().accent());

    bench.drag (square, square.translated (-60, 0));
    EXPECT_NE (state.cardWeights[1], 1.0f);
    EXPECT_EQ (p.viewState().dividerDrag, -1) << "released";
    // The drag has moved the divider, so its centre is taken from the current layout; a double
    // click at the old place would miss it.
    bench.doubleClick (p.lastLayout().cardDividers[1].getCentre());
    // The weights stand in the ratio 2.5 : 1 : 1.5, a half, a fifth and three tenths of the width.
    // The exact comparison of floats holds because a reset puts back constants and computes
    // nothing.
    EXPECT_EQ (state.cardWeights, (std::array<float, 3> { 1.75f, 0.7f, 1.05f }));
}

TEST_F (VoiceHeaderPaint, TheCursorSaysWhatAPressWouldDo)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabInput);
    test::ComponentBench bench (p);
    const auto& l = p.lastLayout();
    struct Case
    {
        const char* what;
        juce::Point<int> at;
        juce::MouseCursor::StandardCursorType cursor;
    } cases[] = {
        { "a card divider", l.cardDividers[0].getCentre(), juce::MouseCursor::LeftRightResizeCursor },
        { "the grip", l.grip.getCentre(), juce::MouseCursor::UpDownResizeCursor },
        { "the audio card's waveform", views::VoiceDisplayCards::audioBody (l).getCentre().toInt(), juce::MouseCursor::UpDownResizeCursor },
        { "the MONITOR pill", l.monitorPill.getCentre(), juce::MouseCursor::PointingHandCursor },
        { "the status line", l.status.getCentre(), juce::MouseCursor::NormalCursor },
    };
    for (const auto& c : cases)
    {
        // The pointer is moved first because the panel chooses its cursor from what lies under it;
        // the points come from the layout of the INPUT tab opened above.
        bench.mouseMove (c.at);
        EXPECT_EQ (p.getMouseCursor(), juce::MouseCursor (c.cursor)) << c.what;
    }
    // The wave box is a component with a cursor of its own, so it is asked directly and its tab
    // needn't be open.
    EXPECT_EQ (p.track.waveBox.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
}

// The input status line is small print under the header, in the 9-point face; a text too long
// for the line ends short instead of being squeezed.
TEST_F (VoiceHeaderPaint, TheStatusLineIsSmallPrintThatEndsShortWhenLong)
{
    auto& p = open();
    engine.feedbackLatched = true; // a short status: nothing to fit
    // The latch is set on the engine after the panel has opened; tick() carries it into the status
    // text.
    p.tick();
    ASSERT_EQ (p.viewState().status, "Feedback suppressed - pause singing to reset");
    const auto& l = p.lastLayout();
    ASSERT_FALSE (l.status.isEmpty());
    ASSERT_TRUE (p.viewState().status.isNotEmpty());
    test::ComponentBench bench (p);
    const auto image = bench.render();
    // The first 12 px of the row are left out, so that nothing painted there counts toward the
    // width of the text.
    const auto text = l.status.withTrimmedLeft (12);
    int left = -1, right = -1;
    // The scan goes column by column. The first column with a bright pixel fixes `left`, each
    // later one moves `right`, and the break leaves a column as soon as it is known to hold text.
    for (int x = text.getX(); x < text.getRight(); ++x)
        for (int y = text.getY(); y < text.getBottom(); ++y)
            if (test::ComponentBench::pixel (image, { x, y }).getBrightness() > 0.35f)
            {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
    ASSERT_GE (left, 0) << "no status text drawn";
    // The drawn width is compared with the font's own measure. A 12-point face would come out
    // about a third wider, far beyond the 4 px allowed for the edges of the letters.
    const float small = uikit::uiFontSemiBold (9.0f).getStringWidthFloat (p.viewState().status);
    EXPECT_NEAR ((float) (right - left + 1), small, 4.0f) << "the status text is not in the 9-point face";
}
