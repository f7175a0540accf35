/*
 * Checks the Scan Audio card from its helper functions up to the layer it makes. Opening a file
 * fills the card's state with an overview of peaks, a tempo guessed from the name and a section
 * covering the whole file; presses and drags then change that state, and Scan turns it into a
 * layer or leaves a warning banner. The roll tests go through the bench, so a press has to find
 * its box in the current layout as a user's would. Analysis runs on after Scan returns, so tests
 * that look at its result wait for it first. Others compare rendered pixels, cursors and the drop
 * hint shown beside a warning.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/paint/Banners.h"
#include "pianoroll/paint/GridOverlays.h"
#include "pianoroll/scan/ScanLayerBookkeeping.h"
#include "pianoroll/scan/ScanAudioCard.h"
#include "pianoroll/scan/ScanAudioCardState.h"
#include "pianoroll/scan/ScanAudioCardText.h"
#include "pianoroll/scan/ScanRollFixture.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
namespace card = glimmerkey::pianoroll::scanAudioCard;

namespace
{
// A roll whose card is already open on a freshly written tone when the test body starts. Nothing
// has been scanned yet: that takes a click on the card's Scan button.
struct OpenCard : test::ScanRoll
{
    // Kept so that a test can open the same file again or delete it under the open card.
    juce::File file;
    // The name matters as well as the sound, since the card guesses the tempo from it: the default
    // gives 90, while a name without a number leaves the tempo empty.
    explicit OpenCard (const juce::String& name = "take 90bpm.wav", double seconds = 2.0, double rate = 22050.0, int channels = 1)
    {
        file = test::writeScanTone ((folder / name), 440.0, seconds, rate, channels);
        bench.roll().openScanAudio (file);
    }
    pianoroll::ScanAudioCardState& state() { return card::stateOf (bench.roll().context()); }
    card::CardLayout layout() { return card::layoutOf (bench.roll().context()); }
    const pianoroll::ScanAudioModalState& modal() { return pianoroll::scanAudioCard::stateOf (bench.roll().context()).file; }
    /** The x of a time on the 2 s waveform. */
    int xOf (double t)
    {
        const auto l = layout();
        // Maps 0 to 2 s onto the waveform's width, so 0.5 s lies a quarter of the way in. The
        // length is fixed here, so this holds just for a card opened with the default two seconds.
        return juce::roundToInt (l.waveform.getX() + l.waveform.getWidth() * (float) (t / 2.0));
    }
    /** Drags the end handle to 1.5 s, then the start handle to 0.5 s. */
    void narrowTheSection()
    {
        const int y = (int) layout().waveform.getCentreY();
        // xOf (2.0) is the waveform's right edge itself, so the press starts one pixel inside it;
        // the start handle is taken one pixel inside the left edge in the same way.
        bench.pressAt ({ xOf (2.0) - 1, y });
        bench.dragToPoint ({ xOf (1.5), y });
        bench.release();
        bench.pressAt ({ xOf (0.0) + 1, y });
        bench.dragToPoint ({ xOf (0.5), y });
        bench.release();
    }
};
} // namespace

