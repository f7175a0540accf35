/*
 * Connects the guided setup and the latency test to the engine, the recorder and the current
 * profile by filling their service structs with small callbacks. The setup lives in the panel's
 * context and outlasts this object, so the constructor either makes it or rebinds it, and the
 * destructor takes the callbacks away again. The latency test and the view belong to the panel.
 * After construction the timer tick drives everything: it updates the source note, advances the
 * setup and the test, then brings the take buttons in line with the result.
 */
#include "views/voice/setup/GuidedSetupPanel.h"

#include "platform/AppFolders.h"
#include "platform/Clock.h"
#include "voice/engine/VoiceEngineReadings.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/profile/VoiceProfileService.h"
#include "voice/recorder/VoiceInputControls.h"

namespace glimmerkey::views
{
GuidedSetupPanel::GuidedSetupPanel (VoiceTabBuild& b) : ctx (b.ctx), panel (b.panel)
{
    // The callbacks capture this pointer to the context, not the build argument, which need not
    // outlive the constructor.
    auto* c = &ctx;
    voice::GuidedSetup::Services s;
    // Looked up again on each call, so the setup follows a change of the current profile.
    s.profile = [this]() -> voice::VoiceProfile& { return profile(); };
    // Without the window's own calls the setup works on the profile service's profile, the one
    // the CAL row shows and RESET clears.
    s.applyProfile = [c] {
        if (c->applyVoiceProfile)
            c->applyVoiceProfile();
        else if (c->profiles != nullptr)
            c->profiles->applyVoiceProfile();
    };
    // onProfileKept runs after the save, so whoever listens sees the profile already handed over
    // for keeping.
    s.saveCurrentProfile = [this, c] {
        if (c->saveCurrentVoiceProfile)
            c->saveCurrentVoiceProfile();
        else if (c->profiles != nullptr)
            c->profiles->saveCurrentVoiceProfile();
        if (onProfileKept)
            onProfileKept();
    };
    s.inputLevel = [c] { return c->recorder.inputPeak(); };
    s.takeLowestPitch = [c] { return c->engine.takeLowestPitchHeard(); };
    s.millisecondClock = [] { return 1000.0 * platform::Clock::ticksToSeconds (platform::Clock::ticks()); };
    s.takeHighestPitch = [c] { return c->engine.takeHighestPitchHeard(); };
    // Frequencies, map position and pitch are floored at 0, while brightness and resonance pass
    // through as they are. The values are loaded one by one, so a reading need not come from a
    // single instant.
    s.readVowel = [c] {
        voice::VowelReading r;
        const auto& e = c->engine.readings();
        r.mapX = std::max (0.0f, e.classOpenness.load());
        r.mapY = std::max (0.0f, e.classFrontness.load());
        r.f1 = std::max (0.0f, e.f1Hz.load());
        r.f2 = std::max (0.0f, e.f2Hz.load());
        r.pitchNote = std::max (0.0f, e.rawPitch.load());
        r.brightness = e.brightnessNow.load();
        r.reso = e.resonanceNow.load();
        r.bands = e.timbreCopy.read();
        r.bandsValid = true;
        return r;
    };
    s.voiceInputOn = [c] { return c->state.voiceInputEnabled; };
    s.setVoiceInput = [c] (bool on) {
        if (c->setVoiceInputEnabled)
            c->setVoiceInputEnabled (on);
    };
    // The setup may set the input gain only while automatic gain is off.
    s.gainEnabled = [c] { return ! c->recorder.inputChain().autoGain.load(); };
    s.gainDb = [c] { return c->recorder.inputChain().inputGainDb.load(); };
    s.setGainDb = [c] (float g) { c->recorder.inputChain().inputGainDb.store (g); };
    s.gateSame = [c] { return c->state.gateSame; };
    s.anchorQuiet = [c] { return c->state.anchorQuiet; };
    s.setGates = [c] (float on, float off) {
        c->engine.liveSettings().gateOn.store (on);
        c->engine.liveSettings().gateOff.store (off);
    };
    s.setLoudnessRange = [c] (float bottom, float top) {
        c->engine.liveSettings().loudFloorDb.store (bottom);
        c->engine.liveSettings().loudTopDb.store (top);
    };
    s.setTrustedRange = [c] (float lo, float hi) {
        c->engine.liveSettings().pitchRangeLow.store (lo);
        c->engine.liveSettings().pitchRangeHigh.store (hi);
    };
    s.banner = [c] (const juce::String& t, const juce::String& d) { c->warn (t, d); };
    // The button states come first, so that resized() works with the current visibility. It is
    // called directly because JUCE calls it by itself only when the size changes. The callback
    // needs setupView, so it must not run before the view is built below.
    s.relayout = [this] {
        updateTakePads();
        panel.resized();
        panel.repaint();
    };
    s.pitchLog = platform::AppFolders::userData().getChildFile ("pitch_calib.log");
    // The setup outlives its panel: the user's progress stays when the window closes and opens.
    const bool fresh = ctx.keptGuidedSetup == nullptr;
    // A kept setup may hold no callbacks or those of an earlier panel, so it is given this panel's
    // before anything else uses it.
    if (fresh)
        ctx.keptGuidedSetup = std::make_shared<voice::GuidedSetup> (std::move (s));
    else
        ctx.keptGuidedSetup->rebind (std::move (s));
    guided = ctx.keptGuidedSetup;
    // Marks this panel as the setup's current user. When a replacement is built before the old
    // panel is destroyed, the old destructor sees another pointer here and leaves the new
    // callbacks alone.
    ctx.keptGuidedSetupPanel = this;

    // The timer holds only a weak reference to the panel's token. If the panel is destroyed before
    // the delay is over, the token has expired and f is dropped instead of running on freed
    // members.
    callAfter = [weak = std::weak_ptr<bool> (alive)] (int ms, std::function<void()> f) {
        juce::Timer::callAfterDelay (ms, [weak, f] {
            if (! weak.expired())
                f();
        });
    };
    voice::LatencyTest::Services l;
    // Either a started recorder or a running analysis thread counts as input.
    l.inputRunning = [c] { return c->recorder.isStarted() || c->recorder.isAnalysisThreadRunning(); };
    l.inputLevel = [c] { return c->recorder.inputPeak(); };
    l.armDetector = [c] { c->recorder.armLatencyProbe(); };
    l.detectorThreshold = [c] { return c->recorder.latencyProbeThreshold(); };
    l.detectionTime = [c] { return c->recorder.latencyProbeStamp(); };
    // Falls back to 44100 when the window supplies no sample rate.
    l.sampleRate = [c] { return c->hostSampleRate ? c->hostSampleRate() : 44100.0; };
    l.startTone = [c] (int samples) {
        if (c->startTestTone)
            c->startTestTone (samples);
    };
    l.sendMidi = [c] (const juce::MidiMessage& m) {
        if (c->postEditorMidi)
            c->postEditorMidi (m);
    };
    l.callAfter = [this] (int ms, std::function<void()> f) { callAfter (ms, std::move (f)); };
    l.sensitivity = [c] { return c->engine.liveSettings().sensitivity.load(); };
    l.setSensitivity = [c] (float v) { c->engine.liveSettings().sensitivity.store (v); };
    l.now = [] { return platform::Clock::ticks(); };
    l.ticksPerSecond = [] { return platform::Clock::ticksPerSecond(); };
    l.label = [this] (const juce::String& t) { latencyLabel.setText (t, juce::dontSendNotification); };
    l.banner = [c] (const juce::String& t, const juce::String& d) { c->warn (t, d); };
    // Owned by the panel, so unlike the setup a test in progress ends with it.
    latencyTest = std::make_unique<voice::LatencyTest> (std::move (l));

    setupView = std::make_unique<GuidedSetupView> (*guided, ctx.themes);
    setupView->scale = b.scale;
    setupView->inputLevel = [c] { return c->recorder.inputPeak(); };
    // The file note is checked first and hides the bus note when both would apply.
    setupView->sourceNote = [this]() -> std::pair<juce::String, juce::Colour> {
        if (ctx.recorder.isFileSource())
            return { "Measuring the loaded FILE, not your mic - the room step needs your room. Switch to MIC above.", juce::Colour (0xffeab308) };
        // Three ticks in a row without a new write count as silence. A standalone window never
        // shows this note.
        if (! ctx.standalone && quietBusTicks >= 3)
        {
            // The clamp keeps the letter within A to H: index 2 reads as bus C.
            const int bus = juce::jlimit (0, 7, ctx.busIndex());
            return { "No audio yet - put Glimmerkey Audio Send on your mic track and set it to bus " + juce::String::charToString ((juce::juce_wchar) ('A' + bus)) + ".",
                     juce::Colour (0xffef4444) };
        }
        return {};
    };
    setupView->onLayoutChange = [this] {
        updateTakePads();
        panel.resized();
        panel.repaint();
    };
    setupView->onStageChange = [this] {
        if (onRefit)
            onRefit();
    };
    // The starting point for tick(), which lays the tab out again only when the answer differs
    // from this.
    sourceNoteLaidOut = setupView->hasSourceNote();
    panel.addAndMakeVisible (*setupView);
    setupView->toBack(); // it spans the tab; the tab's buttons stand over it

    b.button (record, juce::String::fromUTF8 ("\xe2\x97\x8f"), {});
    // A symbol, drawn large in red.
    record.getProperties().set ("vsGlyph", true);
    record.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffef4444));
    record.onClick = [this] {
        const int s = guided->openStage;
        // On the vowel stage (2) the step passed is always 0; the other stages use their own
        // current step. updateTakePads() picks the step the same way, so REDO and the take button
        // refer to the same take. The check on s also keeps -1 from being used as an index.
        if (s >= 0)
            guided->toggleSetupCapture (s == 2 ? 0 : guided->currentStep[(size_t) s]);
    };
    b.button (redo, "REDO", "Throw this take away and record it again.");
    redo.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffef4444).withAlpha (0.16f));
    redo.setColour (juce::TextButton::textColourOffId, juce::Colour (0xfff87171));
    redo.onClick = [this] { guided->redoStep(); };
    b.button (clearHolds, "RESET ALL",
              "Wipe all ten vowel takes and their measurements - a completely fresh vowel pass. Nothing else is touched.");
    clearHolds.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff7f1d1d));
    clearHolds.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    clearHolds.onClick = [this] { guided->clearHolds(); };
    b.button (save, "SAVE", "Keeps this calibration as a voice profile");
    save.onClick = [this] {
        if (onSave)
            onSave();
    };
    b.button (measure, "Measure round-trip (beep)",
              "Two beeps: a raw tone (pure system loop) then the synth path. Speakers up a little, or hold an earcup to the mic.");
    measure.onClick = [this] { latencyTest->start(); };
    configureCaption (panel, latencyLabel, {});
    // Only a new setup reads the profile and may start itself; a kept one stays where the user
    // left it. This comes after the view and the buttons exist, because the relayout callback uses
    // them.
    if (fresh)
    {
        guided->updateFromProfile();
        // A voice not yet measured in full is walked through the setup from the first look.
        guided->startIfIncomplete();
    }
    updateTakePads();
}

