#include "soundfont/NoteComparison.h"

#include "soundfont/MidiTimeline.h"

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

std::vector<Note> notesOf (const juce::MidiFile& file)
{
    const auto seq = MidiTimeline::inSeconds (file);
    std::vector<Note> notes;
    std::vector<std::pair<double, int>> bends; // time, channel
    int programs[17] {};
    for (int i = 0; i < seq.getNumEvents(); ++i)
    {
        const auto* e = seq.getEventPointer (i);
        if (e->message.isProgramChange())
            programs[e->message.getChannel()] = e->message.getProgramChangeNumber();
        if (e->message.isPitchWheel() && e->message.getPitchWheelValue() != 8192)
            bends.push_back ({ e->message.getTimeStamp(), e->message.getChannel() });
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
        for (const auto& [t, ch] : bends)
            n.bent = n.bent || (ch == n.channel && t > n.start && t < n.end);
        for (const auto& other : notes)
            if (&other != &n && other.start < n.end + 0.3 && other.end + 0.3 > n.start)
                n.alone = false;
    }
    return notes;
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

double NoteComparison::estimatePitch (const std::vector<float>& x, int start, int length, double rate, double expectedHz)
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
    double own = 0.0;
    for (int i = 0; i < length; ++i)
        own += (double) x[(std::size_t) (start + i)] * x[(std::size_t) (start + i)];
    for (int lag = 1; lag <= maxLag + 1; ++lag)
    {
        double cross = 0.0, later = 0.0;
        for (int i = 0; i < length; ++i)
        {
            const double a = x[(std::size_t) (start + i)], b = x[(std::size_t) (start + i + lag)];
            cross += a * b;
            later += b * b;
        }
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
    // The normalised curve picks the period (no octave slips); the fraction between lags comes from
    // the plain difference, whose dip is a parabola about the true period: the normalisation's
    // weight by the lag tilts it, and its vertex then lies a few tenths of a cent off (0.4 cents
    // at 1 kHz), more than the renders are compared to.
    // Around the dip the copy keeps the gain fitted at it: with one gain the three are a plain
    // difference, a parabola, where each lag's own fit would bend it (0.2 cents at 1.5 kHz).
    const double gain = gains[(std::size_t) best];
    const auto differenceAt = [&] (int lag) {
        double sum = 0.0;
        for (int i = 0; i < length; ++i)
        {
            const double diff = x[(std::size_t) (start + i)] - gain * x[(std::size_t) (start + i + lag)];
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
                              double rate, Limits limits, const RuleDifference& rules, const PeerBalanced& balanced)
{
    const auto notes = notesOf (midi);
    // Pitch is read per channel: layers panned apart (stereo pianos) are two recordings, and a mix
    // of them would weigh their detuning by each renderer's pan law.
    const std::vector<float> a[2] { channelOf (ours, 0), channelOf (ours, 1) };
    const std::vector<float> b[2] { channelOf (peer, 0), channelOf (peer, 1) };
    /** Ours against the peer in cents on the channel where they differ most; 0 Hz when unclear. */
    const auto pitchPair = [&] (int start, int window, double expected, double& oursHz, double& peerHz) {
        oursHz = peerHz = 0.0;
        double worst = -1.0;
        for (int c = 0; c < 2; ++c)
        {
            const double o = estimatePitch (a[c], start, window, rate, expected), p = estimatePitch (b[c], start, window, rate, expected);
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
        const double expected = hzOf (n.key);
        const bool pitched = n.channel != 10;
        double oursHz = 0.0, peerHz = 0.0;
        if (pitched)
            pitchPair (start, window, expected, oursHz, peerHz);
        const double rule = rules (n.channel == 10 ? 128 : 0, n.channel == 10 ? 0 : n.program, n.key, n.velocity, n.end - n.start,
                                   (double) start / rate - n.start, (double) length / rate);
        const double diff = energyDb (ours, start, length) - energyDb (peer, start, length) - rule;
        // The release: 0.2 to 0.5 s after the note-off, against the held level, ours less the
        // peer's (NaN where the peer has fallen below -60 dB there and the figure means nothing).
        const int tail = (int) ((n.end + 0.2) * rate), tailLength = (int) (0.3 * rate);
        const double peerTail = energyDb (peer, tail, tailLength) - energyDb (peer, start, length);
        const double oursTail = energyDb (ours, tail, tailLength) - energyDb (ours, start, length);
        const double releaseDiff = peerTail > -60.0 ? oursTail - peerTail : std::nan ("");
        Row row { &n, oursHz, peerHz, diff, rule, releaseDiff };
        if (pitched && balanced)
        {
            // The note alone from its note-on, read over the same window (the channel where the
            // two differ most, as above).
            const int noteStart = (int) (n.start * rate), offset = start - noteStart;
            const auto alone = balanced (0, n.program, n.key, n.velocity, n.end - n.start,
                                         (double) (offset + window) / rate + 2.0 * (1.3 / expected) + 0.01);
            double worst = -1.0;
            for (int c = 0; c < juce::jmin (2, alone.getNumChannels()); ++c)
            {
                const double o = estimatePitch (channelOf (alone, c), offset, window, rate, expected);
                const double p = estimatePitch (b[c], start, window, rate, expected);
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
    if (rows.empty())
    {
        std::printf ("no notes sound alone: nothing to compare\n");
        return false;
    }
    auto sorted = levelDiffs;
    std::sort (sorted.begin(), sorted.end());
    const double offset = sorted[sorted.size() / 2];

    bool ok = true;
    double worstHeldCents = 0.0, worstBentCents = 0.0, worstDb = 0.0;
    std::printf ("| ch | key | start s | ours Hz | peer Hz | cents | cents, peer's balance | gain rules dB | level dB (less rules, vs median %+.1f) | release dB | ok |\n"
                 "|---|---|---|---|---|---|---|---|---|---|---|\n", offset);
    double worstRawCents = 0.0;
    double worstRelease = 0.0;
    for (const auto& r : rows)
    {
        const bool pitched = r.oursHz > 0.0 && r.peerHz > 0.0;
        const double rawCents = pitched ? 1200.0 * std::log2 (r.oursHz / r.peerHz) : 0.0;
        const bool inBalance = r.balancedHz > 0.0 && r.balancedPeerHz > 0.0;
        const double balancedCents = inBalance ? 1200.0 * std::log2 (r.balancedHz / r.balancedPeerHz) : 0.0;
        const double cents = balanced && pitched ? balancedCents : rawCents;
        worstRawCents = std::max (worstRawCents, std::abs (rawCents));
        const double level = r.levelDiff - offset;
        const bool pitchOk = r.note->channel == 10 || (pitched && (! balanced || inBalance) && std::abs (cents) <= limits.heldCents);
        const bool rowOk = pitchOk && std::abs (level) <= limits.decibels;
        ok = ok && rowOk;
        worstHeldCents = std::max (worstHeldCents, std::abs (cents));
        worstDb = std::max (worstDb, std::abs (level));
        const auto release = std::isnan (r.releaseDiff) ? juce::String ("-") : juce::String::formatted ("%+.2f", r.releaseDiff);
        if (! std::isnan (r.releaseDiff))
            worstRelease = std::max (worstRelease, std::abs (r.releaseDiff));
        const auto balancedText = inBalance ? juce::String::formatted ("%+.2f", balancedCents) : juce::String ("-");
        std::printf ("| %d | %d | %.2f | %.2f | %.2f | %+.2f | %s | %+.2f | %+.2f | %s | %s |\n", r.note->channel, r.note->key, r.note->start,
                     r.oursHz, r.peerHz, rawCents, balancedText.toRawUTF8(), r.rule, level, release.toRawUTF8(), rowOk ? "yes" : "NO");
    }

    // Notes under a moving wheel: the pitch along the note, both renders.
    for (const auto& n : notes)
    {
        if (! n.bent)
            continue;
        std::printf ("\nbent note ch %d key %d: pitch along the note (cents above the key)\n| t s | ours | peer | diff |\n|---|---|---|---|\n", n.channel, n.key);
        double lowest = 1e9, highest = -1e9;
        for (double t = n.start + 0.3; t + 0.1 < n.end; t += 0.5)
        {
            const int start = (int) (t * rate), window = (int) (0.08 * rate);
            const double expected = hzOf (n.key + 1.0);
            double o = 0.0, p = 0.0;
            pitchPair (start, window, expected, o, p);
            if (o <= 0.0 || p <= 0.0)
                continue;
            const double oc = 1200.0 * std::log2 (o / hzOf (n.key)), pc = 1200.0 * std::log2 (p / hzOf (n.key));
            lowest = std::min (lowest, oc);
            highest = std::max (highest, oc);
            const bool rowOk = std::abs (oc - pc) <= limits.bentCents;
            ok = ok && rowOk;
            worstBentCents = std::max (worstBentCents, std::abs (oc - pc));
            std::printf ("| %.2f | %+.1f | %+.1f | %+.2f%s |\n", t, oc, pc, oc - pc, rowOk ? "" : " NO");
        }
        std::printf ("bend followed: ours spans %.1f cents\n", highest - lowest);
        ok = ok && highest - lowest > 180.0;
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
