// An audio file fed through the voice chain in place of the microphone: a sung line becomes the
// engine's notes; files the panel cannot read are refused with a message and change nothing.
#include "VoicePanelFixture.h"

#include "support/ComponentBench.h"
#include "support/MessagePump.h"
#include "views/voice/VoicePanelPainter.h"

#include <cstdlib>
#include <mutex>
#include <thread>

using namespace glimmerkey;

namespace
{
struct VoiceFileInput : test::VoicePanelFixture
{
    /** Loads `file` through the panel and waits for the decode to finish. */
    bool load (const juce::File& file)
    {
        int result = -1;
        panel->onFileLoaded = [&] (bool ok) { result = ok ? 1 : 0; };
        panel->loadInputFile (file.getFullPathName());
        test::runMessagesUntil ([&] { return result >= 0; }, 2000);
        panel->onFileLoaded = nullptr;
        return result == 1;
    }
};
} // namespace

TEST_F (VoiceFileInput, ASungLinePlayedThroughTheChainBecomesItsNotes)
{
    auto& p = open();
    const auto wav = writeSungLine (root / "line.wav", { 60, 64, 67 });
    ASSERT_TRUE (load (wav));
    EXPECT_TRUE (recorder.isFileSource());
    EXPECT_EQ (p.viewState().fileName, "line.wav");
    EXPECT_TRUE (warnings.back().first.startsWith ("Loaded: line.wav")) << warnings.back().first;

    // The live path the window's voice switch installs: analysis, a prepared engine, the sink last.
    constexpr double rate = 44100.0;
    recorder.setFrameSize (128);
    ASSERT_TRUE (recorder.start (rate, true));
    std::mutex lock;
    std::vector<int> notes;
    engine.prepare (rate, 128, 48.0, [&] (const juce::MidiMessage& m) {
        if (m.isNoteOn())
        {
            std::lock_guard<std::mutex> guard (lock);
            notes.push_back (m.getNoteNumber());
        }
    });
    recorder.setFrameCallback ([this] (const voice::TrackerFrame& frame) {
        engine.setSampleClock (frame.position);
        engine.processFrame (frame);
    });

    state.voiceInputEnabled = true; // the window runs the analysis only while the input is on
    p.tick();                       // and the panel lets the notes out from its next step
    p.toggleFilePlay();
    ASSERT_TRUE (recorder.isFilePlaying());
    std::vector<float> silence (512, 0.0f);
    const float* channels[] = { silence.data() };
    const int blocks = (int) (recorder.fileLengthSeconds() * rate / 512) + 40;
    for (int i = 0; i < blocks; ++i)
    {
        recorder.pushBlock (channels, 1, 512); // the device input is silent: the file is the source
        // A device on a machine where the analysis keeps up: the next block comes once the analysis
        // is within a few blocks of the input, however slow a loaded sanitizer build makes it.
        for (int wait = 0; wait < 20000 && recorder.processedSamples() - recorder.analysedSamples() > 4096; ++wait)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    test::runMessagesFor (300);
    recorder.setFrameCallback ({});
    recorder.stopForRestart();

    std::vector<int> distinct;
    for (int n : notes)
        if (distinct.empty() || distinct.back() != n)
            distinct.push_back (n);
    EXPECT_EQ (distinct, (std::vector<int> { 60, 64, 67 })) << "notes heard: " << notes.size() << ", samples dropped: " << recorder.droppedSamples();
}

TEST_F (VoiceFileInput, UnreadableFilesAreRefusedAndTheSourceStays)
{
    open();
    const auto empty = root / "empty.wav";
    empty.create();
    const auto garbage = root / "garbage.wav";
    juce::MemoryBlock noise (4096);
    juce::Random r (7);
    r.fillBitsRandomly (noise.getData(), noise.getSize());
    garbage.replaceWithData (noise.getData(), noise.getSize());
    const auto text = root / "notes.txt";
    text.replaceWithText ("not audio");
    auto truncated = root / "cut.wav";
    writeSungLine (root / "whole.wav", { 60 });
    juce::MemoryBlock whole;
    (root / "whole.wav").loadFileAsData (whole);
    truncated.replaceWithData (whole.getData(), 30); // a header cut short
    const auto lying = root / "lying.wav";
    lying.replaceWithData (whole.getData(), 44 + 400); // a whole header over a fraction of its audio

    for (const auto& file : { empty, garbage, text, truncated, lying, root / "missing.wav" })
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        warnings.clear();
        EXPECT_FALSE (load (file));
        ASSERT_FALSE (warnings.empty());
        EXPECT_TRUE (warnings.back().first.startsWith ("Could not load " + file.getFileName())) << warnings.back().first;
        EXPECT_TRUE (warnings.back().second.isNotEmpty());
        if (file == lying)
            EXPECT_EQ (warnings.back().second, "Unreadable audio file - its header claims more audio than the file holds");
        EXPECT_FALSE (recorder.isFileSource());
        EXPECT_TRUE (panel->viewState().fileName.isEmpty());
    }
    EXPECT_FALSE (views::VoiceSettingsComponent::isAcceptedAudioFile ("relative.wav"));
    EXPECT_TRUE (views::VoiceSettingsComponent::isAcceptedAudioFile ((root / "Take.FLAC").getFullPathName()));
}