GuidedSetupPanel::~GuidedSetupPanel()
{
    *alive = false;
    // A panel made to replace this one has the setup already.
    if (ctx.keptGuidedSetupPanel != this)
        return;
    // Cleared so that the context does not keep a pointer to a destroyed panel.
    ctx.keptGuidedSetupPanel = nullptr;
    // A take that was running stops with its panel (keeping nothing of it), and the setup keeps
    // no call into the panel that goes.
    auto* c = &ctx;
    // Only the two voice input calls are passed on, and both lead to the context alone, so
    // abandoning a take can still read and switch the voice input.
    voice::GuidedSetup::Services detached;
    detached.voiceInputOn = [c] { return c->state.voiceInputEnabled; };
    detached.setVoiceInput = [c] (bool on) {
        if (c->setVoiceInputEnabled)
            c->setVoiceInputEnabled (on);
    };
    // The order matters: the panel's callbacks go first, then the take is abandoned with the
    // reduced set, and the last rebind removes that set too. The setup then holds no callbacks
    // until the next panel binds its own.
    guided->rebind (std::move (detached));
    guided->abandonCapture();
    guided->rebind ({});
}

voice::VoiceProfile& GuidedSetupPanel::profile()
{
    // The window's own profile wins, then the profile service's, and last a profile held by this
    // panel, so the reference is always valid. A null from the window falls through to the next
    // choice. Fetch it again for each use, since the source can change between calls.
    if (ctx.voiceProfile)
        if (auto* p = ctx.voiceProfile())
            return *p;
    if (ctx.profiles != nullptr)
        return ctx.profiles->profile;
    return ownProfile;
}

