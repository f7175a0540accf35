/*
 * Runs the three measuring stages as one state machine. User clicks and the timer's tick() both
 * end up in toggleSetupCapture(), which starts a take and, called again for the same step, ends
 * it. While a take runs, tick() collects samples into the step's slot, the pitch histogram or the
 * vowel accumulator. Ending a volume or pitch take evaluates it, stores the step's result and then
 * lets completeSetupStage() apply and save a finished stage. Vowel holds follow their own path,
 * where each finished hold is committed to the profile at once and the next open one is armed. The
 * slots, measured notes and hold flags are shared by all of this, and updateFromProfile() refills
 * them from a stored profile.
 */
#include "voice/setup/GuidedSetup.h"

#include "platform/CheckedFileOutput.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
float toDb (float v)
{
    // The inner floor keeps log10 away from zero and the outer one limits the result, so silence
    // reads -90 dB. A level of 0.1 gives -20 dB.
    return std::max (20.0f * std::log10 (std::max (v, 0.000001f)), -90.0f);
}

float linearOf (float dB)
{
    // Anything at or below -100 dB becomes a true zero instead of a tiny threshold. -20 dB gives
    // 0.1.
    return dB <= -100.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
}

/** Halves to even, as the banners and summaries round. */
int roundEven (double v)
{
    // Relies on the default floating-point rounding mode, where a tie goes to the even neighbour:
    // -37.5 and -38.5 both give -38.
    return (int) std::nearbyint (v);
}

bool profileHasLevels (const VoiceProfile& p) { return p.quietPeakDb < -1.0f; }
// The stored notes must lie more than one semitone apart, so a profile with equal notes counts as
// unmeasured.
bool profileHasRange (const VoiceProfile& p) { return p.pitchHiNote > p.pitchLoNote + 1.0f; }
bool profileHasVowels (const VoiceProfile& p)
{
    // One vowel without repetitions or without either formant makes the whole set count as
    // missing.
    return std::all_of (p.vowels.begin(), p.vowels.end(), [] (const VoiceProfile::Vowel& v) { return v.reps > 0 && v.f1 > 0.0f && v.f2 > 0.0f; });
}
} // namespace

// Appends until the ring holds 110 levels, then drops the oldest for each new one. At 30 ticks a
// second a result therefore rests on roughly the last 3.7 seconds of a take, however long it ran.
void GuidedSetup::Slot::push (float level)
{
    if (count < ringSize)
    {
        ring[(size_t) count++] = level;
        return;
    }
    // Shifts everything one place towards the front, so the samples stay in time order and index 0
    // is the oldest.
    std::rotate (ring.begin(), ring.begin() + 1, ring.end());
    ring.back() = level;
}

GuidedSetup::GuidedSetup (Services s) : services (std::move (s)) {}

//==============================================================================
juce::String GuidedSetup::stageLabel (int stage)
{
    static const char* const labels[] = { "VOLUME", "PITCH", "VOWELS" };
    return labels[std::clamp (stage, 0, 2)];
}

juce::String GuidedSetup::stageDescription (int stage)
{
    static const char* const texts[] = {
        "Your room, your quietest real note and your loudest. Sets both gates and the Loudness Range.",
        "Two short recordings: your lowest note, then your highest. Sets the range the tracker trusts.",
        "One pass through all five vowels, low then high. Sets your own F1/F2 span so the vowel map is yours rather than a population average."
    };
    return texts[std::clamp (stage, 0, 2)];
}

int GuidedSetup::stageSteps (int stage)
{
    static const int steps[] = { 3, 2, 1 };
    return steps[std::clamp (stage, 0, 2)];
}

juce::String GuidedSetup::setupStepLabel (int stage, int step)
{
    static const char* const volumeLabels[] = { "Record your room", "Your quietest real note", "Your loudest note" };
    static const char* const pitchLabels[] = { "Your LOWEST note", "Your HIGHEST note" };
    switch (std::clamp (stage, 0, 2))
    {
        case 0: return volumeLabels[std::clamp (step, 0, 2)];
        case 1: return pitchLabels[std::clamp (step, 0, 1)];
        default: return "Ten short holds - click a circle to start";
    }
}

juce::String GuidedSetup::setupStepInstruction (int stage, int step)
{
    static const char* const volume[] = {
        "Silence, a few seconds.",
        "The quietest sound you still want turned into notes - sing, hum or play it. Anything softer gets ignored.",
        "As loud as you'd actually record - no louder. This becomes the top of Loudness Range."
    };
    static const char* const pitches[] = {
        "Five seconds. Sing as low as you can and keep pushing lower - the bar shows how low you are getting and marks your best. Only the note you HOLD counts.",
        "Five seconds. Sing as high as you can cleanly. Same again: push, and the bar marks your best."
    };
    switch (std::clamp (stage, 0, 2))
    {
        case 0: return volume[std::clamp (step, 0, 2)];
        case 1: return pitches[std::clamp (step, 0, 1)];
        default: return "Hold each vowel ~2 s - it fills and the next arms itself. Breathe between takes. REDO redoes this one; click a circle to jump.";
    }
}

