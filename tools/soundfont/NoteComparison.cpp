#include "soundfont/NoteComparison.h"

#include "soundfont/GainRules.h"
#include "soundfont/MidiTimeline.h"
#include "soundfont/ProductSum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace glimmerkey::tools
{
namespace
{
struct Note
{
    int channel = 0, key = 0, program = 0, velocity = 0;
    double start = 0.0, end = 0.0;
    bool bent = false, alone = true;
};

struct Song
{
    std::vector<Note> notes;
    /** Every wheel message (returns to the centre too), by channel 1..16, in time order. */
    std::vector<std::pair<double, int>> wheels[17];

    /** The wheel's bend on a channel at a time, in cents, for the 2-semitone range both renders play. */
    double wheelCents (int channel, double t) const
    {
        int value = 8192;
        for (const auto& [when, wheel] : wheels[channel])
        {
            if (when > t)
                break;
            value = wheel;
        }
        return (value - 8192) / 8192.0 * 200.0;
    }
};

Song songOf (const juce::MidiFile& file)
{
    const auto seq = MidiTimeline::inSeconds (file);
    Song song;
    auto& notes = song.notes;
    int programs[17] {};
    for (int i = 0; i < seq.getNumEvents(); ++i)
    {
        const auto* e = seq.getEventPointer (i);
        if (e->message.isProgramChange())
            programs[e->message.getChannel()] = e->message.getProgramChangeNumber();
        if (e->message.isPitchWheel())
            song.wheels[e->message.getChannel()].push_back ({ e->message.getTimeStamp(), e->message.getPitchWheelValue() });
        if (! e->message.isNoteOn() || e->noteOffObject == nullptr)
            continue;
        Note n;
        n.channel = e->message.getChannel();
        n.key = e->message.getNoteNumber();
        n.program = programs[n.channel];
        n.velocity = e->message.getVelocity();
        n.start = e->message.getTimeStamp();
        n.end = e->noteOffObject->message.getTimeStamp();
        notes.push_back (n);
    }
    for (auto& n : notes)
    {
        // Bent: the wheel moves while the note sounds (from where it stood, centred or not).
        int before = 8192;
        for (const auto& [t, wheel] : song.wheels[n.channel])
        {
            n.bent = n.bent || (t > n.start && t < n.end && wheel != before);
            before = wheel;
        }
        for (const auto& other : notes)
            if (&other != &n && other.start < n.end + 0.3 && other.end + 0.3 > n.start)
                n.alone = false;
    }
    return song;
}

std::vector<float> channelOf (const juce::AudioBuffer<float>& b, int channel)
{
    const int c = juce::jmin (channel, b.getNumChannels() - 1);
    return std::vector<float> (b.getReadPointer (c), b.getReadPointer (c) + b.getNumSamples());
}

double energyDb (const juce::AudioBuffer<float>& b, int start, int length)
{
    double sum = 0.0;
    const int end = juce::jmin (start + length, b.getNumSamples());
    for (int ch = 0; ch < juce::jmin (2, b.getNumChannels()); ++ch)
        for (int i = juce::jmax (0, start); i < end; ++i)
            sum += (double) b.getSample (ch, i) * b.getSample (ch, i);
    return 10.0 * std::log10 (sum / juce::jmax (1, end - start) + 1e-20);
}

double hzOf (double key) { return 440.0 * std::exp2 ((key - 69.0) / 12.0); }
} // namespace

int NoteComparison::peerDelay (const juce::AudioBuffer<float>& ours, const juce::AudioBuffer<float>& peer, int from, int length, int maxLag)
{
    const auto mono = [] (const juce::AudioBuffer<float>& b, int i) {
        if (i < 0 || i >= b.getNumSamples())
            return 0.0;
        double sum = 0.0;
        for (int c = 0; c < juce::jmin (2, b.getNumChannels()); ++c)
            sum += b.getSample (c, i);
        return sum;
    };
    // Where each render's note comes in: its first sample at a tenth of its early peak. A tone's
    // waveform alone matches itself a period on as well as it does in step, so the waveforms are
    // compared only a little either side of the onsets' difference.
    const auto onset = [&] (const juce::AudioBuffer<float>& b) {
        const int begin = juce::jmax (0, from - maxLag), end = from + length + maxLag;
        double peak = 0.0;
        for (int i = begin; i < end; ++i)
            peak = std::max (peak, std::abs (mono (b, i)));
        for (int i = begin; i < end && peak > 0.0; ++i)
            if (std::abs (mono (b, i)) >= 0.1 * peak)
                return i;
        return -1;
    };
    const int oursOnset = onset (ours), peerOnset = onset (peer);
    if (oursOnset < 0 || peerOnset < 0)
        return 0;
    const int coarse = juce::jlimit (-maxLag, maxLag, peerOnset - oursOnset);
    constexpr int fineReach = 16;
    double own = 0.0;
    for (int i = oursOnset; i < oursOnset + length; ++i)
        own += mono (ours, i) * mono (ours, i);
    int best = coarse;
    double clearest = 0.0;
    for (int lag = coarse - fineReach; lag <= coarse + fineReach; ++lag)
    {
        double cross = 0.0, other = 0.0;
        for (int i = oursOnset; i < oursOnset + length; ++i)
        {
            const double p = mono (peer, i + lag);
            cross += mono (ours, i) * p;
            other += p * p;
        }
        const double match = own > 0.0 && other > 0.0 ? cross / std::sqrt (own * other) : 0.0;
        if (match > clearest)
        {
            clearest = match;
            best = lag;
        }
    }
    // Renders that differ past a clear likeness (another sound, noise) keep the onsets' difference.
    return clearest > 0.5 ? best : coarse;
}

double NoteComparison::searchPitch (const std::vector<float>& x, int start, int length, double rate, double expectedHz)
{
    // Each estimate looks a third of an octave either side; centres 8 semitones apart cover the
    // two octaves without a gap. A tone repeats at twice its period as well as at it: from the
    // top down, a lower pitch takes over only with a clearly deeper dip.
    double found = 0.0, clearest = 1.0;
    for (int step = 3; step >= -3; --step)
    {
        double clarity = 1.0;
        const double hz = estimatePitch (x, start, length, rate, expectedHz * std::exp2 (step * 8.0 / 12.0), &clarity);
        if (hz > 0.0 && clarity < clearest - 0.02)
        {
            clearest = clarity;
            found = hz;
        }
    }
    return found;
}

double NoteComparison::estimatePitch (const std::vector<float>& x, int start, int length, double rate, double expectedHz, double* clarity)
{
    const int minLag = juce::jmax (2, (int) (rate / (expectedHz * 1.3)));
    const int maxLag = (int) (rate / (expectedHz / 1.3)) + 2;
    if (start < 0 || start + length + maxLag + 1 >= (int) x.size())
        return 0.0;
    // The cumulative-mean-normalised difference function; its first clear dip is the period.
    // The window is compared with its copy a lag later scaled by the gain that fits it best: a
    // note that decays (a pluck, a struck bar, a release) is quieter a period on, and the plain
    // difference, growing with the lag as the copy fades, tilted its dip by several cents at a
    // decay of 60 dB a second, by more the faster two renders' envelopes fell.
    std::vector<double> d ((std::size_t) maxLag + 2, 0.0), gains ((std::size_t) maxLag + 2, 1.0);
    // The window and its copies are read through plain pointers (the bounds are checked above).
    const float* const window = x.data() + start;
    const double own = productSum (window, window, length);
    // The copy's energy slides with the lag, a sample out and a sample in: only the cross sum
    // needs the whole window at every lag.
    double later = productSum (window + 1, window + 1, length);
    for (int lag = 1; lag <= maxLag + 1; ++lag)
    {
        const float* const copy = window + lag;
        if (lag > 1)
            later = std::max (0.0, later - (double) copy[-1] * copy[-1] + (double) copy[length - 1] * copy[length - 1]);
        const double cross = productSum (window, copy, length);
        // The residual of a - g b at the best g; a copy that only matches inverted (half a
        // period on) is no match at all.
        const bool matches = cross > 0.0 && later > 0.0;
        gains[(std::size_t) lag] = matches ? cross / later : 1.0;
        d[(std::size_t) lag] = matches ? std::max (0.0, own - cross * cross / later) : own + later;
    }
    std::vector<double> cmnd (d.size(), 1.0);
    double running = 0.0;
    for (std::size_t lag = 1; lag < d.size(); ++lag)
    {
        running += d[lag];
        cmnd[lag] = running > 0.0 ? d[lag] * (double) lag / running : 1.0;
    }
    int best = -1;
    for (int lag = minLag; lag <= maxLag; ++lag)
        if (best < 0 || cmnd[(std::size_t) lag] < cmnd[(std::size_t) best])
            best = lag;
    if (best <= minLag || best >= maxLag || cmnd[(std::size_t) best] > 0.5)
        return 0.0;
    if (clarity != nullptr)
        *clarity = cmnd[(std::size_t) best];
    // The normalised curve picks the period (no octave slips); the fraction between lags comes from
    // the plain difference, whose dip is a parabola about the true period: the normalisation's
    // weight by the lag tilts it, and its vertex then lies a few tenths of a cent off (0.4 cents
    // at 1 kHz), more than the renders are compared to.
    // Around the dip the copy keeps the gain fitted at it: with one gain the three are a plain
    // difference, a parabola, where each lag's own fit would bend it (0.2 cents at 1.5 kHz).
    const double gain = gains[(std::size_t) best];
    const auto differenceAt = [&] (int lag) {
        const float* const copy = window + lag;
        double sum = 0.0;
        for (int i = 0; i < length; ++i)
        {
            const double diff = window[i] - gain * copy[i];
            sum += diff * diff;
        }
        return sum;
    };
    const double a = differenceAt (best - 1), b = differenceAt (best), c = differenceAt (best + 1);
    const double denominator = a - 2.0 * b + c;
    const double shift = denominator > 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return rate / (best + shift);
}

bool NoteComparison::compare (const juce::MidiFile& midi, const juce::AudioBuffer<float>& ours, const juce::AudioBuffer<float>& peer,
                              double rate, Limits limits, GainRules& font)
{
    return compare (
        midi, ours, peer, rate, limits,
        [&font] (int bank, int program, int key, int velocity, double held, double from, double length) {
            return font.difference (bank, program, key, velocity, held, from, length);
        },
        [&font] (int bank, int program, int key, int velocity, double held, double length) {
            return font.aloneInPeerBalance (bank, program, key, velocity, held, length);
        },
        [&font] (int bank, int program, int key, int velocity) { return font.soundingKey (bank, program, key, velocity); },
        [&font] (int bank, int program, int key, int velocity) { return font.pitchSettles (bank, program, key, velocity); });
}

bool NoteComparison::compare (const juce::MidiFile& midi, const juce::AudioBuffer<float>& ours, const juce::AudioBuffer<float>& peer,
                              double rate, Limits limits, const RuleDifference& rules, const PeerBalanced& balanced,
                              const SoundingKey& sounding, const PitchSettles& settles)
{
    const auto song = songOf (midi);
    const auto& notes = song.notes;
    const auto bankOf = [] (const Note& n) { return n.channel == 10 ? 128 : 0; };
    const auto programOf = [] (const Note& n) { return n.channel == 10 ? 0 : n.program; };
    /** Where the note sounds with the wheel centred, in keys: the search for its pitch is centred there. */
    const auto soundingKey = [&] (const Note& n) {
        const double key = sounding ? sounding (bankOf (n), programOf (n), n.key, n.velocity) : (double) n.key;
        return std::isfinite (key) ? key : (double) n.key;
    };
    // Pitch is read per channel: layers panned apart (stereo pianos) are two recordings, and a mix
    // of them would weigh their detuning by each renderer's pan law.
    const std::vector<float> a[2] { channelOf (ours, 0), channelOf (ours, 1) };
    const std::vector<float> b[2] { channelOf (peer, 0), channelOf (peer, 1) };
    /** Ours against the peer in cents on the channel where they differ most, the peer read
        `peerLate` samples later; 0 Hz when unclear. */
    const auto pitchPair = [&] (int start, int window, double expected, double& oursHz, double& peerHz, int peerLate = 0) {
        oursHz = peerHz = 0.0;
        double worst = -1.0;
        for (int c = 0; c < 2; ++c)
        {
            const double o = estimatePitch (a[c], start, window, rate, expected);
            const double p = estimatePitch (b[c], start + peerLate, window, rate, expected);
            if (o > 0.0 && p > 0.0 && std::abs (std::log2 (o / p)) > worst)
            {
                worst = std::abs (std::log2 (o / p));
                oursHz = o;
                peerHz = p;
            }
        }
    };
    struct Row
    {
        const Note* note;
        double oursHz, peerHz, levelDiff, rule, releaseDiff;
        double pitchFrom = 0.0; ///< seconds after the note-on where its pitch was read
        int peerLate = 0;       ///< samples the peer's note starts after ours
        bool unpitched = false; ///< neither render holds a clear pitch (noise, a cymbal, applause)
        double balancedHz = 0.0, balancedPeerHz = 0.0; ///< ours in the peer's balance, and the peer on that channel
    };
    std::vector<Row> rows;
    std::vector<double> levelDiffs;
    for (const auto& n : notes)
    {
        if (! n.alone || n.bent)
            continue;
        const int start = (int) ((n.start + 0.15) * rate);
        const int length = (int) (juce::jmax (0.05, n.end - n.start - 0.25) * rate);
        const int window = juce::jmin (length, (int) (0.2 * rate));
        const bool pitched = n.channel != 10;
        // The pitch is read once a pitch envelope holds still (a pitched drum's drop), as long a
        // stretch as fits before the note-off (a tenth of a second at least); each render from
        // the same moment of its own note.
        const int noteStart = (int) (n.start * rate), noteEnd = (int) (n.end * rate);
        double settle = pitched && settles ? settles (bankOf (n), programOf (n), n.key, n.velocity) : 0.0;
        // An envelope still moving at the note-off (a slow drift of a few cents) leaves the
        // reading where it was.
        if (n.start + settle + 0.02 + 0.1 > n.end - 0.1)
            settle = 0.0;
        // One that has ended before the usual reading starts leaves it where it was; the layers it
        // swept keep the phase it left them at against the others, which each render sets by
        // where its envelope steps fall, and a mix of detuned layers reads a pitch that swings
        // with their beating: such a note is judged on the mean over its held part.
        bool phased = false;
        if (settle > 0.0 && noteStart + (int) ((settle + 0.02) * rate) <= start)
        {
            settle = 0.0;
            phased = true;
        }
        int pitchStart = juce::jmax (start, noteStart + (int) ((settle + 0.02) * rate));
        int pitchWindow = juce::jmax ((int) (0.1 * rate), juce::jmin (window, noteEnd - (int) (0.1 * rate) - pitchStart));
        const int peerLate = pitched ? peerDelay (ours, peer, noteStart, (int) (0.01 * rate), (int) (0.005 * rate)) : 0;
        // A wheel standing off the centre since before the note moves it all along.
        double expected = pitched ? hzOf (soundingKey (n) + song.wheelCents (n.channel, n.start) / 100.0) : 0.0;
        double oursHz = 0.0, peerHz = 0.0;
        if (pitched)
        {
            pitchPair (pitchStart, pitchWindow, expected, oursHz, peerHz, peerLate);
            // A recording that does not sound at its root key (a drum's, an effect's): both
            // renders are read near where ours is found to sound.
            for (int c = 0; c < 2 && (oursHz <= 0.0 || peerHz <= 0.0); ++c)
                if (const double found = searchPitch (a[c], pitchStart, pitchWindow, rate, expected); found > 0.0)
                {
                    expected = found;
                    pitchPair (pitchStart, pitchWindow, expected, oursHz, peerHz, peerLate);
                }
            if (settle > 0.0)
            {
                // Other layers sound with a swept one (a drum under a falling sine): each render
                // leaves the swept layer at its own phase against them, and where the two beat a
                // reading of the mix swings by tens of cents. The note is read where ours is most
                // nearly one periodic tone, a tenth of a second from the sweep's end to the
                // note-off.
                double clearest = 1.0;
                const int length = (int) (0.1 * rate), last = noteEnd - (int) (0.1 * rate) - length;
                int chosen = pitchStart;
                for (int from = pitchStart; from <= last; from += (int) (0.05 * rate))
                    for (int c = 0; c < 2; ++c)
                    {
                        double clarity = 1.0;
                        if (estimatePitch (a[c], from, length, rate, expected, &clarity) > 0.0 && clarity < clearest)
                        {
                            clearest = clarity;
                            chosen = from;
                        }
                    }
                if (clearest < 1.0)
                {
                    pitchStart = chosen;
                    pitchWindow = length;
                    pitchPair (pitchStart, pitchWindow, expected, oursHz, peerHz, peerLate);
                }
            }
        }
        const double rule = rules (bankOf (n), programOf (n), n.key, n.velocity, n.end - n.start, (double) start / rate - n.start,
                                   (double) length / rate);
        const double diff = energyDb (ours, start, length) - energyDb (peer, start, length) - rule;
        // The release: 0.2 to 0.5 s after the note-off, against the held level, ours less the
        // peer's (NaN where the peer has fallen below -60 dB there and the figure means nothing).
        const int tail = (int) ((n.end + 0.2) * rate), tailLength = (int) (0.3 * rate);
        const double peerTail = energyDb (peer, tail, tailLength) - energyDb (peer, start, length);
        const double oursTail = energyDb (ours, tail, tailLength) - energyDb (ours, start, length);
        const double releaseDiff = peerTail > -60.0 ? oursTail - peerTail : std::nan ("");
        Row row { &n, oursHz, peerHz, diff, rule, releaseDiff };
        if (pitched && (oursHz <= 0.0 || peerHz <= 0.0))
        {
            // No pitch in either render, searched two octaves either side on both channels: a
            // sound with none to hold, judged on its level. One render with a pitch and one
            // without still fails.
            bool any = false;
            for (int c = 0; c < 2 && ! any; ++c)
                any = searchPitch (a[c], pitchStart, pitchWindow, rate, expected) > 0.0
                      || searchPitch (b[c], pitchStart + peerLate, pitchWindow, rate, expected) > 0.0;
            row.unpitched = ! any;
        }
        row.pitchFrom = (double) (pitchStart - noteStart) / rate;
        row.peerLate = peerLate;
        if (pitched && balanced)
        {
            // The note alone from its note-on, read over the same window (the channel where the
            // two differ most, as above).
            const int offset = pitchStart - noteStart;
            const int step = (int) (0.05 * rate), lastOffset = phased ? noteEnd - noteStart - (int) (0.1 * rate) - pitchWindow : offset;
            const auto alone = balanced (0, n.program, n.key, n.velocity, n.end - n.start,
                                         (double) (juce::jmax (offset, lastOffset) + pitchWindow) / rate + 2.0 * (1.3 / expected) + 0.01);
            double worst = -1.0;
            for (int c = 0; phased && c < juce::jmin (2, alone.getNumChannels()); ++c)
            {
                // The mean difference in cents over windows a twentieth of a second apart.
                const auto own = channelOf (alone, c);
                double sum = 0.0, peerSum = 0.0;
                int count = 0;
                for (int from = offset; from <= lastOffset; from += step)
                {
                    const double o = estimatePitch (own, from, pitchWindow, rate, expected);
                    const double p = estimatePitch (b[c], noteStart + from + peerLate, pitchWindow, rate, expected);
                    if (o > 0.0 && p > 0.0)
                    {
                        sum += std::log2 (o / p);
                        peerSum += std::log2 (p);
                        ++count;
                    }
                }
                if (count > 0 && std::abs (sum / count) > worst)
                {
                    worst = std::abs (sum / count);
                    row.balancedPeerHz = std::exp2 (peerSum / count);
                    row.balancedHz = row.balancedPeerHz * std::exp2 (sum / count);
                }
            }
            for (int c = 0; ! phased && c < juce::jmin (2, alone.getNumChannels()); ++c)
            {
                const double o = estimatePitch (channelOf (alone, c), offset, pitchWindow, rate, expected);
                const double p = estimatePitch (b[c], pitchStart + peerLate, pitchWindow, rate, expected);
                if (o > 0.0 && p > 0.0 && std::abs (std::log2 (o / p)) > worst)
                {
                    worst = std::abs (std::log2 (o / p));
                    row.balancedHz = o;
                    row.balancedPeerHz = p;
                }
            }
        }
        rows.push_back (row);
        levelDiffs.push_back (diff);
    }
    const bool anyBent = std::any_of (notes.begin(), notes.end(), [] (const Note& n) { return n.bent; });
    if (rows.empty() && ! anyBent)
    {
        std::printf ("no notes sound alone: nothing to compare\n");
        return false;
    }

    bool ok = true;
    double worstHeldCents = 0.0, worstBentCents = 0.0, worstDb = 0.0, worstRawCents = 0.0, worstRelease = 0.0;
    if (rows.empty())
        std::printf ("no held note sounds alone\n");
    else
    {
        auto sorted = levelDiffs;
        std::sort (sorted.begin(), sorted.end());
        const double offset = sorted[sorted.size() / 2];
        std::printf ("| ch | key | start s | pitch read from s | peer later, samples | ours Hz | peer Hz | cents | cents, peer's balance | gain rules dB"
                     " | level dB (less rules, vs median %+.1f) | release dB | ok |\n"
                     "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n",
                     offset);
        for (const auto& r : rows)
        {
            const bool pitched = r.oursHz > 0.0 && r.peerHz > 0.0;
            const double rawCents = pitched ? 1200.0 * std::log2 (r.oursHz / r.peerHz) : 0.0;
            const bool inBalance = r.balancedHz > 0.0 && r.balancedPeerHz > 0.0;
            const double balancedCents = inBalance ? 1200.0 * std::log2 (r.balancedHz / r.balancedPeerHz) : 0.0;
            const double cents = balanced && pitched ? balancedCents : rawCents;
            worstRawCents = std::max (worstRawCents, std::abs (rawCents));
            const double level = r.levelDiff - offset;
            const bool pitchOk = r.note->channel == 10 || r.unpitched
                                 || (pitched && (! balanced || inBalance) && std::abs (cents) <= limits.heldCents);
            const bool rowOk = pitchOk && std::abs (level) <= limits.decibels;
            ok = ok && rowOk;
            worstHeldCents = std::max (worstHeldCents, std::abs (cents));
            worstDb = std::max (worstDb, std::abs (level));
            const auto release = std::isnan (r.releaseDiff) ? juce::String ("-") : juce::String::formatted ("%+.2f", r.releaseDiff);
            if (! std::isnan (r.releaseDiff))
                worstRelease = std::max (worstRelease, std::abs (r.releaseDiff));
            const auto balancedText = inBalance ? juce::String::formatted ("%+.2f", balancedCents) : juce::String (r.unpitched ? "no pitch in either" : "-");
            std::printf ("| %d | %d | %.2f | %.2f | %d | %.2f | %.2f | %+.2f | %s | %+.2f | %+.2f | %s | %s |\n", r.note->channel, r.note->key,
                         r.note->start, r.pitchFrom, r.peerLate, r.oursHz, r.peerHz, rawCents, balancedText.toRawUTF8(), r.rule, level, release.toRawUTF8(), rowOk ? "yes" : "NO");
        }
    }

    // Notes under a moving wheel: the pitch along the note in both renders, each reading searched
    // for near the pitch the wheel asks for at that moment.
    for (const auto& n : notes)
    {
        if (! n.bent)
            continue;
        if (! n.alone)
        {
            std::printf ("\nbent note ch %d key %d at %.2f s: other notes sound with it, not compared\n", n.channel, n.key, n.start);
            continue;
        }
        std::printf ("\nbent note ch %d key %d: pitch along the note (cents above the key)\n| t s | wheel | ours | peer | diff |\n|---|---|---|---|---|\n",
                     n.channel, n.key);
        const double base = soundingKey (n);
        double lowest = 1e9, highest = -1e9, wheelLowest = 1e9, wheelHighest = -1e9;
        for (double t = n.start + 0.3; t + 0.1 < n.end; t += 0.5)
        {
            const int start = (int) (t * rate), window = (int) (0.08 * rate);
            const double wheel = song.wheelCents (n.channel, t + 0.04);
            double o = 0.0, p = 0.0;
            pitchPair (start, window, hzOf (base + wheel / 100.0), o, p);
            if (o <= 0.0 || p <= 0.0)
            {
                // The note sounds alone, so a reading should be there: none is a failure.
                ok = false;
                std::printf ("| %.2f | %+.1f | - | - | - NO |\n", t, wheel);
                continue;
            }
            const double oc = 1200.0 * std::log2 (o / hzOf (n.key)), pc = 1200.0 * std::log2 (p / hzOf (n.key));
            lowest = std::min (lowest, oc);
            highest = std::max (highest, oc);
            wheelLowest = std::min (wheelLowest, wheel);
            wheelHighest = std::max (wheelHighest, wheel);
            const bool rowOk = std::abs (oc - pc) <= limits.bentCents;
            ok = ok && rowOk;
            worstBentCents = std::max (worstBentCents, std::abs (oc - pc));
            std::printf ("| %.2f | %+.1f | %+.1f | %+.1f | %+.2f%s |\n", t, wheel, oc, pc, oc - pc, rowOk ? "" : " NO");
        }
        if (highest < lowest)
            continue; // nothing was read (said above, row by row)
        // Ours follows the bend: it spans (nearly) what the wheel spans at the same readings; the
        // window's average at the turning points takes a little off.
        const double span = highest - lowest, wheelSpan = wheelHighest - wheelLowest;
        const bool followed = span >= 0.9 * wheelSpan;
        ok = ok && followed;
        std::printf ("bend followed: ours spans %.1f cents where the wheel spans %.1f%s\n", span, wheelSpan, followed ? "" : " NO");
    }
    std::printf ("\nworst pitch difference %.2f cents held%s (limit %.2f), %.2f bent (limit %.2f), worst level difference %.2f dB (limit %.1f): %s\n",
                 worstHeldCents, balanced ? " in the peer's balance" : "", limits.heldCents, worstBentCents, limits.bentCents, worstDb,
                 limits.decibels, ok ? "PASS" : "FAIL");
    if (balanced)
        std::printf ("worst held pitch difference in each renderer's own balance %.2f cents\n", worstRawCents);
    std::printf ("worst release difference %.2f dB (0.2 to 0.5 s after the note-off, against the held level)\n", worstRelease);
    return ok;
}
} // namespace glimmerkey::tools