std::vector<juce::Component*> GuidedSetupPanel::controls()
{
    // The panel keeps ownership of these; the pointers are good only while it lives.
    return { setupView.get(), &record, &redo, &clearHolds, &save, &measure, &latencyLabel };
}

void GuidedSetupPanel::toggleRunning()
{
    if (onRefit)
        onRefit();
    guided->toggleRunning();
}

void GuidedSetupPanel::reset()
{
    guided->resetCalibration();
}

void GuidedSetupPanel::tick()
{
    if (ctx.voiceBusWriteCount)
    {
        const auto writes = ctx.voiceBusWriteCount();
        // Counts of 0, 0, 0 from the start give 1, 2, 3, so the note appears on the third tick;
        // any changed count sets it back to 0. Without a write counter the value stays 0 and the
        // bus note never shows. This runs before the note is checked, so a change shows in the
        // same tick.
        quietBusTicks = writes == lastBusWrites ? quietBusTicks + 1 : 0;
        lastBusWrites = writes;
    }
    // The note has a line of its own: the tab is laid out again when it comes or goes.
    if (const bool note = setupView->hasSourceNote(); note != sourceNoteLaidOut)
    {
        sourceNoteLaidOut = note;
        panel.resized();
        panel.repaint();
    }
    guided->tick();
    if (latencyTest->state() != voice::LatencyTest::idle)
        latencyTest->tick();
    // Follows the setup's tick, so a take that has just ended updates its buttons at once.
    updateTakePads();
    if (setupView->isVisible())
        setupView->repaintIfChanged();
}