TEST_F (VoiceFileInput, LoadingAFileSetsTheTrustedRangeFromItsPitches)
{
    ASSERT_TRUE (recorder.start (44100.0, false)); // as the processor arms it when audio starts
    open();
    ASSERT_TRUE (load (writeSungLine (root / "range.wav", { 60, 64, 67 })));
    const auto rangeSet = [this] {
        for (const auto& w : warnings)
            if (w.first == "Range set from file")
                return true;
        return false;
    };
    ASSERT_TRUE (test::runMessagesUntil (rangeSet, 3000));
    EXPECT_NEAR (engine.settings.pitchRangeLow.load(), 57.0f, 0.6f);
    EXPECT_NEAR (engine.settings.pitchRangeHigh.load(), 70.0f, 0.6f);
    EXPECT_NEAR (panel->tune.low.getValue(), 57.0, 0.6);

    // Too few confident pitches leave the range alone.
    std::vector<voice::TrackerFrame> frames (29);
    for (auto& f : frames)
        f.pitch = 60.0f, f.confidence = 0.9f;
    EXPECT_TRUE (views::VoiceSettingsComponent::rangeFromFrames (frames).isEmpty());
    frames.resize (30, frames.front());
    EXPECT_EQ (views::VoiceSettingsComponent::rangeFromFrames (frames), juce::Range<float> (57.0f, 63.0f));
}

TEST_F (VoiceFileInput, TheRangeSetFromAFileOfKnownNotesSpansThemWithItsMargin)
{
    // Phrases a singer would load, made with sox: a voice's many partials (a sawtooth) and a pure
    // whistle (a sine), held notes with a glide between them and silence after, as sung.
    struct Case
    {
        const char* name;
        const char* sox; ///< the synth steps, after "synth"
        int low, high;   ///< the lowest and highest note sung
    };
    const Case cases[] = {
        { "A3, a glide, D4 (sawtooth)", "0.6 sawtooth 220 : synth 0.35 sawtooth 220:293.66 : synth 0.7 sawtooth 293.66", 57, 62 },
        { "D4 then A3 (sawtooth)", "0.8 sawtooth 293.66 : synth 0.8 sawtooth 220", 57, 62 },
        { "D3 then A3 (sine)", "0.8 sine 146.83 : synth 0.8 sine 220", 50, 57 },
        // Its range, about 47 to 72, is the "B3 to C6" of the warning's note names (MIDI note 60 reads "C5").
        { "D3 then A4 (sawtooth)", "0.8 sawtooth 146.83 : synth 0.8 sawtooth 440", 50, 69 },
    };
    ASSERT_TRUE (recorder.start (44100.0, false));
    open();
    int made = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto wav = root / ("known" + juce::String (made++) + ".wav");
        const auto command = juce::String ("sox -n -r 44100 -c 1 -p synth ") + c.sox + " | sox -p -b 16 '" + wav.getFullPathName()
                             + "' gain -12 fade 0.02 pad 0 0.4 2>/dev/null";
        if (std::system (command.toRawUTF8()) != 0 || ! wav.existsAsFile())
            GTEST_SKIP() << "sox could not make the phrase";
        warnings.clear();
        ASSERT_TRUE (load (wav));
        juce::String detail;
        ASSERT_TRUE (test::runMessagesUntil ([&] {
            for (const auto& w : warnings)
                if (w.first == "Range set from file")
                    detail = w.second;
            return detail.isNotEmpty();
        }, 5000));
        EXPECT_NEAR (engine.settings.pitchRangeLow.load(), c.low - 3.0f, 0.6f) << detail;
        EXPECT_NEAR (engine.settings.pitchRangeHigh.load(), c.high + 3.0f, 0.6f) << detail;
    }
}