juce::String GuidedSetup::noteName (int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    if (note < 0 || note > 127)
        return {};
    return juce::String (names[note % 12]) + juce::String (note / 12);
}

int GuidedSetup::noteHz (double note)
{
    // Equal temperament with note 69 at 440 Hz: twelve notes lower, 57, gives 220.
    return (int) std::lround (440.0 * std::pow (2.0, (note - 69.0) / 12.0));
}

//==============================================================================
void GuidedSetup::say (const juce::String& title, const juce::String& detail) const
{
    if (services.banner)
        services.banner (title, detail);
}

void GuidedSetup::relayout() const
{
    if (services.relayout)
        services.relayout();
}

// Switches live input on for a capture if it was off, and remembers having done so. Input the user
// had already switched on leaves the flag alone, so stopMonitor() will not take it away.
void GuidedSetup::startMonitor()
{
    if (services.voiceInputOn && ! services.voiceInputOn() && services.setVoiceInput)
    {
        services.setVoiceInput (true);
        setupStartedMonitor = true;
    }
}

void GuidedSetup::stopMonitor()
{
    if (setupStartedMonitor && services.setVoiceInput)
        services.setVoiceInput (false);
    // Cleared on every path, so a second stopMonitor() does nothing and can't switch off input the
    // user has turned on since.
    setupStartedMonitor = false;
}

int GuidedSetup::holdsNotDone() const
{
    return (int) std::count (holdShownDone.begin(), holdShownDone.end(), false);
}

void GuidedSetup::toggleRunning()
{
    running = ! running;
    if (running)
    {
        // Stage 0 is the fallback when every stage is complete; otherwise the loop opens the first
        // unfinished one.
        openStage = 0;
        for (int s = 0; s < stageCount; ++s)
            if (setupStepProgress (s) < 1.0f)
            {
                openStage = s;
                break;
            }
    }
    relayout();
}

// Sets the running flag alone: it neither opens a stage nor lays out the panel.
void GuidedSetup::startIfIncomplete()
{
    int complete = 0;
    for (int s = 0; s < stageCount; ++s)
        if (setupStepProgress (s) >= 1.0f)
            ++complete;
    running = complete < stageCount;
}

void GuidedSetup::clickStage (int stage)
{
    if (stage == openStage)
    {
        // The stage can't be folded away while a take is running.
        if (! isCapturing())
            openStage = -1;
    }
    else
    {
        openStage = std::clamp (stage, 0, 2);
    }
    relayout();
}

void GuidedSetup::clickStep (int step)
{
    // openStage is tested first because it indexes currentStep and is -1 when all stages are
    // closed. Changing step during a take is refused as well.
    if (openStage < 0 || isCapturing() || step == currentStep[(size_t) openStage] || step < 0 || step >= stageSteps (openStage))
        return;
    currentStep[(size_t) openStage] = step;
    relayout();
}

void GuidedSetup::clickHold (int hold)
{
    if (openStage != vowels)
        return;
    selectedHold = std::clamp (hold, 0, vowelHoldCount - 1);
    chosenHold = selectedHold;
    // Frames gathered for the previously selected hold must not count towards this one.
    accumulator.reset();
    // The vowel step's result line is the chosen hold's evaluation (empty for a hold not taken).
    holdTextLine = holds[(size_t) selectedHold].captured ? vowelHoldText (holds, selectedHold) : juce::String();
    slot (vowels, 0).resultText = holdTextLine;
    // Starting the capture resets the slot's sample count but not its resultText, so the line set
    // above stays visible. A capture that is already armed simply carries on with the new hold.
    if (! holdCaptureArmed)
        toggleSetupCapture (0);
}

void GuidedSetup::redoStep()
{
    if (openStage < 0)
        return;
    if (openStage == vowels)
    {
        // The hold being sung once it has really started, else the one the user pressed, else the
        // one the running capture waits on; with none of these there is nothing to redo.
        int hold = -1;
        // More than three collected frames count as a hold that has really started; fewer could be
        // a stray sound, and the user's own choice then wins.
        if (holdCaptureArmed && accumulator.frames > 3)
            hold = selectedHold;
        else if (chosenHold >= 0)
            hold = chosenHold;
        else if (holdCaptureArmed)
            hold = selectedHold;
        if (hold < 0)
            return;
        hold = std::clamp (hold, 0, vowelHoldCount - 1);
        // The hold is emptied and unmarked before the evaluation, so the commit and the score no
        // longer see the old take. Unmarking it also makes the hold count as outstanding when the
        // capture is armed below.
        holds[(size_t) hold] = VowelHold {};
        holdShownDone[(size_t) hold] = false;
        evaluateVowelCalibration();
        selectedHold = hold;
        accumulator.reset();
        // A redo listens at once, without the quiet pause that separates two consecutive holds.
        settle = 0;
        if (! holdCaptureArmed)
            toggleSetupCapture (0);
        relayout();
        return;
    }
    const int step = currentStep[(size_t) openStage];
    if (isCapturing())
        return;
    auto& s = slot (openStage, step);
    s.clear();
    // Without this the step would still count as taken until a new take ends.
    s.done = false;
    toggleSetupCapture (step);
}