void GuidedSetupPanel::updateTakePads()
{
    const int s = guided->openStage;
    const bool shown = s >= 0 && setupView->isVisible();
    const bool capturingThis = s >= 0 && guided->captureStage == s;
    const bool anyCapture = guided->isCapturing();
    record.setButtonText (capturingThis ? juce::String::fromUTF8 ("\xe2\x96\xa0") : juce::String::fromUTF8 ("\xe2\x97\x8f"));
    // While a take runs, only the stage being recorded keeps its button, which then serves to stop
    // it.
    record.setEnabled (! anyCapture || capturingThis);
    record.setColour (juce::TextButton::buttonColourId, juce::Colour (capturingThis ? 0xffef4444 : 0xff0f0f14));
    const int step = s >= 0 ? (s == 2 ? 0 : guided->currentStep[(size_t) s]) : 0;
    // REDO is offered only for a finished take and not during a recording. The test of s comes
    // first, so slot() is never asked for stage -1.
    const bool hasTake = s >= 0 && ! anyCapture && guided->slot (s, step).done;
    redo.setColour (juce::TextButton::textColourOffId, juce::Colour (hasTake ? 0xfff87171 : 0xff6b3a3a));
    redo.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffef4444).withAlpha (hasTake ? 0.16f : 0.05f));
    record.setVisible (shown);
    redo.setVisible (shown && hasTake);
    clearHolds.setVisible (shown && s == 2);
}

juce::String GuidedSetupPanel::vowelSpanLine()
{
    if (guided->openStage != voice::GuidedSetup::vowels)
        return {};
    const auto& p = profile();
    // The span shown until all vowels are calibrated.
    float lo1 = 250.0f, hi1 = 900.0f, lo2 = 700.0f, hi2 = 2500.0f;
    if (voice::vowelCalibrationComplete (p))
    {
        // The limits start beyond any real formant, so the first vowel replaces all four.
        lo1 = lo2 = 1e9f;
        hi1 = hi2 = 0.0f;
        for (const auto& v : p.vowels)
        {
            lo1 = std::min (lo1, v.f1);
            hi1 = std::max (hi1, v.f1);
            lo2 = std::min (lo2, v.f2);
            hi2 = std::max (hi2, v.f2);
        }
        // Widens the span by the same ratio at both ends: a lowest F1 of 280 Hz becomes 250, and a
        // highest of 800 Hz becomes 896.
        lo1 /= 1.12f;
        hi1 *= 1.12f;
        lo2 /= 1.12f;
        hi2 *= 1.12f;
    }
    const auto whole = [] (float v) { return juce::String ((int) std::lround (v)); };
    auto line = "F1: " + whole (lo1) + " - " + whole (hi1) + " Hz    F2: " + whole (lo2) + " - " + whole (hi2) + " Hz";
    // A negative score means there is none to show, and the line ends after the F2 span.
    if (guided->vowelScore >= 0)
        line << "    score " << guided->vowelScore << "/100 - " << guided->vowelVerdict;
    return line;
}
} // namespace glimmerkey::views
