// The guided setup on the CAL tab: START opens the first stage that is not done, a level step is
// recorded from the live input with its take pad and shows its result, and the painted block
// carries the header, the stage rows and the meter.
#include "views/voice/VoicePanelFixture.h"

#include "support/ComponentBench.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"
#include "voice/setup/VowelHolds.h"

using namespace glimmerkey;
using views::VoiceSettingsComponent;

namespace
{
struct GuidedSetupTab : test::VoicePanelFixture
{
    /** Blocks of a 220 Hz tone at `level` into the recorder, as the audio callback would feed them. */
    void feed (float level, int blocks = 4)
    {
        std::vector<float> block (512);
        for (int b = 0; b < blocks; ++b)
        {
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = level * (float) std::sin (2.0 * M_PI * 220.0 * (double) (b * 512 + (int) i) / 48000.0);
            const float* channels[] = { block.data() };
            recorder.pushBlock (channels, 1, (int) block.size());
        }
    }
};
} // namespace

TEST_F (GuidedSetupTab, StartRecordAStepAndSeeItsResult)
{
    recorder.start (48000.0, false);
    auto& p = open();
    auto& cal = p.cal;
    ASSERT_NE (cal.setup, nullptr);
    auto& setup = cal.setup->setup();
    // Nothing measured yet: the panel opens with the setup running on its first stage.
    EXPECT_TRUE (setup.isRunning());
    EXPECT_EQ (setup.openStage, 0);
    EXPECT_EQ (cal.guidedSetup.getButtonText(), "EXIT");
    cal.guidedSetup.onClick();
    EXPECT_FALSE (setup.isRunning());
    cal.guidedSetup.onClick();
    EXPECT_TRUE (setup.isRunning());
    EXPECT_EQ (setup.openStage, 0);
    p.tick();
    EXPECT_EQ (cal.guidedSetup.getButtonText(), "EXIT");
    ASSERT_TRUE (cal.setup->record.isVisible());

    // Record the room: the take pad starts the capture and stops it on a second click.
    cal.setup->record.onClick();
    ASSERT_TRUE (setup.isCapturing());
    EXPECT_TRUE (state.voiceInputEnabled);
    for (int i = 0; i < 10; ++i)
    {
        feed (0.01f);
        p.tick();
    }
    cal.setup->record.onClick();
    EXPECT_FALSE (setup.isCapturing());
    EXPECT_FALSE (state.voiceInputEnabled);
    EXPECT_TRUE (setup.slot (0, 0).done);
    EXPECT_TRUE (setup.stepResultText (0, 0).startsWith ("room -")) << setup.stepResultText (0, 0);
    EXPECT_EQ (setup.currentStep[0], 1);
    EXPECT_EQ (setup.stageSummaryText (0), "1 of 3 takes");
    // REDO wears a faint red wash, stronger on a step that holds a take.
    p.tick();
    const auto wash = [&cal] { return cal.setup->redo.findColour (juce::TextButton::buttonColourId); };
    EXPECT_EQ (wash(), juce::Colour (0xffef4444).withAlpha (0.05f));
    setup.clickStep (0);
    p.tick();
    EXPECT_TRUE (cal.setup->redo.isVisible());
    EXPECT_EQ (wash(), juce::Colour (0xffef4444).withAlpha (0.16f));
    setup.clickStep (1);
    p.tick();

    // The painted block: header in the accent colour, the open stage outlined in green.
    test::ComponentBench bench (p);
    const auto image = bench.render();
    auto* view = cal.setup->view();
    const auto areas = view->layoutAreas();
    const auto headerArea = p.getLocalArea (view, areas.header);
    EXPECT_GT (test::ComponentBench::countPixels (image, headerArea, [] (juce::Colour c) { return c.getGreen() > 150 && c.getRed() < 120; }), 10);
    const auto openStage = p.getLocalArea (view, areas.stages[0]);
    EXPECT_GT (test::ComponentBench::countPixels (image, openStage, [] (juce::Colour c) { return c.getGreen() > 90 && c.getRed() < 60; }), 40);

    // A click on the PITCH row opens it; the take pad follows.
    test::ComponentBench viewBench (*view);
    viewBench.click (areas.stages[1].getCentre());
    EXPECT_EQ (setup.openStage, 1);
    EXPECT_EQ (view->layoutAreas().steps[1].isEmpty(), false);

    // EXIT keeps the measurements.
    cal.guidedSetup.onClick();
    EXPECT_FALSE (setup.isRunning());
    EXPECT_TRUE (setup.slot (0, 0).done);
}