TEST_F (VoiceFileInput, WithVoiceInputOffALoadedFileShowsItsLengthAndTurnsVoiceInputOnToPlayIt)
{
    // Voice input off: the recorder has no rate yet (the stand-alone app starts it with voice
    // input). The file is what voice input would hear, so loading it, or pressing its play,
    // turns voice input on; its readout gives its real length meanwhile.
    std::vector<bool> switched;
    ctx.switchVoiceInput = [&] (bool on, bool) {
        switched.push_back (on);
        state.voiceInputSwitch = state.voiceInputEnabled = on;
    };
    ASSERT_EQ (recorder.sampleRate(), 0.0);
    auto& p = open();
    ASSERT_TRUE (load (writeSungLine (root / "line.wav", { 60, 64, 67 })));
    EXPECT_EQ (switched, (std::vector<bool> { true })) << "the load turned voice input on";
    p.tick();
    const double length = recorder.fileLengthSeconds();
    EXPECT_NEAR (length, 3 * (0.45 + 0.12) + 0.12, 0.01);
    EXPECT_EQ (p.viewState().fileLabel, "0:00.0 / " + views::VoiceSettingsComponent::formatMinutesSeconds (length) + "  line.wav");

    state.voiceInputSwitch = state.voiceInputEnabled = false; // turned off in the header
    p.toggleFilePlay();
    EXPECT_TRUE (recorder.isFilePlaying());
    EXPECT_EQ (switched, (std::vector<bool> { true, true })) << "play turned it on again";
    EXPECT_TRUE (p.openFileButton.isVisible()) << "the way to choose another file";
    EXPECT_FALSE (p.lastLayout().openFileButton.isEmpty());
    p.setInputSource (false);
    EXPECT_FALSE (p.openFileButton.isVisible());
}

TEST_F (VoiceFileInput, AMadeAgainPanelShowsTheLoadedFileAndTheGuidedSetupWhereItWas)
{
    // Voice input off closes the window and its panel; on again opens a new one. The file is still
    // the recorder's, and the setup goes on from the step the user was on.
    open();
    ASSERT_TRUE (load (writeSungLine (root / "line.wav", { 60, 64 })));
    {
        auto& setup = panel->cal.setup->setup();
        setup.clickStage (1);
        setup.currentStep[1] = 1;
        setup.slot (1, 0).done = true;
        setup.slot (1, 0).resultText = "A2";
    }
    panel.reset();
    auto& again = open();
    again.tick();
    EXPECT_EQ (again.viewState().fileName, "line.wav");
    EXPECT_TRUE (again.viewState().fileLabel.endsWith ("  line.wav")) << again.viewState().fileLabel;
    EXPECT_TRUE (again.viewState().fileMode);
    const auto& setup = again.cal.setup->setup();
    EXPECT_EQ (setup.openStage, 1);
    EXPECT_EQ (setup.currentStep[1], 1);
    EXPECT_TRUE (setup.slot (1, 0).done);
    EXPECT_EQ (setup.slot (1, 0).resultText, "A2");

    // A preset's rebuild makes the new panel before the old one goes: the setup answers to the
    // new one (its stages open, its ticks run).
    auto replacement = std::make_unique<views::VoiceSettingsComponent> (ctx);
    replacement->setSize (480, 850);
    panel.reset();
    auto& kept = replacement->cal.setup->setup();
    EXPECT_NO_THROW ({
        kept.clickStage (0);
        kept.updateFromProfile();
        replacement->tick();
    });
    EXPECT_EQ (kept.currentStep[1], 1);
    replacement.reset();
}

