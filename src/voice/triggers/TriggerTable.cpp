/*
 * Converts the taught pads into the records the detector matches against, then hands them to the
 * engine. A first pass over the pads copies the settings and gathers the mean and variance of the
 * takes. Those statistics are then compared across pads to find the dimensions that tell them
 * apart. A last pass needs that comparison for the weights, and needs the weights for the
 * similarity floors, so the three stages must keep this order. The table is rebuilt whole, and
 * pads beyond the detector's slot limit are left out.
 */
#include "voice/triggers/TriggerTable.h"

#include "voice/engine/TriggerDetector.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
constexpr int dims = TriggerSlot::featureSize;
constexpr int maxPads = TriggerDetector::maxSlots;
constexpr int maxTakes = VoiceTrigger::maxTakes;

// The decision values that depend on a pad's type. All but the margin are copied into the slot;
// the margin is subtracted when the similarity floor is set.
struct TypeRow
{
    float singingVeto, brightnessTolerance, quietAllowanceDb, sustainFactor;
    int decisionFrames;
    float margin;
};

TypeRow typeRow (int type) noexcept
{
    switch (type)
    {
        case triggerKick: return { 0.9f, 0.2f, 24.0f, 0.0f, 2, 0.12f };
        case triggerSnare: return { 0.8f, 0.12f, 22.0f, 0.0f, 2, 0.09f };
        case triggerHiHat: return { 0.78f, 0.08f, 12.0f, 0.3f, 1, 0.09f };
        case triggerClick: return { 0.8f, 0.08f, 14.0f, 0.0f, 1, 0.09f };
        // The Reject row has the largest veto, brightness and quietness values of the table, so
        // noises of widely differing tone and level can still match.
        case triggerReject: return { 2.0f, 1.0f, 60.0f, 0.0f, 1, 0.09f };
        default: return { 0.8f, 0.08f, 20.0f, 0.0f, 2, 0.09f };
    }
}

// Working memory of fixed size, so building needs no heap. The takes stay here until the last pass
// because the statistics of all pads come first.
struct Scratch
{
    std::array<std::array<std::array<float, dims>, maxTakes>, maxPads> bank {};
    std::array<std::array<double, dims>, maxPads> mean {}, variance {};
    std::array<double, dims> global {};
};

} // namespace

