/*
 * Builds a singer's profile from a stream of analysis frames, as a state machine that moves from
 * the noise step through the vowels to finished. Each frame enters through processFrame, which
 * hands it to the handler for the current step. Voiced frames collect in the hold lists, endHold
 * reduces an accepted hold to one median per list, and completeVowel reduces those to the stored
 * vowel. The working lists and counters belong to the frame side while a step runs; the texts read
 * only the atomics. start has to run before frames have any effect.
 */
#include "voice/profile/VoiceCalibrator.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
constexpr int noiseSampleLimit = 768;
// At 48 kHz a frame lasts about 2.67 ms, so the noise step takes 450 frames, a hold needs 158
// voiced ones, and a gap of about 45 ends it.
constexpr double noiseStepMs = 1200.0, holdVoicedMs = 420.0, holdGapMs = 120.0, vowelTimeoutMs = 14000.0;
} // namespace

// Takes the list by value so that sorting leaves the caller's order alone. An even count gives the
// upper of the two middle values: 1, 2, 3, 4 gives 3.
float VoiceCalibrator::median (std::vector<float> values)
{
    if (values.empty())
        return 0.0f;
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

// Forgets the hold in progress but keeps the holds already accepted for this vowel, so a rejected
// hold costs the singer only that one attempt.
void VoiceCalibrator::clearHold()
{
    for (auto* list : { &holdF1, &holdF2, &holdBrightness, &holdClarity, &holdPitch })
        list->clear();
    holdVoiced = 0;
    holdGap = 0;
    timbreSums.fill (0.0);
    timbreCount = 0;
    progress.store (0.0f);
}

// Also restarts stepFrames, from which the vowel's timeout is measured; without that, one vowel's
// time would count against the next.
void VoiceCalibrator::clearVowelStep()
{
    clearHold();
    for (auto* list : { &vowelF1, &vowelF2, &vowelBrightness, &vowelClarity, &vowelPitch })
        list->clear();
    acceptedHolds = 0;
    holdsDone.store (0);
    stepFrames = 0;
}

void VoiceCalibrator::start()
{
    profile = VoiceProfile {};
    noiseSamples.clear();
    noiseSamples.reserve (noiseSampleLimit);
    for (auto* list : { &holdF1, &holdF2, &holdBrightness, &holdClarity, &holdPitch })
        list->reserve (512);
    // A vowel completes at its fourth accepted hold, which empties these lists, so eight places
    // are not outgrown.
    for (auto* list : { &vowelF1, &vowelF2, &vowelBrightness, &vowelClarity, &vowelPitch })
        list->reserve (8);
    clearVowelStep();
    largestPeak = 0.0f;
    frameCount.store (0);
    voiced.store (false);
    lastLevel.store (0.0f);
    tooNoisy.store (false);
    done.store (false);
    progress.store (0.0f);
    vowelIndex.store (0);
    holdsDone.store (0);
    // The state is stored last because processFrame ignores frames until it sees a running step;
    // by then the profile and lists are ready.
    state.store (noiseFloor);
}

// Leaves the partly measured profile where it is; with done cleared, takeMeasuredProfile refuses
// it, and the next start replaces it.
void VoiceCalibrator::cancel() noexcept
{
    state.store (idle);
    done.store (false);
}

bool VoiceCalibrator::isRunning() const noexcept
{
    const int s = state.load();
    return s == noiseFloor || s == vowelsStep;
}

bool VoiceCalibrator::takeMeasuredProfile (VoiceProfile& out)
{
    if (! done.load())
        return false;
    // Only the flag is cleared: the state stays finished, so the texts go on reporting a captured
    // profile.
    done.store (false);
    out = profile;
    return true;
}

void VoiceCalibrator::processFrame (const TrackerFrame& frame, double sampleRate)
{
    if (! isRunning())
        return;
    // 128 samples expressed in milliseconds; the lower limit on the rate prevents a division by
    // zero.
    const double frameMs = 128000.0 / std::max (sampleRate, 1.0);
    frameCount.fetch_add (1);
    lastLevel.store (frame.rms);
    if (state.load() == noiseFloor)
        noiseFrame (frame, frameMs);
    else
        vowelFrame (frame, frameMs);
}

void VoiceCalibrator::noiseFrame (const TrackerFrame& frame, double frameMs)
{
    voiced.store (true);
    ++stepFrames;
    // The capacity test keeps push_back within the space reserved by start, so it doesn't allocate
    // here. At 96 kHz the step lasts 900 frames; those after the 768th only advance the time.
    if ((int) noiseSamples.size() < noiseSampleLimit && noiseSamples.capacity() > noiseSamples.size())
        noiseSamples.push_back (frame.rms);
    progress.store ((float) std::clamp (stepFrames * frameMs / noiseStepMs, 0.0, 1.0));
    if (stepFrames * frameMs < noiseStepMs || noiseSamples.empty())
        return;

    std::sort (noiseSamples.begin(), noiseSamples.end());
    const int count = (int) noiseSamples.size();
    // The upper quartile tolerates short noises: of 450 sorted levels it takes index 337, so a
    // click lasting a few frames does not raise the floor.
    const float q = noiseSamples[(size_t) std::clamp ((int) (count * 0.75), 0, count - 1)];
    if (q > 0.02f)
    {
        // Too loud to measure a floor: measure again until the room is quiet.
        tooNoisy.store (true);
        noiseSamples.clear();
        stepFrames = 0;
        progress.store (0.0f);
        return;
    }
    tooNoisy.store (false);
    // A level of 0.001 gives -60 dB. The inner limit keeps the logarithm off zero, and digital
    // silence ends at -100 dB. Given the 0.02 test above, a stored floor is at most about -34 dB.
    profile.noiseFloorDb = std::max (-100.0f, 20.0f * std::log10 (std::max (q, 0.000001f)));
    state.store (vowelsStep);
    clearVowelStep();
    vowelIndex.store (0);
    progress.store (0.0f);
}

// Judges the hold that just ended, folds an accepted one into the vowel's lists and timbre shape,
// and clears the hold lists either way.
bool VoiceCalibrator::endHold (double frameMs)
{
    // Voiced time alone is not enough: formants are stored only on frames that have them, so a
    // long hold may still lack F1 or F2 values.
    const bool accepted = holdVoiced * frameMs >= holdVoicedMs && ! holdF1.empty() && holdF2.size() >= 5;
    if (accepted)
    {
        if (timbreCount > 0)
        {
            // acceptedHolds is still the count before this hold, so the first two go to shape 0
            // (low) and the next two to shape 1 (high).
            const int reg = acceptedHolds >= 2 ? 1 : 0;
            auto& shape = profile.vowels[(size_t) vowelIndex.load()].shapes[(size_t) reg];
            std::array<double, 16> values {};
            double length = 0.0;
            for (size_t k = 0; k < 16; ++k)
            {
                // Adds this hold's mean to the stored shape weighted by its reps. The sum needs no
                // division by the number of holds, since scaling to unit length below removes any
                // common factor.
                values[k] = timbreSums[k] / timbreCount + shape.reps * shape.v[k];
                length += values[k] * values[k];
            }
            length = std::sqrt (length);
            for (size_t k = 0; k < 16; ++k)
                shape.v[k] = (float) (length > 0.000001 ? values[k] / length : values[k]);
            const float m = median (holdPitch);
            // A running mean, which needs the old reps, hence the increment afterwards: 200 Hz
            // followed by 210 Hz gives (1 * 200 + 210) / 2 = 205.
            shape.f0 = (shape.reps * shape.f0 + m) / (float) (shape.reps + 1);
            ++shape.reps;
        }
        vowelF1.push_back (median (holdF1));
        vowelF2.push_back (median (holdF2));
        vowelBrightness.push_back (median (holdBrightness));
        vowelClarity.push_back (median (holdClarity));
        vowelPitch.push_back (median (holdPitch));
        ++acceptedHolds;
        holdsDone.store (acceptedHolds);
    }
    clearHold();
    return accepted;
}

void VoiceCalibrator::completeVowel()
{
    auto& v = profile.vowels[(size_t) vowelIndex.load()];
    auto spread = [] (const std::vector<float>& list) {
        if (list.empty())
            return 0.0f;
        const auto [lo, hi] = std::minmax_element (list.begin(), list.end());
        return *hi - *lo;
    };
    // Holds with F1 at 500, 520, 510 and 540 Hz store 520 as the median and 40 as the spread.
    v.f1 = median (vowelF1);
    v.f2 = median (vowelF2);
    v.f1Spread = spread (vowelF1);
    v.f2Spread = spread (vowelF2);
    v.brightness = median (vowelBrightness);
    v.reso = median (vowelClarity);
    v.f0 = median (vowelPitch);
    v.reps = (int) vowelF1.size();
    // Has to follow the reads above, because it empties the lists they use.
    clearVowelStep();

    const int next = vowelIndex.load() + 1;
    if (next < VoiceProfile::vowelCount)
    {
        vowelIndex.store (next);
        return;
    }
    // largestPeak runs over the voiced frames of all the vowels, rejected holds included, and only
    // start resets it.
    profile.loudPeakDb = std::max (-100.0f, 20.0f * std::log10 (std::max (largestPeak, 0.000001f)));
    profile.haveLevels = true;
    state.store (finished);
    // Raised after the last write to profile, because takeMeasuredProfile copies the profile as
    // soon as it sees this flag.
    done.store (true);
}

void VoiceCalibrator::vowelFrame (const TrackerFrame& frame, double frameMs)
{
    ++stepFrames;
    // Both conditions must hold: loud but unpitched noise fails on confidence, and a faint hum
    // fails on level.
    if (frame.rms > 0.008f && frame.confidence > 0.55f)
    {
        voiced.store (true);
        ++holdVoiced;
        holdGap = 0;
        largestPeak = std::max (largestPeak, frame.peak);
        if (frame.f1Hz > 0.0f)
            holdF1.push_back (frame.f1Hz);
        if (frame.f2Hz > 0.0f)
            holdF2.push_back (frame.f2Hz);
        holdBrightness.push_back (frame.brightness);
        if (frame.formantClarity >= 0.0f)
            holdClarity.push_back (frame.formantClarity);
        // Converts a MIDI note number to hertz: 69 gives 440 and 81 gives 880.
        if (frame.pitch > 0.0f)
            holdPitch.push_back (440.0f * std::pow (2.0f, (frame.pitch - 69.0f) / 12.0f));
        if (frame.timbreValid)
        {
            for (size_t k = 0; k < 16; ++k)
                timbreSums[k] += frame.timbre[k];
            ++timbreCount;
        }
        // The bar fills at 700 ms although 420 ms is accepted, so a hold already counts at 60
        // percent.
        progress.store ((float) std::clamp (holdVoiced * frameMs / 700.0, 0.0, 1.0));
        return;
    }

    voiced.store (false);
    bool holdEnded = false;
    // A voiced frame sets holdGap back to 0, so dropouts shorter than 120 ms do not split a hold.
    // Silence before the first voiced frame is not counted as a gap.
    if (holdVoiced > 0 && ++holdGap * frameMs >= holdGapMs)
    {
        endHold (frameMs);
        holdEnded = true;
    }
    // Voiced frames returned earlier, so the timeout acts only on an unvoiced one and does not cut
    // off a sounding note. With no accepted hold the vowel goes on waiting, however long it takes.
    if (! holdEnded && stepFrames * frameMs <= vowelTimeoutMs)
        return;

    // Four holds complete a vowel; after 14 s any accepted hold will do.
    if (acceptedHolds >= 4 || (stepFrames * frameMs > vowelTimeoutMs && acceptedHolds >= 1))
        completeVowel();
}

juce::String VoiceCalibrator::stepText() const
{
    const int s = state.load();
    if (s == finished)
        return "Profile captured";
    if (s == noiseFloor)
        return juce::String ("Step 1 of 6   ") + (tooNoisy.load() ? "Too much noise - wait for quiet" : "Stay quiet");
    if (s == vowelsStep)
    {
        const int v = vowelIndex.load();
        // The noise step is step 1, so vowel 0 is step 2 and vowel 4 is step 6.
        return "Step " + juce::String (v + 2) + " of 6   Sing " + VoiceProfile::vowelName (v) + "   " + vowelHint (v)
               + (holdsDone.load() < 2 ? "   -  LOW note" : "   -  HIGH note");
    }
    return {};
}

juce::String VoiceCalibrator::instructionText() const
{
    switch (state.load())
    {
        case noiseFloor: return "Measuring your room's noise floor - do not sing yet";
        case vowelsStep:
            return juce::String (holdsDone.load() < 2 ? "Comfortably LOW pitch. " : "Now clearly HIGHER - same vowel. ")
                   + "Hold about a second, then pause.   Hold " + juce::String (holdsDone.load() + 1) + " of 4";
        case finished: return "Saved and applied";
        default: return {};
    }
}
} // namespace glimmerkey::voice