TEST_F (GuidedSetupTab, TheVowelsStageShowsItsSpanUnderTheTriggerCard)
{
    auto& p = open();
    p.cal.setup->setup().clickStage (2);
    p.tick();
    // No calibrated vowels yet: the default ranges.
    EXPECT_EQ (p.trig.card->spanLine, "F1: 250 - 900 Hz    F2: 700 - 2500 Hz");
    p.cal.setup->setup().clickStage (0);
    p.tick();
    EXPECT_EQ (p.trig.card->spanLine, "");
}

TEST_F (GuidedSetupTab, TheRoundTripTestSaysWhenThereIsNoInput)
{
    auto& p = open();
    p.cal.setup->measure.onClick();
    EXPECT_EQ (p.cal.setup->latencyLabel.getText(), "No input available - check the mic below");
}

// The note about what the setup would measure has a line of its own under the setup row: it is
// there before the setup starts, while it runs beside the header, and gone once the bus delivers.
TEST_F (GuidedSetupTab, TheSourceNoteShowsOnItsOwnLineWhetherTheSetupRunsOrNot)
{
    uint64_t writes = 0;
    ctx.voiceBusWriteCount = [&writes] { return writes; };
    busChosen = 2;
    recorder.start (48000.0, false);
    auto& p = open();
    p.setVisible (true);
    auto& cal = p.cal;
    auto* view = cal.setup->view();
    ASSERT_TRUE (view->layoutAreas().sourceNote.isEmpty());
    cal.guidedSetup.onClick(); // leave the setup the panel opened with
    for (int i = 0; i < 4; ++i)
        p.tick();
    ASSERT_FALSE (cal.setup->setup().isRunning());
    const auto note = view->sourceNote();
    EXPECT_EQ (note.first, "No audio yet - put Glimmerkey Audio Send on your mic track and set it to bus C.");
    const auto areas = view->layoutAreas();
    ASSERT_FALSE (areas.sourceNote.isEmpty());
    // The tab made room for it: the line lies between the START button and the first stage.
    EXPECT_GE (areas.sourceNote.getY(), cal.guidedSetup.getBottom() - view->getY());
    EXPECT_LE (areas.sourceNote.getBottom(), areas.stages[0].getY());

    test::ComponentBench bench (p);
    const auto isRed = [] (juce::Colour c) { return c.getRed() > 150 && c.getGreen() < 110 && c.getBlue() < 110; };
    const auto isAmber = [] (juce::Colour c) { return c.getRed() > 150 && c.getGreen() > 110 && c.getBlue() < 80; };
    auto image = bench.render();
    test::writeReviewPicture (image, "guided-setup-source-note-idle.png");
    EXPECT_GT (test::ComponentBench::countPixels (image, p.getLocalArea (view, areas.sourceNote), isRed), 20);

    // Running: the header shows the progress, and the note keeps its own line under it.
    cal.guidedSetup.onClick();
    p.tick();
    const auto running = view->layoutAreas();
    ASSERT_FALSE (running.header.isEmpty());
    ASSERT_FALSE (running.sourceNote.isEmpty());
    EXPECT_GE (running.sourceNote.getY(), running.header.getBottom());
    image = bench.render();
    test::writeReviewPicture (image, "guided-setup-source-note-running.png");
    EXPECT_GT (test::ComponentBench::countPixels (image, p.getLocalArea (view, running.sourceNote), isRed), 20);
    cal.guidedSetup.onClick();

    // A loaded file is what would be measured: the amber note says so.
    recorder.setFileSource (true);
    p.tick();
    EXPECT_EQ (view->sourceNote().first, "Measuring the loaded FILE, not your mic - the room step needs your room. Switch to MIC above.");
    image = bench.render();
    EXPECT_GT (test::ComponentBench::countPixels (image, p.getLocalArea (view, view->layoutAreas().sourceNote), isAmber), 20);
    recorder.setFileSource (false);

    // The bus delivers: no note, and the line is given back.
    for (int i = 0; i < 2; ++i)
    {
        ++writes;
        p.tick();
    }
    EXPECT_TRUE (view->sourceNote().first.isEmpty());
    EXPECT_TRUE (view->layoutAreas().sourceNote.isEmpty());
    EXPECT_EQ (view->layoutAreas().stages[0].getY(), areas.stages[0].getY() - juce::roundToInt (20.0f * p.viewState().layoutScale));
}