TEST (ScanAudioCard, TheFileNameTempoGuessAndTheTimeText)
{
    // A number marked "bpm" wins over a bare one, so "120bpm and 90" gives 120. A bare number
    // counts when it stands by itself and is a likely tempo: 95 and 99.5 do, while 2024, the 01 of
    // "track01" and the 140 of "140x" do not. "1234" is not cut down to 123, and 0 means no guess.
    const std::pair<const char*, double> names[] = {
        { "loop 128bpm", 128.0 }, { "take_95_final", 95.0 }, { "mix 2024 07", 0.0 },  { "track01", 0.0 },
        { "Song 120 BPM", 120.0 }, { "120bpm and 90", 120.0 }, { "v2 take 140", 140.0 }, { "140x", 0.0 },
        { "1234 loop", 0.0 },      { "beat 99.5 swing", 99.5 }, { "", 0.0 },            { "fast 250 bpm", 250.0 },
    };
    for (const auto& [name, bpm] : names)
    {
        SCOPED_TRACE (name);
        EXPECT_DOUBLE_EQ (card::guessBpmFromFileName (name), bpm);
    }
    EXPECT_EQ (card::formatScanTime (0.0), "0:00.0");
    // 75.3 s is one minute and 15.3 s; a negative time is shown as zero.
    EXPECT_EQ (card::formatScanTime (75.3), "1:15.3");
    EXPECT_EQ (card::formatScanTime (-4.0), "0:00.0");

    // The arguments are start, end and file length. A section that covers the whole file is not a
    // proper one, and an end 5 ms short still counts as the whole, while 20 ms short does not. A
    // file of no length has no proper section.
    EXPECT_FALSE (card::isProperSection (0.0, 60.0, 60.0));
    EXPECT_FALSE (card::isProperSection (0.0, 60.0 - 0.005, 60.0));
    EXPECT_TRUE (card::isProperSection (0.0, 60.0 - 0.02, 60.0));
    EXPECT_FALSE (card::isProperSection (0.0, 0.0, 0.0));

    // The segments do not stand in the order of the mode numbers (segment 0 is mode 4), so both
    // directions are checked against each other. A mode without a segment falls back to segment 0.
    for (int segment = 0; segment < 6; ++segment)
        EXPECT_EQ (card::segmentOfFftMode (card::fftModeOfSegment (segment)), segment);
    EXPECT_EQ (card::fftModeOfSegment (0), 4);
    EXPECT_EQ (card::segmentOfFftMode (17), 0);
}

TEST (ScanAudioCard, TheStandaloneRowMakesTheCardTallerAndOnlyItHasAMatchSwitch)
{
    const auto plugin = card::layOutCard (1200, 800, 1.0f, false);
    const auto standalone = card::layOutCard (1200, 800, 1.0f, true);
    EXPECT_FLOAT_EQ (standalone.card.getHeight() - plugin.card.getHeight(), 44.0f);
    EXPECT_TRUE (plugin.matchHit.isEmpty());
    EXPECT_FALSE (standalone.matchHit.isEmpty());
    EXPECT_FLOAT_EQ (plugin.card.getWidth(), 720.0f);
    // The roll doubles along with the scale, so the card has room to grow from 720 to 1440 px and
    // is not shrunk to fit.
    const auto big = card::layOutCard (2400, 1600, 2.0f, false);
    EXPECT_FLOAT_EQ (big.card.getWidth(), 1440.0f);
    EXPECT_TRUE (plugin.card.contains (plugin.scan) && plugin.card.contains (plugin.fftSegments[5]));
}

TEST (ScanAudioCard, OpensOverTheRollWithTheOverviewAndTheTempoFromTheName)
{
    OpenCard c;
    ASSERT_TRUE (c.state().open);
    EXPECT_TRUE (c.layers.layers().empty()) << "nothing is added before Scan";
    ASSERT_EQ (c.modal().peaks.size(), 600u);
    EXPECT_NEAR (c.modal().durationSeconds, 2.0, 1e-6);
    // The written tone peaks at half of full scale, and the middle of the overview must show that
    // height.
    EXPECT_NEAR (c.modal().peaks[300], 0.5f, 0.01f);
    ASSERT_NE (c.state().bpmField, nullptr);
    EXPECT_EQ (c.state().bpmField->getText(), "90");
    // Matching is on because the name gave a tempo; a file without one opens with it off.
    EXPECT_TRUE (c.state().matchTempo);
    EXPECT_EQ (c.state().fftMode, 4);

    // The card dims the roll and draws its waveform in the accent colour inside the section.
    const auto picture = c.bench.render();
    EXPECT_TRUE (c.bench.paintReport().contains ("drawScanConfirmModal"));
    const auto l = c.layout();
    // The roll's bottom left corner lies outside the card, so its darkness shows the dimming and
    // not the card's own colour.
    const auto corner = picture.getPixelAt (5, c.bench.geometry().height() - 5);
    EXPECT_LT (corner.getBrightness(), 0.2f);
    const auto wave = picture.getPixelAt ((int) l.waveform.getCentreX(), (int) l.waveform.getCentreY());
    EXPECT_GT (wave.getSaturation(), 0.2f) << "a bar in the section";

    // A note press under the card does nothing to the sketch.
    c.click ({ 10.0f, (float) c.bench.geometry().height() - 10.0f, 1.0f, 1.0f });
    EXPECT_FALSE (c.state().open) << "a press outside cancels";
    EXPECT_TRUE (c.layers.layers().empty());
    // The tempo field goes when the card closes, so a reference to it must not be used after that.
    EXPECT_EQ (c.state().bpmField, nullptr);
    EXPECT_EQ (c.bench.sequence().noteCount(), 0);
}

