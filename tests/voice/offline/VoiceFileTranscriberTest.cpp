#include "voice/VoiceSignals.h"

#include "voice/analysis/PitchTracker.h"
#include "voice/offline/VoiceFileTranscriber.h"
#include "voice/recorder/ConditioningChain.h"
#include "voice/recorder/InputChainSettings.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::testing;
using voice::VoiceFileTranscriber;

namespace
{
VoiceFileTranscriber::Options options()
{
    VoiceFileTranscriber::Options o;
    o.tempoBpm = 60.0; // beats are seconds
    return o;
}
} // namespace

TEST (VoiceFileTranscriber, ASungMelodyBecomesNotesWithBends)
{
    const std::vector<std::pair<int, double>> melody { { 60, 0.5 }, { 64, 0.4 }, { 67, 0.6 }, { 62, 1.2 } };
    auto audio = sungMelody (melody, 48000.0, 40.0);
    const auto result = VoiceFileTranscriber::transcribeSamples (audio.data(), (int64_t) audio.size(), 48000.0, options());
    ASSERT_TRUE (result.ok);
    ASSERT_EQ (result.notes.size(), melody.size());
    double expectedStart = 0.2;
    for (size_t i = 0; i < melody.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& note = result.notes[i];
        EXPECT_EQ (note.noteNumber, melody[i].first);
        EXPECT_NEAR (note.startBeat, expectedStart, 0.05);
        EXPECT_NEAR (note.lengthBeats, melody[i].second, 0.12);
        EXPECT_FALSE (note.rawTake); // the take chain ran
        expectedStart += melody[i].second + 0.12;
    }
    // The long last note keeps its vibrato: as captured LFO or as bends, it still swings.
    const auto& last = result.notes.back();
    double low = 1e9, high = -1e9;
    for (double x = 0.2; x < 0.8; x += 0.005)
    {
        low = std::min (low, last.pitchAtNormalized (x));
        high = std::max (high, last.pitchAtNormalized (x));
    }
    EXPECT_GT (high - low, 0.4);
    EXPECT_LT (high - low, 1.2);
}

TEST (VoiceFileTranscriber, TheFramesHandedOutAreTheOnesTheNotesWereMadeFrom)
{
    // Legato notes that ring on under the next one, sung by a detuned ensemble: where a note takes
    // over, the frames of a whole-recording pass could differ from what the voice engine heard. The
    // notes come from the frames as a live singer's would, so the frames handed out (and scored as the
    // transcription's pitch) must be exactly those: the tracker on the conditioned, normalised audio.
    const std::vector<std::pair<int, double>> melody { { 57, 0.4 }, { 62, 0.4 }, { 55, 0.4 }, { 60, 0.4 }, { 64, 0.4 } };
    constexpr double rate = 48000.0;
    auto audio = ringingMelody (melody, rate, { -12.0, 0.0, 12.0 });
    auto o = options();
    o.processTakes = false;
    const auto result = VoiceFileTranscriber::transcribeSamples (audio.data(), (int64_t) audio.size(), rate, o);
    ASSERT_TRUE (result.ok);
    ASSERT_EQ (result.notes.size(), melody.size());

    float peak = 0.0f;
    for (auto x : audio)
        peak = std::max (peak, std::abs (x));
    for (auto& x : audio)
        x *= o.normalisePeak / peak;
    voice::ConditioningChain conditioning;
    conditioning.processFixedGain (audio.data(), (int) audio.size(), rate, 1.0f, voice::InputChainSettings {});
    voice::PitchTracker tracker;
    tracker.prepare (rate, o.hopSamples);
    std::vector<voice::TrackerFrame> live;
    tracker.pushSamples (audio.data(), (int) audio.size(), live);

    ASSERT_EQ (result.frames.size(), live.size());
    int differing = 0;
    for (size_t i = 0; i < live.size(); ++i)
        differing += result.frames[i].position != live[i].position || std::abs (result.frames[i].pitch - live[i].pitch) > 1e-3f ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

TEST (VoiceFileTranscriber, BadInputGivesNoNotesAndClearErrors)
{
    struct Case
    {
        const char* name;
        std::vector<float> signal;
    };
    const Case cases[] = { { "silence", std::vector<float> (96000, 0.0f) },
                           { "DC", std::vector<float> (96000, 0.4f) },
                           { "white noise", whiteNoise (96000, 0.8f) },
                           { "clipped noise", [] { auto x = whiteNoise (96000, 3.0f); for (auto& v : x) v = std::clamp (v, -1.0f, 1.0f); return x; }() } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = VoiceFileTranscriber::transcribeSamples (c.signal.data(), (int64_t) c.signal.size(), 48000.0, options());
        EXPECT_TRUE (result.ok);
        EXPECT_TRUE (result.notes.empty());
    }
    EXPECT_FALSE (VoiceFileTranscriber::transcribeSamples (nullptr, 0, 48000.0, options()).ok);
    const auto missing = VoiceFileTranscriber::transcribeFile (juce::File ("/nonexistent/take.wav"), options());
    EXPECT_FALSE (missing.ok);
    EXPECT_EQ (missing.error, "Unreadable audio file");
}