// Empties all ten holds and commits that empty set, so the profile and the score follow the
// cleared circles.
void GuidedSetup::clearHolds()
{
    holds = VowelHoldSet {};
    holdShownDone.fill (false);
    evaluateVowelCalibration();
    // A fresh vowel pass starts at the first hold with nothing chosen and nothing on the result line.
    chosenHold = -1;
    selectedHold = 0;
    accumulator.reset();
    settle = 0;
    holdTextLine.clear();
    slot (vowels, 0).resultText.clear();
    // The capture is armed here, so this call takes the stopping branch, which also gives back the
    // live input.
    if (holdCaptureArmed)
        toggleSetupCapture (0);
    relayout();
}

void GuidedSetup::abandonCapture()
{
    // With nothing to undo it returns early and spares the panel a new layout.
    if (! isCapturing() && ! holdCaptureArmed && ! setupStartedMonitor)
        return;
    // The capture is dropped without going through toggleSetupCapture(), whose stopping branch
    // would evaluate and apply the unfinished take.
    captureStage = captureStep = -1;
    holdCaptureArmed = false;
    countdown = 0;
    stopMonitor();
    relayout();
}

// Starts a take of the given step in the open stage, or ends it when that same step is already
// being captured. The pitch countdown in tick() ends its take through this call too, so a timed
// end and a click have the same effect.
void GuidedSetup::toggleSetupCapture (int step)
{
    const int s = openStage;
    if (s < 0)
        return;
    const bool stopping = captureStage == s && captureStep == step;
    if (s == vowels)
    {
        holdCaptureArmed = ! stopping;
        if (! stopping)
        {
            // Both values describe the state before the new capture: completeSetupStage() uses the
            // first to tell a redo from a first completion, and finishVowelHold() uses the second
            // to tell a single retake from a full pass.
            stageWasComplete = setupStepProgress (vowels) >= 1.0f;
            holdsOutstandingAtArm = holdsNotDone();
            accumulator.reset();
            settle = 0;
            captureStage = vowels;
            captureStep = step;
            slot (vowels, step).clear();
            startMonitor();
        }
        else
        {
            captureStage = captureStep = -1;
            stopMonitor();
        }
        relayout();
        return;
    }
    if (! stopping)
    {
        if (isCapturing())
            return; // one capture at a time
        // Read before the done flag is cleared below, since clearing it can lower the progress.
        stageWasComplete = setupStepProgress (s) >= 1.0f;
        captureStage = s;
        captureStep = step;
        auto& sl = slot (s, step);
        sl.clear();
        sl.done = false;
        currentStep[(size_t) s] = step;
        if (s == pitch)
        {
            refusal.clear();
            pitchFrames = 0;
            pitchTicks = 0;
            // The take's clock starts here, so its first tick stands for the time since the start.
            // Without a clock the value stays negative.
            lastPitchTickMs = services.millisecondClock ? services.millisecondClock() : -1.0;
            // Resets this step's half alone. The other note and its histogram survive, which lets
            // either note be redone by itself.
            histogram[(size_t) std::clamp (step, 0, 1)].fill (0);
            pickedNote[(size_t) std::clamp (step, 0, 1)] = -1;
            // 150 ticks, about five seconds at 30 Hz.
            countdown = pitchTakeTicks;
            liveMarker = 0.0f;
            // The results are thrown away on purpose: reading resets the engine's extremes, so
            // pitches heard before the take don't enter its first tick.
            if (services.takeLowestPitch)
                services.takeLowestPitch();
            if (services.takeHighestPitch)
                services.takeHighestPitch();
        }
        startMonitor();
        relayout();
        return;
    }

    // From here the take is over. The remaining steps depend on their order: evaluation sets
    // refusal and pickedNote, updateStepResult() turns them and the samples into text and level,
    // and completeSetupStage() applies those levels.
    captureStage = captureStep = -1;
    auto& sl = slot (s, step);
    // A take stopped before its first tick has no samples and does not count as done.
    if (sl.count > 0)
        sl.done = true;
    if (s == pitch)
    {
        evaluatePitchTake (std::clamp (step, 0, 1));
        if (refusal.isNotEmpty())
            say ("Take not usable - " + refusal,
                 "Nothing was changed. Hold your lowest note for about a second, glide up, then hold your highest - the order does not matter, only that both are held.");
    }
    updateStepResult (s, step);
    // Moves on to the next step but stays on the last one, so stageSteps() remains an upper bound
    // for currentStep.
    currentStep[(size_t) s] = std::min (currentStep[(size_t) s] + 1, stageSteps (s) - 1);
    countdown = 0;
    stopMonitor();
    completeSetupStage();
    relayout();
}