TEST (ScanAudioCard, ThePressesChooseChannelDetailAndAddAs)
{
    OpenCard c ("plain take.wav");
    EXPECT_FALSE (c.state().matchTempo);
    EXPECT_EQ (c.state().bpmField->getText(), "");
    auto l = c.layout();
    c.click (l.channels[2]);
    EXPECT_EQ (c.state().channel, 2);
    // The mode is not the segment's index: segment 2 sets mode 1, while segment 5 happens to set
    // mode 5.
    c.click (l.fftSegments[2]);
    EXPECT_EQ (c.state().fftMode, 1);
    c.click (l.fftSegments[5]);
    EXPECT_EQ (c.state().fftMode, 5);
    // The second choice replaces the active layer. With no layer there the press is taken but the
    // choice stays on adding a new one.
    c.click (l.addAs[1]);
    EXPECT_TRUE (c.state().addAsNew) << "no active layer to replace";
    // A one pixel box makes click() aim at a chosen spot, here just inside the bottom left corner
    // of the options.
    c.click ({ l.options.getX() + 5.0f, l.options.getBottom() - 5.0f, 1.0f, 1.0f });
    EXPECT_TRUE (c.state().open) << "a press on the card's empty part is taken";
    EXPECT_TRUE (c.layers.layers().empty());
    c.click (l.cancel);
    EXPECT_FALSE (c.state().open);
    EXPECT_TRUE (c.layers.layers().empty());
}

// The help card stays open at the roll's lower right, under the Scan Audio card: a press on the
// Scan Audio card's buttons where the help card lies beneath them is the Scan Audio card's, not the
// help card's (which once took them: Cancel did nothing).
TEST (ScanAudioCard, ItsButtonsOverTheHelpCardAreItsOwn)
{
    OpenCard c ("plain take.wav");
    auto& roll = c.bench.roll();
    pianoroll::helpcard::open (roll.context());
    c.bench.render();
    const auto l = c.layout();
    // The test proves something just while the two cards overlap at this point, so a layout change
    // that parts them stops it here.
    ASSERT_TRUE (pianoroll::helpcard::isOnCard (roll.context(), l.cancel.getCentre()))
        << "the test wants the help card under Cancel; card " << pianoroll::helpcard::currentBoxes (roll.context()).card.toString()
        << ", cancel " << l.cancel.toString();
    // A press that leaked through to the help card could turn its page, so the page is compared as
    // well as the card's being open.
    const int page = pianoroll::helpcard::currentPage();
    c.click (l.cancel);
    EXPECT_FALSE (c.state().open) << "Cancel did nothing";
    EXPECT_EQ (pianoroll::helpcard::currentPage(), page);
    EXPECT_TRUE (pianoroll::helpcard::isOpen (roll.context().state)) << "the help card stays";
}