TEST (VoiceFileView, TimesMappingAndZoom)
{
    using P = views::VoiceSettingsComponent;
    EXPECT_EQ (P::formatMinutesSeconds (65.3), "1:05.3");
    EXPECT_EQ (P::formatMinutesSeconds (0.0), "0:00.0");
    const juce::Rectangle<int> zone (100, 0, 200, 40);
    EXPECT_DOUBLE_EQ (P::fileXToFraction (0.0, 1.0, zone, 200), 0.5);
    EXPECT_DOUBLE_EQ (P::fileXToFraction (0.5, 1.0, zone, 50), 0.5); // left of the zone clamps
    // Zooming in keeps the fraction under the pointer where it was; the span never goes below 0.002.
    auto r = P::zoomFileView (0.0, 1.0, zone, 150, true);
    EXPECT_NEAR (r.getLength(), 1.0 / 1.35, 1e-9);
    EXPECT_NEAR (P::fileXToFraction (r.getStart(), r.getEnd(), zone, 150), 0.25, 1e-9);
    for (int i = 0; i < 40; ++i)
        r = P::zoomFileView (r.getStart(), r.getEnd(), zone, 150, true);
    EXPECT_NEAR (r.getLength(), 0.002, 1e-9);
    r = P::zoomFileView (0.9, 1.0, zone, 290, false); // zooming out at the end stays inside the file
    EXPECT_LE (r.getEnd(), 1.0);
    EXPECT_NEAR (r.getLength(), 0.135, 1e-9);
}

TEST_F (VoiceFileInput, TheDropZoneShowsTheFileItsPlayedPartAndTheZoomedView)
{
    recorder.start (44100.0, false);
    auto& p = open();
    p.setInputSource (true);
    test::ComponentBench bench (p);
    const auto zone = p.lastLayout().dropZone;
    ASSERT_FALSE (zone.isEmpty());
    EXPECT_TRUE (p.lastLayout().source.contains (zone)) << "the overview is part of the source row";
    // Without a file: an outlined well asking for one.
    EXPECT_EQ (test::ComponentBench::pixel (bench.render(), { zone.getCentreX(), zone.getY() }), juce::Colour (0xff334155));

    ASSERT_TRUE (load (writeSungLine (root / "zone.wav", { 60, 62 })));
    p.tick();
    auto image = bench.render();
    // The readout at the row's right edge: where the file is, how long it is, and its name.
    ASSERT_TRUE (p.fileReadout.isVisible());
    EXPECT_EQ (p.fileReadout.getBounds(), p.lastLayout().fileReadout);
    EXPECT_TRUE (p.fileReadout.getText().startsWith ("0:00.0 / ")) << p.fileReadout.getText();
    EXPECT_TRUE (p.fileReadout.getText().endsWith ("zone.wav")) << p.fileReadout.getText();
    EXPECT_GT (test::ComponentBench::countPixels (image, p.fileReadout.getBounds(), [] (juce::Colour c) { return c.getBrightness() > 0.5f; }), 10)
        << "its text is drawn";
    EXPECT_NE (test::ComponentBench::pixel (image, { zone.getCentreX(), zone.getY() }), juce::Colour (0xff334155)) << "no outline once loaded";
    const auto skyIn = [] (const juce::Image& im, juce::Rectangle<int> r, int green) {
        return test::ComponentBench::countPixels (im, r, [green] (juce::Colour c) { return c.getGreen() > green && c.getBlue() > c.getRed() + 60; });
    };
    EXPECT_GT (skyIn (image, zone.withTrimmedTop (zone.getHeight() / 3), 70), 50) << "the file's peaks";
    EXPECT_EQ (skyIn (image, zone.withHeight (1), 100), 0) << "no zoom bar over the whole file";

    bench.wheel (zone.getCentre(), 0.0f, 1.0f); // zoom in
    ASSERT_LT (p.viewState().fileViewEnd - p.viewState().fileViewStart, 0.999);
    p.tick();
    image = bench.render();
    EXPECT_GT (skyIn (image, zone.withHeight (1), 100), 2) << "the zoomed view's place in the file";

    // A double click shows the whole file again.
    bench.doubleClick (zone.getCentre());
    EXPECT_DOUBLE_EQ (p.viewState().fileViewStart, 0.0);
    EXPECT_DOUBLE_EQ (p.viewState().fileViewEnd, 1.0);
    p.tick();
    EXPECT_EQ (skyIn (bench.render(), zone.withHeight (1), 100), 0) << "no zoom bar over the whole file";

    // A right drag across the file sets a loop; a right press that moves only up or down clears it.
    const auto right = juce::ModifierKeys::rightButtonModifier;
    bench.mouseDown ({ zone.getX() + 20, zone.getCentreY() }, right);
    bench.mouseDrag ({ zone.getRight() - 20, zone.getCentreY() }, right);
    bench.mouseUp ({ zone.getRight() - 20, zone.getCentreY() });
    ASSERT_FALSE (p.viewState().fileLoop.isEmpty());
    bench.mouseDown ({ zone.getCentreX(), zone.getY() + 2 }, right);
    bench.mouseDrag ({ zone.getCentreX(), zone.getBottom() - 2 }, right);
    bench.mouseUp ({ zone.getCentreX(), zone.getBottom() - 2 });
    EXPECT_TRUE (p.viewState().fileLoop.isEmpty());
}