void GuidedSetup::tick()
{
    // Runs before the capture check because it may finish the last hold and end the capture, in
    // which case nothing more is pushed below.
    if (holdCaptureArmed)
        accumulateVowelHold (services.inputLevel ? services.inputLevel() : 0.0f);
    if (! isCapturing() || captureStage == vowels)
    {
        if (captureStage == vowels)
            slot (vowels, 0).push (services.inputLevel ? services.inputLevel() : 0.0f);
        return;
    }
    const int s = captureStage, step = captureStep;
    slot (s, step).push (services.inputLevel ? services.inputLevel() : 0.0f);
    if (s != pitch)
        return;
    ++pitchTicks;
    const int frames = pitchFramesSinceLastTick();
    const float lo = services.takeLowestPitch ? services.takeLowestPitch() : 0.0f;
    const float hi = services.takeHighestPitch ? services.takeHighestPitch() : 0.0f;
    // Zero means no pitch was heard since the last tick; such a tick adds nothing to the histogram
    // but still uses up countdown.
    if (lo > 0.0f && hi > 0.0f)
    {
        // Rounded to whole notes and clamped to the histogram's 128 entries, so the loop below
        // can't index outside it.
        const int a = std::clamp ((int) std::nearbyint (lo), 0, 127), b = std::clamp ((int) std::nearbyint (hi), 0, 127);
        auto& h = histogram[(size_t) std::clamp (step, 0, 1)];
        // Every note between the two extremes gets the tick's frames. A tick that saw 48.2 to 50.4
        // adds to 48, 49 and 50, so a glide spreads thinly while a held note piles up.
        for (int n = std::min (a, b); n <= std::max (a, b); ++n)
            h[(size_t) n] += frames;
        // The marker follows the extreme this step is after: the lower pitch for the low note, the
        // higher for the high one.
        liveMarker = step == 0 ? std::min (lo, hi) : std::max (lo, hi);
    }
    // The take lasts its ticks, not its seconds: on a machine too busy to tick at 30 Hz the input
    // is late too, and a take cut at five seconds of the clock would end before the voice is heard.
    if (countdown > 0 && --countdown == 0)
        toggleSetupCapture (step);
}

int GuidedSetup::pitchFramesSinceLastTick()
{
    if (! services.millisecondClock)
        return 1;
    const double now = services.millisecondClock();
    const double elapsed = lastPitchTickMs < 0.0 ? 0.0 : now - lastPitchTickMs;
    lastPitchTickMs = now;
    // The pitch range read at a tick is what was heard since the last one. A stall longer than
    // this counts as this long: one late look must not make a note held.
    constexpr int mostFramesPerTick = 8;
    // At 30 frames a second, 33 ms counts as 1 frame, 100 ms as 3 and a full second is cut to 8.
    // The lower limit of 1 also covers two ticks in the same millisecond.
    return std::clamp ((int) std::lround (elapsed * 30.0 / 1000.0), 1, mostFramesPerTick);
}

// Turns the step's histogram into one note or a refusal. It finds the longest-held note, checks
// that it was held long enough, then walks outwards to the furthest note that was still held for a
// fair share of that time. Once both notes are known it sets the measured range.
void GuidedSetup::evaluatePitchTake (int step)
{
    const auto& h = histogram[(size_t) step];
    int frames = 0, most = 0, peakNote = 0;
    for (int n = 0; n < 128; ++n)
    {
        frames += h[(size_t) n];
        // The strict comparison makes the lowest note win a tie.
        if (h[(size_t) n] > most)
        {
            most = h[(size_t) n];
            peakNote = n;
        }
    }
    pitchFrames = frames;
    pickedNote[(size_t) step] = -1;
    refusal.clear();
    // frames sums all histogram entries, so a tick that spans several notes counts once for each
    // of them.
    if (frames < 8)
        refusal = "no pitch heard - sing during the countdown";
    else
    {
        // The neighbouring semitones are added so that vibrato or a note sung between two keys
        // isn't taken for an unsteady one. The edge tests keep the index within 0 to 127.
        const int weight = h[(size_t) peakNote] + (peakNote >= 1 ? h[(size_t) (peakNote - 1)] : 0) + (peakNote < 127 ? h[(size_t) (peakNote + 1)] : 0);
        if (weight < 15)
            refusal = step == 0 ? "hold the low note steadier" : "hold the high note steadier";
        else
        {
            // A note must reach a sixth of the peak's count, and at least 3 frames, to be chosen.
            // With a peak of 60 frames on note 45, need is 10: 44 with 12 frames is picked, 43
            // with 4 is not.
            const int need = std::max (3, most / 6);
            int pick = peakNote, empty = 0;
            const int direction = step == 0 ? -1 : 1;
            for (int n = peakNote + direction; n >= 0 && n <= 127; n += direction)
            {
                const int c = h[(size_t) n];
                if (c >= need)
                    pick = n;
                // Four empty notes in a row end the walk, so a stray octave error far from the
                // sung notes can't be picked. A weakly sung note doesn't qualify but does restart
                // the gap count.
                if (c > 0)
                    empty = 0;
                else if (++empty >= 4)
                    break;
            }
            pickedNote[(size_t) step] = pick;
            if (pickedNote[0] >= 0 && pickedNote[1] >= 0)
            {
                // Sorting the pair makes the order of the two recordings irrelevant.
                const int low = std::min (pickedNote[0], pickedNote[1]), high = std::max (pickedNote[0], pickedNote[1]);
                // The notes must be at least three semitones apart: 45 and 48 pass, 45 and 47 are
                // refused.
                if (high - low > 2)
                {
                    measuredLow = (float) low;
                    measuredHigh = (float) high;
                }
                else
                {
                    refusal = "both notes were the same - redo the high one";
                    // A zero range fails the low-below-high test in applySetupStage(), so no
                    // trusted range is set from this take. The picked notes remain, and a redo of
                    // either one can complete the pair.
                    measuredLow = measuredHigh = 0.0f;
                }
            }
        }
    }
    writePitchCalibrationLog();
}