// While a vowel hold is captured the result beside the step is the live input level, as for the
// level steps; once the capture stops it is the hold's evaluation again.
TEST_F (GuidedSetupTab, AVowelHoldBeingCapturedShowsTheLiveLevel)
{
    recorder.start (48000.0, false);
    auto& p = open();
    p.setVisible (true);
    auto& setup = p.cal.setup->setup();
    setup.clickStage (2);
    p.tick();
    auto* view = p.cal.setup->view();
    test::ComponentBench viewBench (*view);
    viewBench.click (view->layoutAreas().holds[0].getCentre());
    ASSERT_TRUE (setup.holdCaptureArmed);
    for (int i = 0; i < 6; ++i)
    {
        feed (0.3f);
        p.tick();
    }
    setup.holdTextLine = "F1 -   F2 -   0/6";
    const auto [live, colour] = view->stepResult (2, 0);
    EXPECT_TRUE (live.endsWith (" dB")) << live;
    EXPECT_NEAR (live.upToFirstOccurrenceOf (" ", false, false).getFloatValue(), 20.0f * std::log10 (recorder.inputPeak()), 0.1f);
    EXPECT_EQ (colour, juce::Colour (0xffef4444));
    test::ComponentBench bench (p);
    test::writeReviewPicture (bench.render(), "guided-setup-vowel-capture.png");

    p.cal.setup->record.onClick(); // stop
    ASSERT_FALSE (setup.holdCaptureArmed);
    EXPECT_EQ (view->stepResult (2, 0).first, setup.holdTextLine);
    EXPECT_EQ (view->stepResult (2, 0).second, juce::Colour (0xff22c55e));
}