TEST (ScanAudioCard, TheSectionHandlesGrowWithTheUiScale)
{
    // At twice the size the handles are twice as wide, so they stay as easy to see and to grab.
    test::ScanRoll roll ({ 1600, 1200, 2.0f });
    const auto file = test::writeScanTone (roll.folder.get().getChildFile ("handles.wav"), 440.0, 2.0);
    roll.bench.roll().openScanAudio (file);
    ASSERT_EQ (card::stateOf (roll.bench.roll().context()).file.peaks.size(), 600u);
    const auto l = card::layoutOf (roll.bench.roll().context());
    // The card may be scaled down to fit its roll. Here it must not be, or the pixel offsets below
    // would measure a shrunken handle.
    ASSERT_TRUE (l.fit.isIdentity()) << "the card fits the roll at its full size";
    const auto picture = roll.bench.render();
    test::writeReviewPicture (picture, "scan-audio-card-ui-scale-2.png");

    // Above the bars (which stay in the middle of the box), only a handle is bright.
    const int y = juce::roundToInt (l.waveform.getY() + 10.0f);
    const auto brightAt = [&] (float x) { return picture.getPixelAt (juce::roundToInt (x), y).getBrightness(); };
    const float start = l.waveform.getX(), end = l.waveform.getRight();
    // The background is read well away from both ends, where the handles are, and the other
    // readings are compared with it, so the theme's own brightness does not matter.
    const float background = brightAt (l.waveform.getCentreX() - 100.0f);
    // The section still covers the whole file, so its handles sit on the waveform's two edges. A
    // 12 px handle straddling the edge reaches 6 px inwards: 4.5 px lies on it and 9 px does not.
    // At half that width it would reach 3 px, and the first check would fail.
    for (const float x : { start + 4.5f, end - 4.5f })
    {
        SCOPED_TRACE (x);
        EXPECT_GT (brightAt (x), background + 0.3f) << "4.5 px from the section's edge lies on its handle";
    }
    EXPECT_LT (brightAt (start + 9.0f), background + 0.1f) << "the handle is 12 px wide at this scale, not more";
}

