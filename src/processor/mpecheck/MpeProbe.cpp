/*
 * Plays one held note through the copy and compares short recordings of it while bends and
 * controllers are sent. run() sets the order: it queues MIDI, lets render() push it through the
 * copy in fixed blocks, and has measure() record a stretch that analyse() reduces to level, pitch
 * and timbre. Each later step relies on the one before having put its bend or pressure back. A
 * cancel or a crash travels up as false or nullopt from render(), and run() then returns with an
 * error.
 */
#include "processor/mpecheck/MpeProbe.h"

#include "platform/FaultGuard.h"
#include "voice/analysis/PitchTracker.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace glimmerkey::processor
{
namespace
{
// Both channels are members of the zone set up in run(), so with MPE on, a bend on one must not
// move a note on the other.
constexpr int noteChannel = 3;
constexpr int otherChannel = 2;
constexpr int testNote = 57; // A3
constexpr int centre = 8192;
constexpr int trackerHop = 256;
// These are linear RMS values: 0.0002 is about -74 dBFS, 0.0001 is -80 and 0.00001 is -100.
constexpr double soundLevel = 0.0002;
constexpr double frameLevel = 0.0001;
constexpr double silentLevel = 0.00001;

/** Bend ranges that synths offer; an estimate this close to one of them is taken to be it. */
constexpr std::array<int, 13> usualRanges { 1, 2, 3, 4, 5, 7, 12, 24, 36, 48, 60, 72, 96 };
} // namespace

MpeProbe::MpeProbe (juce::AudioProcessor& c, double sampleRate, int sentRange, const std::atomic<bool>& cancelled)
    : copy (c), rate (sampleRate > 0.0 ? sampleRate : 48000.0), sent (juce::jlimit (1, 96, sentRange)),
      cancel (cancelled)
{
    // JUCE processes in place, so the buffer needs room for the larger of inputs and outputs. At
    // least two channels are kept because render() reads channels 0 and 1 even for a mono synth.
    const int channels = std::max ({ copy.getTotalNumInputChannels(), copy.getTotalNumOutputChannels(), 2 });
    buffer.setSize (channels, blockSize);
}

int MpeProbe::testBendValue (int sentRange) noexcept
{
    // A sent range of 48 gives u = 12 and 12 * 8191 / 48 = 2047.75, so the value is 8192 + 2048 =
    // 10240. At 12 or below the wheel goes to its top, 16383.
    const int c = juce::jlimit (1, 96, sentRange);
    const int u = std::min (c, 12);
    return juce::jlimit (0, 16383, (int) std::lround (u * 8191.0 / c) + centre);
}

int MpeProbe::estimateRange (double shift, double testBend, int sentRange) noexcept
{
    if (testBend <= 0.0)
        return 0;
    // For a fixed wheel position the shift grows in proportion to the synth's range. With 48 sent
    // and a 12 semitone test bend, a shift of 6 gives 6 * 48 / 12 = 24. The direction of the shift
    // is ignored.
    const double r = std::abs (shift) * sentRange / testBend;
    auto range = (int) std::lround (r);
    double best = -1.0;
    for (const int usual : usualRanges)
    {
        // The tolerance is 0.6 for small ranges and 6 % from 12 up: 46 is within 2.88 of 48 and
        // becomes 48, while 30 is near none and stays 30.
        const double distance = std::abs (r - usual);
        // Ascending order and a strict comparison: at equal distance the smaller range wins.
        if (distance <= std::max (0.06 * usual, 0.6) && (best < 0.0 || distance < best))
        {
            best = distance;
            range = usual;
        }
    }
    return range < 1 ? 0 : range;
}

bool MpeProbe::soundChanged (double levelA, double timbreA, double levelB, double timbreB) noexcept
{
    if (levelA < silentLevel && levelB < silentLevel)
        return false;
    // The small offset keeps the division defined when the first level is 0. The limits are about
    // 1.2 dB either way: 0.10 to 0.12 counts as a change, 0.10 to 0.11 only if the timbre moved
    // too.
    const double ratio = (levelB + 0.000001) / (levelA + 0.000001);
    return ratio > 1.15 || ratio < 0.87 || std::abs (timbreB - timbreA) > 0.04;
}

double MpeProbe::upperMedian (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    // nth_element reorders the values, which is why they are taken by value. Four values give
    // index 2, the third smallest.
    const auto middle = values.begin() + (std::ptrdiff_t) (values.size() / 2);
    std::nth_element (values.begin(), middle, values.end());
    return *middle;
}

void MpeProbe::queue (const juce::MidiMessage& message)
{
    // Events wait here for the next render() and land at the start of its first block, in the
    // order they were queued.
    pending.addEvent (message, 0);
}

void MpeProbe::sendRpn (int channel, int number, int value)
{
    // The parameter number must be selected before the data entry that sets it. The value goes
    // into the coarse byte and the fine byte is 0, so a bend range is in whole semitones.
    queue (juce::MidiMessage::controllerEvent (channel, 101, (number >> 7) & 0x7f));
    queue (juce::MidiMessage::controllerEvent (channel, 100, number & 0x7f));
    queue (juce::MidiMessage::controllerEvent (channel, 6, value));
    queue (juce::MidiMessage::controllerEvent (channel, 38, 0));
    // Null RPN, so that a stray data entry later cannot change the parameter.
    queue (juce::MidiMessage::controllerEvent (channel, 101, 127));
    queue (juce::MidiMessage::controllerEvent (channel, 100, 127));
}

bool MpeProbe::render (double ms, std::vector<float>* collect)
{
    // Rounded up to whole blocks: 60 ms at 48000 Hz is 5.6 blocks, so 6 are rendered.
    const int blocks = std::max (1, (int) std::ceil (rate * ms / 1000.0 / blockSize));
    for (int b = 0; b < blocks; ++b)
    {
        if (stopped())
            return false;
        buffer.clear();
        // Queued events go out with the first block only. The copy may write its own MIDI into
        // `block`, which is cleared after the call so that it is not fed back.
        block.swapWith (pending);
        pending.clear();
        const auto result = platform::FaultGuard::run ([&] { copy.processBlock (buffer, block); });
        block.clear();
        if (result.faulted)
        {
            // From here stopped() stays true, so no later render() can call the copy again.
            faulted = true;
            return false;
        }
        if (collect != nullptr)
        {
            const auto* left = buffer.getReadPointer (0);
            const auto* right = buffer.getReadPointer (1);
            for (int i = 0; i < blockSize; ++i)
                collect->push_back (0.5f * (left[i] + right[i]));
        }
    }
    return true;
}

std::optional<MpeProbe::Measure> MpeProbe::measure (double ms)
{
    std::vector<float> mono;
    mono.reserve ((size_t) (std::ceil (rate * ms / 1000.0 / blockSize) + 1) * blockSize);
    // An empty result means the probe must stop; silence still gives a Measure, with level 0 and
    // no pitch.
    if (! render (ms, &mono))
        return std::nullopt;
    return analyse (mono);
}

MpeProbe::Measure MpeProbe::analyse (const std::vector<float>& mono) const
{
    Measure m;
    double sum = 0.0;
    for (const float x : mono)
        sum += (double) x * x;
    m.level = mono.empty() ? 0.0 : std::sqrt (sum / (double) mono.size());

    // A new tracker for each recording, so nothing from the previous bend or controller value
    // leaks into this one.
    auto tracker = std::make_unique<voice::PitchTracker>();
    tracker->prepare (rate, trackerHop);
    // The check reads level, pitch and brightness: the vowel stage would be most of its work.
    tracker->settings.vowelsEnabled.store (false);
    std::vector<voice::PitchTracker::Frame> frames;
    tracker->pushSamples (mono.data(), (int) mono.size(), frames);

    std::vector<double> pitches, timbres;
    for (const auto& frame : frames)
    {
        // Near-silent frames would pull the medians towards noise, though their samples still
        // count in the level.
        if (frame.rms <= frameLevel)
            continue;
        timbres.push_back (frame.brightness);
        if (frame.pitch > 0.0f && frame.confidence >= 0.8f)
            pitches.push_back (frame.pitch);
    }
    // With fewer than four confident frames the pitch stays empty, and run() then leaves the test
    // that needed it marked as not done.
    if (pitches.size() >= 4)
        m.pitch = upperMedian (std::move (pitches));
    m.timbre = upperMedian (std::move (timbres));
    return m;
}

MpeCheckResult MpeProbe::run()
{
    MpeCheckResult result;
    result.sentRange = sent;
    // Findings made before the stop stay in the result; the error tells the caller that it is
    // incomplete.
    const auto stop = [&] {
        result.error = faulted ? "the hidden copy crashed" : "the check was stopped";
        return result;
    };

    // Channel 1 is the lower zone's manager; 2 to 16 are its members, each at the range we send.
    sendRpn (1, 6, 15);
    for (int channel = 2; channel <= 16; ++channel)
    {
        sendRpn (channel, 0, sent);
        queue (juce::MidiMessage::pitchWheel (channel, centre));
    }
    if (! render (60))
        return stop();

    // The note is held until the end of the probe. The 250 ms before the first measurement let its
    // attack pass.
    queue (juce::MidiMessage::noteOn (noteChannel, testNote, (juce::uint8) 100));
    if (! render (250))
        return stop();
    const auto plain = measure (300);
    if (! plain)
        return stop();
    result.madeSound = plain->level > soundLevel;
    result.hasPitch = plain->pitch.has_value();

    if (result.madeSound && result.hasPitch)
    {
        const double p0 = *plain->pitch;

        // A full bend moves the note by the synth's whole range if channels are not kept apart, so
        // even a range of 1 semitone clears the 0.3 limit below.
        queue (juce::MidiMessage::pitchWheel (otherChannel, 16383));
        if (! render (120))
            return stop();
        const auto other = measure (250);
        if (! other)
            return stop();
        if (other->pitch)
        {
            result.mpeTested = true;
            result.mpeOn = std::abs (*other->pitch - p0) < 0.3;
        }
        // Put back and given time to settle, or a synth without MPE would start the next test
        // already bent.
        queue (juce::MidiMessage::pitchWheel (otherChannel, centre));
        if (! render (150))
            return stop();

        // Must stay the same minimum as in testBendValue(), as it is the shift expected from that
        // wheel value.
        const double u = std::min (sent, 12);
        queue (juce::MidiMessage::pitchWheel (noteChannel, testBendValue (sent)));
        if (! render (150))
            return stop();
        const auto own = measure (250);
        if (! own)
            return stop();
        queue (juce::MidiMessage::pitchWheel (noteChannel, centre));
        if (! render (150))
            return stop();
        if (own->pitch)
        {
            result.bendTested = true;
            result.measuredShift = *own->pitch - p0;
            // With 48 sent, a shift of 11.8 is within 0.5 of 12 and the range is taken as 48; a
            // shift of 3 goes to estimateRange() and gives 12.
            result.rangeMatches = std::abs (result.measuredShift - u) < 0.5;
            result.measuredRange = result.rangeMatches ? sent : estimateRange (result.measuredShift, u, sent);
        }
    }

    // Controllers are compared by level and timbre, so patches without a clear pitch are tested
    // too.
    if (result.madeSound)
    {
        // Each controller is measured at its lowest value (queued by the caller), then at `high`.
        const auto compare = [&] (const juce::MidiMessage& high, bool& changes) {
            if (! render (120))
                return false;
            const auto a = measure (200);
            if (! a)
                return false;
            queue (high);
            if (! render (150))
                return false;
            const auto b = measure (200);
            if (! b)
                return false;
            changes = soundChanged (a->level, a->timbre, b->level, b->timbre);
            return true;
        };

        queue (juce::MidiMessage::channelPressureChange (noteChannel, 0));
        if (! compare (juce::MidiMessage::channelPressureChange (noteChannel, 127), result.pressureChanges))
            return stop();
        result.pressureTested = true;

        // Pressure returns to 0 first, so that the slide comparison starts from the unpressed
        // sound.
        queue (juce::MidiMessage::channelPressureChange (noteChannel, 0));
        queue (juce::MidiMessage::controllerEvent (noteChannel, 74, 0));
        if (! compare (juce::MidiMessage::controllerEvent (noteChannel, 74, 127), result.slideChanges))
            return stop();
        result.slideTested = true;

        // The queued note-off only reaches the copy through another render, hence the short one
        // that follows.
        queue (juce::MidiMessage::noteOff (noteChannel, testNote, (juce::uint8) 0));
        queue (juce::MidiMessage::allNotesOff (noteChannel));
        if (! render (60))
            return stop();
    }
    else
    {
        queue (juce::MidiMessage::allNotesOff (noteChannel));
        if (! render (50))
            return stop();
    }
    return result;
}
} // namespace glimmerkey::processor