void buildTriggerTable (const std::vector<VoiceTrigger>& pads, double hopMs, TriggerTable& table) noexcept
{
    // On the stack, not thread-local: the plug-in's thread-local storage must stay small enough for
    // a host to load it after start-up (its fault guard's thread-locals make all of it static).
    Scratch s;
    // Slots past the pad count go back to their defaults, so a deleted pad leaves nothing behind
    // in a reused table.
    table = TriggerTable {};
    const int padCount = std::min ((int) pads.size(), maxPads);
    table.count = padCount;

    for (int p = 0; p < padCount; ++p)
    {
        const auto& pad = pads[(size_t) p];
        auto& slot = table.slots[(size_t) p];
        const int type = effectiveTriggerType (pad);
        const auto row = typeRow (type);
        slot.weights.fill (1.0f);
        slot.note = std::clamp (pad.note, 0, 127);
        slot.cutSelf = pad.cutSelf;
        slot.velocityFromHit = pad.velocityFromHit;
        // Two counts are in play: the pad's templateCount is the number of hits averaged into its
        // template and enables the slot, while the slot's templateCount, set below, is the number
        // of takes to match.
        slot.enabled = pad.templateCount >= 1;
        slot.pitchedVeto = row.singingVeto;
        slot.brightTolerance = row.brightnessTolerance;
        slot.quietMarginDb = row.quietAllowanceDb;
        slot.sustainRatio = row.sustainFactor;
        slot.minFrames = row.decisionFrames;
        // This reads the type set on the pad, not the effective type used for the row above.
        slot.holdBack = pad.type == triggerReject;
        const double guard = std::isfinite (pad.guardMs) ? pad.guardMs : 30.0;
        // A guard of 30 ms at a hop of 5 ms gives 6 frames. A hop below 1 ms counts as 1, which
        // prevents a division by zero, and the result is at least one frame.
        slot.guardFrames = std::max (1, (int) std::lround (guard / std::max (hopMs, 1.0)));

        const int n = std::clamp (pad.takeCount, 0, maxTakes);
        slot.templateCount = n;
        for (int i = 0; i < n; ++i)
        {
            auto& v = s.bank[(size_t) p][(size_t) i];
            std::copy (pad.bank[(size_t) i].begin(), pad.bank[(size_t) i].end(), v.begin());
            // The last dimension is set after the copy and holds the brightness divided by 4, so
            // 0.6 becomes 0.15.
            v[dims - 1] = pad.takeBrightness[(size_t) i] / 4.0f;
        }
        for (int d = 0; d < dims; ++d)
        {
            // The variance divides by n, not n - 1: takes of 0.2 and 0.4 give a mean of 0.3 and a
            // variance of 0.01. Without takes both stay 0.
            double m = 0.0, var = 0.0;
            if (n > 0)
            {
                for (int i = 0; i < n; ++i)
                    m += s.bank[(size_t) p][(size_t) i][(size_t) d];
                m /= n;
                for (int i = 0; i < n; ++i)
                {
                    const double e = s.bank[(size_t) p][(size_t) i][(size_t) d] - m;
                    var += e * e;
                }
                var /= n;
            }
            s.mean[(size_t) p][(size_t) d] = m;
            s.variance[(size_t) p][(size_t) d] = var;
        }

        // A range needs two takes; with fewer, the slot keeps its default ranges.
        if (pad.takeCount >= 2)
        {
            // The lows start at the top of their scale and the highs at the bottom, so the first
            // take sets both ends.
            float lo = 0.0f, hi = -100.0f, bLo = 1.0f, bHi = 0.0f, tLo = 2.0f, tHi = -2.0f;
            double diff = 0.0;
            for (int i = 0; i < n; ++i)
            {
                lo = std::min (lo, pad.takeDb[(size_t) i]);
                hi = std::max (hi, pad.takeDb[(size_t) i]);
                bLo = std::min (bLo, pad.takeBrightness[(size_t) i]);
                bHi = std::max (bHi, pad.takeBrightness[(size_t) i]);
                const float t = triggerTilt (s.bank[(size_t) p][(size_t) i].data());
                tLo = std::min (tLo, t);
                tHi = std::max (tHi, t);
                // This sums how far each hit's peak rose above its level at the decision. Rises of
                // 6 and 4 dB average to a headroom of 5 dB, which is held to 0..18 below.
                diff += pad.takeDb[(size_t) i] - pad.takeDbE[(size_t) i];
            }
            slot.levelDb = lo;
            slot.levelTopDb = hi;
            slot.velocityHeadroomDb = (float) std::clamp (diff / n, 0.0, 18.0);
            slot.brightLow = bLo;
            slot.brightHigh = bHi;
            slot.tiltLow = tLo;
            slot.tiltHigh = tHi;
        }
        std::copy (pad.templ.begin(), pad.templ.end(), slot.shape.begin());
    }

    // Dimensions that separate the well-taught pads from each other weigh more.
    s.global.fill (1.0);
    // Only pads with three or more takes have a spread worth comparing, and it takes two such pads
    // to compare; otherwise the factors stay at 1.
    int taught = 0;
    for (int p = 0; p < padCount; ++p)
        if (pads[(size_t) p].takeCount >= 3)
            ++taught;
    if (taught >= 2)
        for (int d = 0; d < dims; ++d)
        {
            double m = 0.0, within = 0.0;
            for (int p = 0; p < padCount; ++p)
                if (pads[(size_t) p].takeCount >= 3)
                {
                    m += s.mean[(size_t) p][(size_t) d];
                    within += s.variance[(size_t) p][(size_t) d];
                }
            m /= taught;
            within /= taught;
            double between = 0.0;
            for (int p = 0; p < padCount; ++p)
                if (pads[(size_t) p].takeCount >= 3)
                {
                    const double e = s.mean[(size_t) p][(size_t) d] - m;
                    between += e * e;
                }
            between /= taught;
            // The factor grows with the spread between pads relative to the spread within them.
            // Means of 0.2 and 0.6 give a between of 0.04; with a within of 0.02 the factor is
            // 2.35, and with 0.01 it is capped at 3. A dimension where the pads agree drops to
            // 0.35. The small minimum keeps the division finite.
            s.global[(size_t) d] = std::min (3.0, 0.35 + between / std::max (within, 0.000001));
        }

    for (int p = 0; p < padCount; ++p)
    {
        const auto& pad = pads[(size_t) p];
        auto& slot = table.slots[(size_t) p];
        const int n = slot.templateCount;
        if (pad.takeCount >= 3)
        {
            double total = 0.0;
            for (int d = 0; d < dims; ++d)
                total += s.variance[(size_t) p][(size_t) d];
            // A tenth of the pad's average variance is added to each divisor, so a dimension that
            // never varied cannot take over: it weighs about 11 times as much as one of average
            // variance, before the factor across pads.
            const double eps = 0.1 * total / dims + 0.000001;
            for (int d = 0; d < dims; ++d)
                slot.weights[(size_t) d] = (float) (s.global[(size_t) d] / (s.variance[(size_t) p][(size_t) d] + eps));
        }
        for (int i = 0; i < n; ++i)
            slot.templates[(size_t) i] = s.bank[(size_t) p][(size_t) i];

        // Each take is scored against its nearest other take, and the worst of these scores sets
        // the floor. If A and B agree at 0.95, A and C at 0.85 and B and C at 0.80, the nearest
        // scores are 0.95, 0.95 and 0.85; a snare's margin of 0.09 then gives 0.76. The weights
        // and templates must already be in the slot. A take is not compared with itself, since
        // that would score 1.
        if (n >= 3)
        {
            double worst = 1.0;
            for (int i = 0; i < n; ++i)
            {
                double best = -1.0;
                for (int j = 0; j < n; ++j)
                    if (j != i)
                        best = std::max (best, triggerCosine (slot.templates[(size_t) i].data(), slot.templates[(size_t) j].data(), dims,
                                                              slot.weights.data()));
                worst = std::min (worst, best);
            }
            const double margin = typeRow (effectiveTriggerType (pad)).margin;
            slot.similarityFloor = (float) std::clamp (worst - margin, 0.52, 0.92);
        }
        else
        {
            // With fewer than three takes the agreement says too little, so a fixed floor is used.
            slot.similarityFloor = 0.7f;
        }
        // A taught Reject pad counts here as well, since enabling does not look at the type.
        table.anyTemplate = table.anyTemplate || slot.enabled;
    }
}

bool computeTriggerFeatures (const std::vector<VoiceTrigger>& pads, VoicePanelEngine& engine, bool triggersOn)
{
    TriggerTable table;
    buildTriggerTable (pads, engine.getHopMs(), table);
    // The slots are loaded before the flag is set, so switching on does not run ahead of the
    // records it needs.
    engine.loadTriggerSlots (table.slots, table.count);
    const bool active = triggersOn && table.anyTemplate;
    // The flag is written on each call, so clearing the last taught pad switches the triggers off
    // too.
    engine.liveSettings().triggersActive.exchange (active);
    return active;
}
} // namespace glimmerkey::voice