TEST (ScanAudioCard, TheSectionIsDraggedAndScanAddsTheLayerWithEveryChoice)
{
    OpenCard c;
    auto l = c.layout();
    const float y = l.waveform.getCentreY();
    const auto xOf = [&] (double t) { return c.xOf (t); };

    c.narrowTheSection();
    EXPECT_NEAR (c.state().sectionStart, 0.5, 0.02);
    EXPECT_NEAR (c.state().sectionEnd, 1.5, 0.02);

    // The middle moves the whole section, keeping its length; it stops at the file's end.
    c.bench.pressAt ({ xOf (1.0), (int) y });
    // The drag goes 40 px past the file's end. The section from 0.5 to 1.5 s is held at 1.0 to 2.0
    // s and not cut short.
    c.bench.dragToPoint ({ xOf (2.0) + 40, (int) y });
    c.bench.release();
    // A limit is reached exactly, so the tolerance is tiny; where a value comes from a mouse
    // position, rounding to whole pixels needs the wider 0.02.
    EXPECT_NEAR (c.state().sectionEnd, 2.0, 1e-9);
    EXPECT_NEAR (c.state().sectionEnd - c.state().sectionStart, 1.0, 0.02);

    // A press left of the section moves the start there; no drag can make it shorter than 0.1 s.
    c.bench.pressAt ({ xOf (0.2), (int) y });
    // The start follows the mouse towards 2.0 s, where the end lies, and is stopped at 1.9 s.
    c.bench.dragToPoint ({ xOf (2.0), (int) y });
    c.bench.release();
    EXPECT_NEAR (c.state().sectionEnd - c.state().sectionStart, 0.1, 1e-9);

    // A double-click resets to the whole file.
    c.bench.input().doubleClick ({ xOf (1.0), (int) y }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_DOUBLE_EQ (c.state().sectionStart, 0.0);
    EXPECT_DOUBLE_EQ (c.state().sectionEnd, 2.0);

    // After the reset this leaves a section from 0 to 1 s, which the layer's name, its section and
    // its analysed length are checked against below.
    c.bench.pressAt ({ xOf (2.0) - 1, (int) y });
    c.bench.dragToPoint ({ xOf (1.0), (int) y });
    c.bench.release();
    c.click (l.channels[1]);
    c.click (l.fftSegments[1]);
    c.click (l.scan);

    ASSERT_FALSE (c.state().open);
    ASSERT_EQ (c.layers.layers().size(), 1u);
    const auto& layer = *c.layers.layers().front();
    // The section's times are added to the name because it is a proper section; a file scanned
    // whole keeps its bare name, as "ninth.wav" does further down.
    EXPECT_EQ (layer.name, "take 90bpm.wav [0:00.0-0:01.0]");
    auto& a = *layer.analyzer;
    EXPECT_EQ (a.channelMode, 1);
    EXPECT_EQ (a.fftMode, 0);
    EXPECT_DOUBLE_EQ (a.fileTempo.load(), 90.0);
    EXPECT_NEAR (a.sectionStartSec, 0.0, 1e-9);
    EXPECT_NEAR (a.sectionEndSec, 1.0, 0.02);
    EXPECT_EQ (c.bench.state().panels.warning.title, "Audio added to Scan");

    // The layer lies from beat 0 at the roll's tempo (120 without a host), its own 90 BPM
    // stretched to it: one second of audio covers 1.5 beats at 90 BPM played at 120.
    ASSERT_TRUE (test::ScanRoll::waitForPicture (a));
    const auto s = a.analysisSnapshot();
    ASSERT_NE (s, nullptr);
    EXPECT_NEAR (s->audioStartBeat, 0.0, 0.05);
    EXPECT_NEAR (a.analysedSeconds(), 1.0, 0.05);
    EXPECT_NEAR (s->audioEndBeat - s->audioStartBeat, 1.5, 0.1);
}

TEST (ScanAudioCard, BadFilesAreRefusedWithTheirReasonAndGoodOnesMakeAWorkingLayer)
{
    // One file and what should become of it. The rows for good files leave out "why", so its empty
    // default also checks that the card reports no problem for them.
    struct Case
    {
        const char* name;
        int kind; // 0 tone, 1 garbage bytes, 2 an empty file, 3 the MP3 fixture (0.75 s, its decoder's padding on top)
        double rate;
        int channels;
        bool works;
        // The length the analysis should report, and how far it may be off. Tones are written with
        // a fixed 0.6 s below, so a tone row that sets another length here would not match its
        // file.
        double seconds = 0.6, tolerance = 0.05;
        const char* why = ""; ///< what the card and the refusal say of a bad file
    };
    const Case cases[] = {
        { "broken.wav", 1, 0.0, 0, false, 0.6, 0.05, "no audio format reads it" },
        { "empty.wav", 2, 0.0, 0, false, 0.6, 0.05, "the file is empty" },
        { "mono.wav", 0, 22050.0, 1, true },
        { "six.wav", 0, 22050.0, 6, true },
        { "low.wav", 0, 8000.0, 1, true },
        { "high.wav", 0, 192000.0, 2, true },
        { "clicks.MP3", 3, 0.0, 0, true, 0.75, 0.1 },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // A new roll for each case, so no layer or warning is left over from the one before.
        test::ScanRoll roll;
        const auto file = roll.folder / k.name;
        if (k.kind == 0)
            test::writeScanTone (file, 440.0, 0.6, k.rate, k.channels);
        else if (k.kind == 1)
            file.replaceWithText ("RIFF this is not audio at all");
        else if (k.kind == 3)
            ASSERT_TRUE (juce::File (GK_TEST_DATA_DIR).getChildFile ("spectral").getChildFile ("clicks44k.mp3").copyFileTo (file));
        else
            file.create();
        roll.bench.roll().openScanAudio (file);
        const auto& modal = pianoroll::scanAudioCard::stateOf (roll.bench.roll().context()).file;
        // Unreadable files get a full set of peaks too, so the count says nothing about whether a
        // file can be read; a length above zero does.
        EXPECT_EQ (modal.peaks.size(), 600u);
        EXPECT_EQ (modal.durationSeconds > 0.0, k.works);
        EXPECT_EQ (modal.problem, k.why);
        roll.bench.render(); // paints the "Cannot be scanned" hint without a fault

        roll.click (card::layoutOf (roll.bench.roll().context()).scan);
        if (! k.works)
        {
            // Refused with the reason: no layer that could never show anything.
            EXPECT_TRUE (roll.layers.layers().empty());
            const auto& warning = roll.bench.state().panels.warning;
            EXPECT_EQ (warning.title, "Could not scan " + juce::String (k.name));
            EXPECT_EQ (warning.detail, "The file cannot be read: " + juce::String (k.why) + ".");
            // There is no layer to look at after a refusal, and front() on the empty list below
            // would be undefined.
            continue;
        }
        ASSERT_EQ (roll.layers.layers().size(), 1u);
        auto& a = *roll.layers.layers().front()->analyzer;
        // The analysed length is compared below, so the wait is for the end of the run and not for
        // a first picture.
        ASSERT_TRUE (test::ScanRoll::waitForRunEnd (a));
        EXPECT_NE (a.colourImage(), nullptr);
        EXPECT_NEAR (a.analysedSeconds(), k.seconds, k.tolerance);
    }
}

TEST (ScanAudioCard, AFullSetOfEightLayersOnlyTakesAReplacement)
{
    OpenCard c ("ninth.wav", 0.5);
    // Fills the set with layers that have a path but no analysis started here; the test needs
    // their number and not their sound.
    for (int i = 0; i < spectral::ScanLayerSet::maxLayers; ++i)
        c.layers.addLayer ("/nowhere/take" + juce::String (i) + ".wav", "Take", 0, false, false);
    // The card opens set to add a new layer, which a full set refuses with a warning.
    c.click (c.layout().scan);
    EXPECT_EQ ((int) c.layers.layers().size(), spectral::ScanLayerSet::maxLayers);
    EXPECT_EQ (c.bench.state().panels.warning.title, "Scan layers are full");

    c.bench.roll().openScanAudio (c.file);
    // Now there is an active layer, so the replace choice takes effect, unlike on an empty roll.
    c.click (c.layout().addAs[1]);
    EXPECT_FALSE (c.state().addAsNew);
    c.click (c.layout().scan);
    EXPECT_EQ ((int) c.layers.layers().size(), spectral::ScanLayerSet::maxLayers);
    // The count alone would also fit a second refusal; the new name shows that the active layer
    // was really replaced.
    EXPECT_EQ (c.layers.activeLayer()->name, "ninth.wav");
}

TEST (ScanAudioCard, ScanWithAMissingFileAddsNothingAndTheFieldTakesOnlySixDigits)
{
    OpenCard c ("gone.wav", 0.3);
    auto& field = *c.state().bpmField;
    // The letter is dropped, which leaves seven digits, and the last one is cut off: "12a34567"
    // becomes "123456".
    field.insertTextAtCaret ("12a34567");
    EXPECT_EQ (field.getText(), "123456");
    // The card read the file when it opened, so it still looks ready; the loss comes to light when
    // Scan is pressed.
    c.file.deleteFile();
    c.click (c.layout().scan);
    EXPECT_FALSE (c.state().open);
    EXPECT_TRUE (c.layers.layers().empty());
}

TEST (ScanAudioCard, TheCursorTellsTheSectionsEndsFromItsMiddleAndTheControls)
{
    OpenCard c;
    auto l = c.layout();
    const float y = l.waveform.getCentreY();
    const auto xOf = [&] (double t) { return c.xOf (t); };

    // A section narrower than the file leaves some waveform outside it, which one of the cases
    // needs.
    c.narrowTheSection();
    ASSERT_NEAR (c.state().sectionStart, 0.5, 0.02);

    using Cursor = juce::MouseCursor;
    // The points at the section's ends lie 3 px inside it, so the resize cursor has to win over
    // the dragging hand there. 1.85 s lies between the section's end at 1.5 s and the file's end.
    const struct
    {
        const char* what;
        juce::Point<int> at;
        Cursor::StandardCursorType cursor;
    } cases[] = {
        { "the section's start", { xOf (0.5) + 3, (int) y }, Cursor::LeftRightResizeCursor },
        { "the section's end", { xOf (1.5) - 3, (int) y }, Cursor::LeftRightResizeCursor },
        { "inside the section", { xOf (1.0), (int) y }, Cursor::DraggingHandCursor },
        { "the waveform outside it", { xOf (1.85), (int) y }, Cursor::PointingHandCursor },
        { "a channel choice", l.channels[1].getCentre().roundToInt(), Cursor::PointingHandCursor },
        { "Scan", l.scan.getCentre().roundToInt(), Cursor::PointingHandCursor },
        { "the card's plain face", { (int) l.card.getX() + 6, (int) l.card.getY() + 6 }, Cursor::NormalCursor },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        c.bench.moveToPoint (k.at);
        // The expected cursor comes from the roll's own lookup for its context, as the roll need
        // not show the plain system cursor.
        EXPECT_EQ (c.bench.roll().getMouseCursor(), pianoroll::rollcursors::forStandard (c.bench.roll().context(), k.cursor));
    }
}

TEST (ScanAudioCard, TheDropHintMakesWayForTheWarningAFailedScanLeft)
{
    // The card refuses an unreadable file with a banner; the user drags the next file over the
    // roll while it still shows. The banner keeps its place, the hint goes below it, and in a roll
    // too short for both the hint stays away.
    const auto differing = [] (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area) {
        // Counts the pixels whose brightness changed by more than 0.2, so slight shifts are
        // ignored. The area is clipped to the first picture, so both pictures should have the same
        // size.
        int n = 0;
        area = area.getIntersection (a.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (std::abs (a.getPixelAt (x, y).getBrightness() - b.getPixelAt (x, y).getBrightness()) > 0.2f)
                    ++n;
        return n;
    };
    const struct
    {
        float scale;
        int height;
        bool hintShows;
    } cases[] = { { 1.0f, 800, true }, { 1.25f, 800, true }, { 1.5f, 800, true }, { 2.0f, 800, true }, { 2.0f, 330, false } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.scale) + " x " + juce::String (k.height));
        test::ScanRoll roll ({ 1200, k.height, k.scale });
        auto& bench = roll.bench;
        const auto broken = roll.folder / "broken.wav";
        broken.replaceWithText ("RIFF this is not audio at all");
        bench.roll().openScanAudio (broken);
        roll.click (card::layoutOf (bench.roll().context()).scan);
        ASSERT_EQ (bench.state().panels.warning.title, "Could not scan broken.wav");
        const auto banner = pianoroll::warningBannerBounds (bench.state(), bench.geometry());
        ASSERT_FALSE (banner.isEmpty());
        // Taken with the banner up and before the drag begins, so what differs in the second
        // picture comes from the drag.
        const auto before = bench.render();

        const auto next = test::writeScanTone (roll.folder / "next.wav", 440.0, 0.2);
        const juce::StringArray paths { next.getFullPathName() };
        ASSERT_TRUE (bench.roll().isInterestedInFileDrag (paths));
        const auto grid = bench.geometry().noteGridArea();
        bench.roll().fileDragEnter (paths, (int) grid.getCentreX(), (int) grid.getBottom() - 20);
        ASSERT_TRUE (bench.state().overlays.fileDrag.over);
        const auto during = bench.render();
        EXPECT_TRUE (bench.paintReport().contains ("dropOverlay"));
        EXPECT_EQ (bench.state().panels.warning.title, "Could not scan broken.wav");
        if (k.scale == 1.5f || ! k.hintShows)
            test::writeReviewPicture (during, k.hintShows ? "scan-drop-hint-under-warning.png" : "scan-drop-hint-no-room.png");

        // The banner reads exactly as it did: nothing of the hint shows through it (the drop's
        // frame along the grid's edge aside).
        const auto bannerInGrid = banner.getIntersection (grid.reduced (8.0f * k.scale)).getSmallestIntegerContainer();
        EXPECT_EQ (differing (before, during, bannerInGrid), 0);
        const auto pill = pianoroll::dropHintPillBounds (bench.state(), bench.geometry());
        // An empty box is how the layout says that the hint has no room, so the checks on its
        // place are skipped for that case.
        EXPECT_EQ (! pill.isEmpty(), k.hintShows);
        if (! k.hintShows)
            continue;
        EXPECT_FALSE (pill.intersects (banner));
        EXPECT_TRUE (grid.contains (pill));
        EXPECT_GT (differing (before, during, pill.getSmallestIntegerContainer()), 100) << "the hint's text is drawn where it went";
    }
}