void GuidedSetup::updateStepResult (int stage, int step)
{
    auto& s = slot (stage, step);
    s.levelDb = stepLevelDb (stage, step);
    s.resultText = stepResultText (stage, step);
}

float GuidedSetup::stepLevelDb (int stage, int step) const
{
    const auto& s = slot (stage, step);
    // -100 lies below the -90 floor of toDb(), so an empty slot differs from a silent recording.
    if (s.count == 0)
        return -100.0f;
    double sum = 0.0;
    float peak = 0.0f;
    for (int i = 0; i < s.count; ++i)
    {
        sum += s.ring[(size_t) i];
        peak = std::max (peak, s.ring[(size_t) i]);
    }
    // The room is the average of its linear levels, so one click doesn't raise it much; the note
    // takes use their loudest sample.
    return stage == 0 && step == 0 ? toDb ((float) (sum / s.count)) : toDb (peak);
}

juce::String GuidedSetup::stepResultText (int stage, int step) const
{
    if (stage == pitch)
    {
        const int st = std::clamp (step, 0, 1);
        // A refused take says why, even when it kept its note (two notes too close together).
        if (refusal.isNotEmpty())
            return refusal;
        if (pickedNote[(size_t) st] < 0)
            return "not captured";
        return noteName (pickedNote[(size_t) st]) + "   " + juce::String (noteHz (pickedNote[(size_t) st])) + " Hz";
    }
    const auto& s = slot (stage, step);
    if (s.count == 0)
        return "no signal";
    const float dB = stepLevelDb (stage, step);
    if (stage == 0 && step == 0)
        return "room " + juce::String (dB, 1) + " dB";
    return (stage == 0 && step == 1 ? "quiet " : stage == 0 ? "loud " : "") + juce::String (dB, 1) + " dB";
}

float GuidedSetup::setupStepProgress (int stage) const
{
    const auto& p = profile();
    switch (stage)
    {
        case volume:
        {
            int done = 0;
            for (int i = 0; i < 3; ++i)
                done += slot (volume, i).done ? 1 : 0;
            // Each finished take adds a third, while a profile that already has levels counts as
            // complete. Redoing one take there keeps the stage at 1.
            return std::max (p.haveLevels ? 1.0f : 0.0f, done / 3.0f);
        }
        case pitch:
        {
            // Two picked notes reach 0.8 at most. The stage is complete once the pair has passed
            // the distance check and set the measured range, or when the profile already has one.
            const float picked = 0.4f * (float) ((pickedNote[0] >= 0 ? 1 : 0) + (pickedNote[1] >= 0 ? 1 : 0));
            return std::max (profileHasRange (p) ? 1.0f : 0.0f, measuredHigh > measuredLow ? 1.0f : picked);
        }
        case vowels:
        {
            // Counts holds that have run to their end, including those whose reading was not good
            // enough to be captured.
            const int shown = (int) std::count (holdShownDone.begin(), holdShownDone.end(), true);
            return std::max (shown / 10.0f, countVowelTemplates (p) / 10.0f);
        }
        default: return 0.0f;
    }
}

// Applies and saves the open stage if it is complete, and moves on when it has just become so.
// Returns true for that first completion alone; after a redo it applies and saves, but leaves the
// stage open.
bool GuidedSetup::completeSetupStage()
{
    const int a = openStage;
    if (a < 0 || setupStepProgress (a) < 1.0f)
        return false;
    applySetupStage (a);
    if (services.saveCurrentProfile)
        services.saveCurrentProfile();
    if (stageWasComplete)
        return false;
    openStage = -1;
    // Searches onwards from the finished stage and wraps round: after PITCH it tries VOWELS, then
    // VOLUME. With nothing left, openStage stays -1.
    for (int k = 1; k <= stageCount; ++k)
        if (setupStepProgress ((a + k) % stageCount) < 1.0f)
        {
            openStage = (a + k) % stageCount;
            break;
        }
    captureStage = captureStep = -1;
    holdCaptureArmed = false;
    if (openStage < 0 && running)
    {
        running = false;
        say ("Setup complete", "Everything is applied. SAVE at the bottom keeps it as a profile.");
    }
    return true;
}

