// What the engine sends for snapped notes: the bend the tuning asks for, and no note left
// sounding when the tuning changes under playing notes.
#include "TuningSnapFixture.h"

#include "processor/GlimmerkeyAudioProcessor.h"

#include <map>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
using glimmerkey::test::TuningSnapRoll;

namespace
{
// A transport moved by hand: the position stays put until the test writes ppq, so a block's place
// in beats is exact.
struct PlayHead : juce::AudioPlayHead
{
    double ppq = 0.0;
    bool playing = true;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        return info;
    }
};

class TuningSnapMidi : public TuningSnapRoll
{
protected:
    TuningSnapMidi() : TuningSnapRoll (RollBench::Options { 1000, 700, 1.0f, true })
    {
        bench.processor()->setPlayHead (&head);
    }
    // The processor holds a bare pointer to head, which is destroyed before the base's bench, so
    // the pointer is cleared here while both still exist.
    ~TuningSnapMidi() override { bench.processor()->setPlayHead (nullptr); }

    /** Blocks of 480 samples at 48 kHz: 0.02 beats each at 120 BPM. */
    std::vector<juce::MidiMessage> play (int blocks)
    {
        std::vector<juce::MidiMessage> all;
        for (int i = 0; i < blocks; ++i)
        {
            for (auto& m : bench.midiOut())
                all.push_back (m);
            // Moving on after the block is taken makes the first block start at beat 0 with the
            // notes; a later call carries on from there.
            if (head.playing)
                head.ppq += 0.02;
        }
        return all;
    }

    PlayHead head;
};
} // namespace

TEST_F (TuningSnapMidi, SnappedNoteSoundsWithTheTuningsBend)
{
    chooseTuning ("5-Limit Major");
    const int id = bench.addNote (64, 0.0, 1.0); // E over a C root: a pure major third
    bench.addNote (60, 0.0, 1.0);
    pianoroll::tuningactions::retuneNotesToSnap (ctx());
    const double bend = firstPoint (id);
    EXPECT_NEAR (bend, -0.1369, 1e-3);

    const auto sent = play (10);
    const int range = bench.processor()->pitchBendRange();
    ASSERT_GT (range, 0);
    int channel = -1;
    for (const auto& m : sent)
        if (m.isNoteOn() && m.getNoteNumber() == 64)
            channel = m.getChannel();
    ASSERT_GT (channel, 0);
    int wheel = -1;
    // The last wheel value on the E's own channel counts. Ten blocks reach beat 0.2, so the
    // one-beat note is still sounding.
    for (const auto& m : sent)
        if (m.isPitchWheel() && m.getChannel() == channel)
            wheel = m.getPitchWheelValue();
    ASSERT_GE (wheel, 0);
    // 8192 is the wheel's centre. With a range of 2 semitones, a bend of -0.1369 gives about 8192
    // - 561 = 7631.
    EXPECT_NEAR (wheel, 8192.0 + bend / range * 8192.0, 3.0);
}

TEST_F (TuningSnapMidi, ATuningChangeWhileNotesSoundLeavesNoneHanging)
{
    chooseTuning ("5-Limit Major");
    for (int k = 0; k < 6; ++k)
        bench.addNote (60 + k * 2, 0.0, 1.0);
    auto sent = play (10); // the notes sound now
    pianoroll::tuningactions::retuneNotesToSnap (ctx());
    chooseTuning ("Pythagorean");
    pianoroll::tuningactions::retuneNotesToSnap (ctx());
    // Sixty more blocks run from beat 0.2 to 1.4, past the end of the notes at beat 1.
    for (auto& m : play (60))
        sent.push_back (m);
    head.playing = false;
    bench.processor()->requestStop();
    for (auto& m : play (4))
        sent.push_back (m);

    // Open note-ons by channel and key. A note-off clears the count whatever it was, and JUCE
    // reads a note-on of velocity 0 as a note-off.
    std::map<std::pair<int, int>, int> held;
    for (const auto& m : sent)
    {
        const std::pair<int, int> key { m.getChannel(), m.getNoteNumber() };
        if (m.isNoteOn())
            ++held[key];
        else if (m.isNoteOff())
            held[key] = 0;
        else if (m.isAllNotesOff() || m.isAllSoundOff())
            for (auto& [k, count] : held)
                if (k.first == m.getChannel())
                    count = 0;
    }
    for (const auto& [key, count] : held)
        EXPECT_EQ (count, 0) << "channel " << key.first << " note " << key.second;
}