TEST_F (VoiceFileInput, AMiddleDragOnAWaveformScrubsTheFile15MsAPixel)
{
    recorder.start (44100.0, false);
    auto& p = open();
    p.setInputSource (true);
    p.selectTab (views::VoiceSettingsComponent::tabInput);
    test::ComponentBench bench (p);
    ASSERT_TRUE (load (writeSungLine (root / "scrub.wav", { 60, 62, 64 })));
    recorder.seekFile (20000);
    const float gateBefore = engine.settings.gateOn.load();
    const auto body = views::VoiceDisplayCards::audioBody (p.lastLayout()).toNearestInt();
    const juce::Point<int> start { body.getX() + 20, body.getCentreY() };
    const auto middle = juce::ModifierKeys::middleButtonModifier;
    bench.mouseDown (start, middle);
    bench.mouseDrag (start.translated (10, 0), middle);
    EXPECT_EQ (recorder.filePositionSamples(), 20000 + 6615); // 10 px x 15 ms at 44.1 kHz
    bench.mouseDrag (start.translated (-30, 0), middle);
    EXPECT_EQ (recorder.filePositionSamples(), 20000 + 6615 - 26460);
    bench.mouseDrag (start.translated (-200, 0), middle); // never before the start
    EXPECT_EQ (recorder.filePositionSamples(), 0);
    bench.mouseUp (start.translated (-200, 0));
    EXPECT_FLOAT_EQ (engine.settings.gateOn.load(), gateBefore) << "a scrub sets no gate";

    // TRACK's waveform box scrubs the same way; in MIC mode a middle drag does nothing.
    p.selectTab (views::VoiceSettingsComponent::tabTrack);
    test::ComponentBench box (p.track.waveBox);
    box.mouseDown ({ 50, 10 }, middle);
    box.mouseDrag ({ 150, 10 }, middle);
    box.mouseUp ({ 150, 10 });
    EXPECT_EQ (recorder.filePositionSamples(), 66150);
    p.setInputSource (false);
    box.mouseDown ({ 50, 10 }, middle);
    box.mouseDrag ({ 150, 10 }, middle);
    box.mouseUp ({ 150, 10 });
    EXPECT_EQ (recorder.filePositionSamples(), 66150);
}