void GuidedSetup::applySetupStage (int stage)
{
    auto& p = profile();
    if (stage == volume)
    {
        float room = slot (0, 0).levelDb, quiet = slot (0, 1).levelDb, loud = slot (0, 2).levelDb;
        const bool gainOn = services.gainEnabled && services.gainEnabled();
        if (gainOn && services.gainDb)
        {
            const float g = services.gainDb();
            // Chooses the gain that puts the loudest note at -6 dB, within the limits. With a gain
            // of 0 and a loud peak of -20 the target is 14.
            const float target = std::clamp (g - 6.0f - loud, -12.0f, 48.0f);
            if (std::abs (target - g) > 0.5f)
            {
                if (services.setGainDb)
                    services.setGainDb (target);
                // The three levels are moved by the real change in gain, as if they had been
                // recorded with it, so no new takes are needed. The slots are updated too, because
                // a later redo of one step calculates with the other two from there.
                const float d = target - g;
                room += d;
                quiet += d;
                loud += d;
                slot (0, 0).levelDb = room;
                slot (0, 1).levelDb = quiet;
                slot (0, 2).levelDb = loud;
                slot (0, 2).resultText = stepResultText (0, 2);
            }
        }
        // The gate opens 8 dB below the quietest note. If that comes within 10 dB of the room, it
        // goes halfway between them: quiet -30 and room -60 give -38, while quiet -40 and room -52
        // would give -48 and get -46 instead.
        float on = quiet - 8.0f;
        if (on < room + 10.0f)
            on = (quiet + room) / 2.0f;
        // With one shared gate value, note-off equals note-on; otherwise it is worked out below.
        float off = on;
        if (! (services.gateSame && services.gateSame()))
        {
            const auto& r = slot (0, 0);
            float roomPeak = 0.0f;
            for (int i = 0; i < r.count; ++i)
                roomPeak = std::max (roomPeak, r.ring[(size_t) i]);
            // Keeps note-off above the room noise, by 3 dB over its peak and 4 dB over its
            // average. If the ring is empty, as after loading a profile, the peak term is just
            // -87.
            const float floor = std::max (toDb (roomPeak) + 3.0f, room + 4.0f);
            // Aims for 6 dB below note-on, raised to the room floor where necessary, yet at least
            // 2 dB below note-on so the gate keeps some hysteresis. With note-on at -46 and a
            // floor of -45, the last rule wins and gives -48.
            off = std::min (std::max (on - 6.0f, floor), on - 2.0f);
        }
        // The gates are passed as linear levels, the loudness range below in dB.
        if (services.setGates)
            services.setGates (linearOf (on), linearOf (off));
        const float bottom = services.anchorQuiet && services.anchorQuiet() ? on : quiet - 3.0f;
        if (services.setLoudnessRange)
            services.setLoudnessRange (bottom, 0.0f);
        p.noiseFloorDb = room;
        p.quietPeakDb = quiet;
        p.loudPeakDb = loud;
        p.haveLevels = true;
        p.gateOnDb = on;
        p.gateOffDb = off;
        p.loudFloorDb = bottom;
        // Read again here, after the possible change above. 999 is stored when no enabled gain
        // control supplies a value.
        p.inputGainDb = gainOn && services.gainDb ? services.gainDb() : 999.0f;
        p.haveChain = true;
        if (services.showGateControls)
            services.showGateControls (on, off, bottom, 0.0f);
        say ("Gates set from your voice", "Note starts at " + juce::String (roundEven (on)) + " dB, stops at " + juce::String (roundEven (off))
                                              + " dB. Expression spans " + juce::String (roundEven (bottom)) + " to 0 dB.");
    }
    else if (stage == pitch && measuredLow < measuredHigh)
    {
        // Widens the sung range by 3 semitones below and 5 above: notes 45 to 69 are stored as 42
        // to 74. updateFromProfile() subtracts the same two margins, so both places must change
        // together.
        p.pitchLoNote = measuredLow - 3.0f;
        p.pitchHiNote = measuredHigh + 5.0f;
        if (services.setTrustedRange)
            services.setTrustedRange (p.pitchLoNote, p.pitchHiNote);
        say ("Range set from your voice", "Notes outside " + noteName ((int) p.pitchLoNote) + " to " + noteName ((int) p.pitchHiNote)
                                              + " are now treated as octave errors rather than notes.");
    }
}