// Each stage row's title band lies 8 below the row's top and is 20 high: a complete stage's green
// dot is centred 18 below the top of its row, whether the row is open or not.
TEST_F (GuidedSetupTab, AStagesTitleBandSitsEightBelowTheTopOfItsRow)
{
    auto& p = open();
    p.setVisible (true);
    auto& setup = p.cal.setup->setup();
    for (int i = 0; i < 3; ++i)
        setup.slot (0, i).done = true;
    ASSERT_GE (setup.setupStepProgress (0), 1.0f);
    auto* view = p.cal.setup->view();
    const float s = p.viewState().layoutScale;
    const auto dotCentreY = [&] (juce::Rectangle<int> row) {
        test::ComponentBench viewBench (*view);
        const auto image = viewBench.render();
        const int x = row.getX() + juce::roundToInt (10.0f * s) + juce::roundToInt (5.0f * s);
        int top = -1, bottom = -1;
        for (int y = row.getY(); y < row.getBottom(); ++y)
        {
            const auto c = test::ComponentBench::pixel (image, { x, y });
            if (c.getGreen() > 170 && c.getRed() < 80 && c.getBlue() < 130)
            {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        return top < 0 ? -1.0f : (float) (top + bottom + 1) / 2.0f - (float) row.getY();
    };
    if (setup.openStage != 0)
        setup.clickStage (0);
    p.tick();
    ASSERT_EQ (setup.openStage, 0);
    EXPECT_NEAR (dotCentreY (view->layoutAreas().openBox), 18.0f * s, 1.0f) << "open";
    setup.clickStage (0);
    p.tick();
    ASSERT_EQ (setup.openStage, -1);
    EXPECT_NEAR (dotCentreY (view->layoutAreas().stages[0]), 18.0f * s, 1.0f) << "closed";
}

// A click on a hold circle makes that hold's evaluation the vowel step's result, an empty one for
// a hold not taken yet.
TEST_F (GuidedSetupTab, AHoldClickedShowsItsOwnEvaluationOnceTheCaptureStops)
{
    recorder.start (48000.0, false);
    auto& p = open();
    auto& setup = p.cal.setup->setup();
    setup.clickStage (2);
    p.tick();
    auto* view = p.cal.setup->view();
    setup.holds[3].captured = true;
    setup.holds[3].formantMean = { 420.0f, 1900.0f };
    test::ComponentBench viewBench (*view);
    viewBench.click (view->layoutAreas().holds[0].getCentre()); // arms the pass on hold 0
    ASSERT_TRUE (setup.holdCaptureArmed);
    setup.holdTextLine = "F1 -   F2 -   2/6"; // what hold 0's capture said last
    viewBench.click (view->layoutAreas().holds[3].getCentre());
    EXPECT_EQ (setup.selectedHold, 3);
    p.cal.setup->record.onClick(); // stop
    ASSERT_FALSE (setup.holdCaptureArmed);
    EXPECT_EQ (view->stepResult (2, 0).first, voice::vowelHoldText (setup.holds, 3));

    viewBench.click (view->layoutAreas().holds[5].getCentre()); // not taken: no evaluation
    p.cal.setup->record.onClick();
    EXPECT_EQ (view->stepResult (2, 0).first, "");
}

// The span line reads from the left of its area, so its figures start where the eye looks.
TEST_F (GuidedSetupTab, TheVowelSpanLineStartsAtTheLeftOfItsArea)
{
    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabTrig);
    p.trig.active.setToggleState (true, juce::sendNotificationSync);
    p.cal.setup->setup().clickStage (2);
    p.tick();
    auto& card = *p.trig.card;
    ASSERT_TRUE (card.spanLine.isNotEmpty());
    const auto area = card.spanLineArea();
    ASSERT_GT (area.getWidth(), 100);
    test::ComponentBench bench (card);
    const auto with = bench.render();
    const auto line = card.spanLine;
    card.spanLine.clear();
    const auto without = bench.render();
    card.spanLine = line;
    int first = -1, last = -1;
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (with.getPixelAt (x, y) != without.getPixelAt (x, y))
            {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    ASSERT_GE (first, 0);
    EXPECT_LE (first - area.getX(), 3);
    EXPECT_LT (last, area.getRight() - 8); // the line is shorter than its area here
    test::writeReviewPicture (with, "trigger_card_vowel_span.png");
}

// REDO on the VOWELS stage redoes the hold the user picked or the one being sung; with neither
// it leaves every hold alone. RESET ALL starts a fresh pass at the first hold with an empty line.
TEST_F (GuidedSetupTab, VowelRedoNeedsAHoldAndResetAllStartsAFreshPass)
{
    recorder.start (48000.0, false);
    auto& p = open();
    auto& setup = p.cal.setup->setup();
    setup.clickStage (2);
    p.tick();
    setup.holds[0].captured = true;
    setup.holdShownDone[0] = true;
    p.cal.setup->redo.onClick();
    EXPECT_TRUE (setup.holds[0].captured) << "REDO with no hold chosen wiped hold 0";
    EXPECT_FALSE (setup.holdCaptureArmed);

    auto* view = p.cal.setup->view();
    test::ComponentBench viewBench (*view);
    setup.holds[4].captured = true;
    setup.holdShownDone[4] = true;
    viewBench.click (view->layoutAreas().holds[4].getCentre());
    ASSERT_TRUE (setup.holdCaptureArmed);
    p.cal.setup->redo.onClick();
    EXPECT_FALSE (setup.holds[4].captured);
    EXPECT_FALSE (setup.holdShownDone[4]);
    EXPECT_EQ (setup.selectedHold, 4);
    EXPECT_TRUE (setup.holds[0].captured);

    p.cal.setup->clearHolds.onClick();
    EXPECT_FALSE (setup.holdCaptureArmed);
    EXPECT_FALSE (setup.holds[0].captured);
    EXPECT_EQ (setup.selectedHold, 0);
    EXPECT_EQ (view->stepResult (2, 0).first, "");
    p.cal.setup->redo.onClick();
    EXPECT_FALSE (setup.holdCaptureArmed) << "after RESET ALL no hold is chosen: REDO does nothing";
}

// Opening a stage grows the panel to show it; closing it, or leaving the setup, fits it again.
TEST_F (GuidedSetupTab, ClosingAStageFitsThePanelsHeightAgain)
{
    auto& p = open();
    auto& setup = p.cal.setup->setup();
    auto* view = p.cal.setup->view();
    test::ComponentBench viewBench (*view);
    viewBench.click (view->layoutAreas().stages[2].getCentre());
    ASSERT_EQ (setup.openStage, 2);
    test::runPostedMessages();
    const int open = p.getHeight();
    viewBench.click (view->layoutAreas().stages[2].getCentre());
    ASSERT_EQ (setup.openStage, -1);
    test::runPostedMessages();
    EXPECT_LT (p.getHeight(), open) << "the closed stage left the panel as tall as the open one";
    EXPECT_EQ (p.getHeight(), p.lastLayout().neededHeight + 12);
}