// Rebuilds levels, notes and hold marks from the profile, then opens the first incomplete stage.
// If there is none, the setup stops running without a banner.
void GuidedSetup::updateFromProfile()
{
    const auto& p = profile();
    const bool levels = profileHasLevels (p);
    for (int i = 0; i < 3; ++i)
        slot (0, i).done = levels;
    if (levels)
    {
        const float values[] = { p.noiseFloorDb, p.quietPeakDb, p.loudPeakDb };
        for (int i = 0; i < 3; ++i)
        {
            // Fills in the levels as well as the texts, because applySetupStage() reads all three
            // even if the user redoes just one.
            slot (0, i).levelDb = values[i];
            slot (0, i).resultText = juce::String (roundEven (values[i])) + " dB";
        }
    }
    if (profileHasRange (p))
    {
        // The stored range carries the margins applying added; take them off again, so that a
        // redo of one note does not widen the range by the margins once more.
        measuredLow = p.pitchLoNote + 3.0f;
        measuredHigh = p.pitchHiNote - 5.0f;
        // A stored range of 8 semitones or less disappears when the margins come off: 50 to 57
        // would become 53 to 52. The stored notes are then used unchanged.
        if (measuredHigh <= measuredLow)
        {
            measuredLow = p.pitchLoNote;
            measuredHigh = p.pitchHiNote;
        }
        // With both notes restored, a redo of one can be checked against the other straight away.
        pickedNote = { (int) measuredLow, (int) measuredHigh };
        slot (1, 0).resultText = noteName (pickedNote[0]);
        slot (1, 1).resultText = noteName (pickedNote[1]);
    }
    else
    {
        measuredLow = measuredHigh = 0.0f;
        pickedNote = { -1, -1 };
    }
    // Marks all ten holds or none; a partly filled vowel set shows as not done here.
    holdShownDone.fill (profileHasVowels (p));
    openStage = -1;
    for (int s = 0; s < stageCount; ++s)
        if (setupStepProgress (s) < 1.0f)
        {
            openStage = s;
            break;
        }
    if (openStage < 0 && running)
        running = false;
}

void GuidedSetup::resetCalibration()
{
    captureStage = captureStep = -1;
    holdCaptureArmed = false;
    countdown = 0;
    // The capture is ended and live input given back before the state is wiped.
    stopMonitor();
    for (int s = 0; s < stageCount; ++s)
    {
        currentStep[(size_t) s] = 0;
        for (int i = 0; i < slotsPerStage; ++i)
            slot (s, i) = Slot {};
    }
    holdShownDone.fill (false);
    holds = VowelHoldSet {};
    chosenHold = -1;
    selectedHold = 0;
    accumulator.reset();
    holdTextLine.clear();
    measuredLow = measuredHigh = 0.0f;
    pitchFrames = 0;
    refusal.clear();
    for (auto& h : histogram)
        h.fill (0);
    pickedNote = { -1, -1 };
    vowelScore = -1;
    vowelVerdict.clear();
    // The default profile is put in place first, then applied to the engine and saved, so both
    // work from the cleared values.
    profile() = VoiceProfile {};
    if (services.applyProfile)
        services.applyProfile();
    if (services.saveCurrentProfile)
        services.saveCurrentProfile();
    running = false;
    openStage = -1;
    say ("Calibration cleared", "Back to a first-run setup. Saved profiles are still in the list.");
    relayout();
}

juce::String GuidedSetup::stageSummaryText (int stage) const
{
    const auto& p = profile();
    if (stage == volume)
    {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            n += slot (0, i).done ? 1 : 0;
        const auto levels = [] (float a, float b, float c) {
            return "room " + juce::String (a, 1) + "   quiet " + juce::String (b, 1) + "   loud " + juce::String (c, 1) + " dB";
        };
        // Without takes in the slots the profile's levels are shown; one or two takes give a count
        // such as "2 of 3 takes".
        if (n == 0)
            return p.haveLevels ? levels (p.noiseFloorDb, p.quietPeakDb, p.loudPeakDb) : juce::String ("Not measured");
        if (n == 3)
            return levels (slot (0, 0).levelDb, slot (0, 1).levelDb, slot (0, 2).levelDb);
        return juce::String (n) + " of 3 takes";
    }
    if (stage == pitch)
    {
        float lo = measuredLow, hi = measuredHigh;
        // Prefers the notes as sung. The fallback shows the stored range, which includes the
        // margins added on applying.
        if (! (lo < hi))
        {
            if (! profileHasRange (p))
                return "Not measured";
            lo = p.pitchLoNote;
            hi = p.pitchHiNote;
        }
        const int l = roundEven (lo), h = roundEven (hi);
        // Notes 45 to 69 read "110-440 Hz   A3-A5   24 st".
        return juce::String (noteHz (l)) + "-" + juce::String (noteHz (h)) + " Hz   " + noteName (l) + "-" + noteName (h) + "   "
               + juce::String (h - l) + " st";
    }
    if (stage == vowels)
    {
        int n = (int) std::count (holdShownDone.begin(), holdShownDone.end(), true);
        if (n == 0)
            n = countVowelTemplates (p);
        return n > 0 ? juce::String (n) + " of 10 holds" : juce::String ("Not measured");
    }
    return {};
}

//==============================================================================
void GuidedSetup::accumulateVowelHold (float level)
{
    if (! holdCaptureArmed)
        return;
    const int h = selectedHold;
    // After a finished hold, nine quiet ticks must pass before listening starts again, so the tail
    // of the last vowel isn't counted as the next. Loud ticks in between pause this count but
    // don't restart it.
    if (settle > 0)
    {
        accumulator.frames = 0;
        if (level <= 0.04f)
            --settle;
        return;
    }
    // A level of 0.04, about -28 dB, separates singing from silence. Dropping below it partway
    // discards what was collected, so a hold has to be sung in one go.
    if (level <= 0.04f)
    {
        if (accumulator.frames > 0)
            accumulator.reset();
        return;
    }
    const auto reading = services.readVowel ? services.readVowel() : VowelReading {};
    // The status line counts the frame being added.
    const bool complete = accumulator.add (reading);
    holdTextLine = "F1 " + formatOrDash (reading.f1) + "   F2 " + formatOrDash (reading.f2) + "   "
                   + juce::String (std::min (accumulator.f2Count, accumulator.f1Count)) + "/6";
    // After 46 frames, about a second and a half, with few usable readings, the line suggests a
    // remedy that depends on whether F2 is found at all.
    if (accumulator.frames >= 46 && accumulator.bothCount <= 5)
        holdTextLine << (reading.f2 > 0.0f ? "   hold steadier" : "   no F2 - try a more open vowel or closer mic");
    if (complete)
        finishVowelHold (std::clamp (h, 0, vowelHoldCount - 1));
}

void GuidedSetup::finishVowelHold (int h)
{
    // Marked as done even if nothing usable was captured, so the pass moves on instead of getting
    // stuck on a difficult vowel.
    holdShownDone[(size_t) h] = true;
    lastFinishedHold = h;
    const auto hold = accumulator.hold();
    // A failed retake leaves the earlier hold and its place in the profile untouched.
    if (hold.captured)
    {
        holds[(size_t) h] = hold;
        holdTextLine = vowelHoldText (holds, h);
        evaluateVowelCalibration();
    }
    int next = -1;
    // Looks for the next open hold after this one and wraps round, so a pass begun in the middle
    // still reaches the earlier circles.
    for (int k = 1; k <= vowelHoldCount; ++k)
        if (! holdShownDone[(size_t) ((h + k) % vowelHoldCount)])
        {
            next = (h + k) % vowelHoldCount;
            break;
        }
    if (next >= 0)
    {
        selectedHold = next;
        settle = 9;
    }
    else
    {
        holdCaptureArmed = false;
        captureStage = captureStep = -1;
        // Fewer than two holds were open when the capture was armed, so this was a retake of a
        // single hold: its result is announced and the setup stays on this stage.
        if (holdsOutstandingAtArm < 2)
        {
            stopMonitor();
            auto detail = vowelHoldText (holds, h);
            if (vowelScore >= 0)
                detail << "   score " << vowelScore << "/100";
            say ("Take replaced", detail);
        }
        else
        {
            stopMonitor();
            // When the stage has just been completed, the next one is already open and needs its
            // layout; the early return avoids doing it twice.
            if (completeSetupStage())
            {
                relayout();
                accumulator.reset();
                return;
            }
        }
    }
    relayout();
    accumulator.reset();
}

void GuidedSetup::evaluateVowelCalibration()
{
    // Commit, apply and score run in this order, so the engine gets the new vowels and the score
    // is worked out on the profile that contains them.
    commitVowelHolds (holds, profile());
    if (services.applyProfile)
        services.applyProfile();
    const auto score = scoreVowelPass (holds, profile());
    vowelScore = score.score;
    vowelVerdict = score.verdict;
}

//==============================================================================
void GuidedSetup::writePitchCalibrationLog()
{
    const auto& file = services.pitchLog;
    // An unset log file or a missing folder quietly skips the log; the take itself is not
    // affected.
    if (file == juce::File() || ! file.getParentDirectory().isDirectory())
        return;
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const auto t = juce::Time::getCurrentTime();
    // Hours 0 and 12 both show as 12, and 13 as 1.
    const int hour12 = t.getHours() % 12 == 0 ? 12 : t.getHours() % 12;
    juce::String block;
    block << "\r\n--- glide " << t.getDayOfMonth() << " " << months[t.getMonth()] << " " << t.getYear() << " " << hour12 << ":"
          << juce::String (t.getMinutes()).paddedLeft ('0', 2) << ":" << juce::String (t.getSeconds()).paddedLeft ('0', 2)
          << (t.getHours() < 12 ? "am" : "pm") << "   ticks=0   frames=" << pitchFrames << "   picked=" << juce::String (measuredLow, 1)
          << ".." << juce::String (measuredHigh, 1) << "\r\n";
    if (refusal.isNotEmpty())
        block << "  REFUSED: " << refusal << "\r\n";
    block << "  seq:\r\n";
    for (int s = 0; s < 2; ++s)
    {
        const auto& h = histogram[(size_t) s];
        // Both notes' histograms are written, including one kept from an earlier take; a note not
        // recorded yet is left out.
        if (std::none_of (h.begin(), h.end(), [] (int c) { return c > 0; }))
            continue;
        block << (s == 0 ? "  [LOW]" : "  [HIGH]") << "\r\n";
        for (int n = 0; n < 128; ++n)
            if (h[(size_t) n] > 0)
                block << "    " << noteName (n) << " (" << noteHz (n) << " Hz)  " << h[(size_t) n] << "\r\n";
    }
    platform::CheckedFileOutput::appendText (file, block);
}
} // namespace glimmerkey::voice
