/*
 * Scores every template by its dot product with the frame's timbre, scaled down by pitch distance,
 * then derives class, axes, margin and stability from the ranking. Timbre, pitch and rms must
 * already be in the frame. An empty bank leaves the class fields and the run count untouched.
 */
#include "voice/analysis/TemplateMatcher.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
void TemplateMatcher::match (const TemplateBank& bank, float levelHold, TrackerFrame& frame) noexcept
{
    const int count = std::clamp (bank.count, 0, TemplateBank::maxTemplates);
    if (count <= 0)
        return;

    const double fp = frame.pitch > 0.0f ? 440.0 * std::pow (2.0, (frame.pitch - 69.0) / 12.0) : 0.0;
    std::array<double, TemplateBank::maxTemplates> score {};
    for (int i = 0; i < count; ++i)
    {
        double s = 0.0;
        for (int j = 0; j < 16; ++j)
            s += (double) frame.timbre[(size_t) j] * bank.vectors[(size_t) i][(size_t) j];
        if (fp > 0.0 && bank.pitchHz[(size_t) i] > 0.0f)
        {
            // A template one octave from the sung pitch keeps exp(-1.5), about 22 %, of its score;
            // without a pitch on either side the score stays unscaled.
            const double octaves = std::log2 (fp / bank.pitchHz[(size_t) i]);
            s *= std::exp (-1.5 * octaves * octaves);
        }
        score[(size_t) i] = s;
    }

    int best = 0;
    for (int i = 1; i < count; ++i)
        if (score[(size_t) i] > score[(size_t) best])
            best = i;
    int second = -1;
    for (int i = 0; i < count; ++i)
        if (i != best && (second < 0 || score[(size_t) i] > score[(size_t) second]))
            second = i;
    // Stays at -2 when all templates share the best one's class; the margin is then 1, as there is
    // no rival.
    double other = -2.0;
    for (int i = 0; i < count; ++i)
        if (bank.classId[(size_t) i] != bank.classId[(size_t) best])
            other = std::max (other, score[(size_t) i]);

    frame.classId = bank.classId[(size_t) best];
    if (second < 0)
    {
        frame.classFrontness = bank.frontness[(size_t) best];
        frame.classOpenness = bank.openness[(size_t) best];
    }
    else
    {
        // Equal scores give w = 1 and a plain average; a lead of 0.05 gives w = 0.37, leaving the
        // runner-up about 27 %. The runner-up may belong to the same class.
        const double w = std::exp (std::clamp ((score[(size_t) second] - score[(size_t) best]) * 20.0, -20.0, 0.0));
        frame.classFrontness = (float) ((w * bank.frontness[(size_t) second] + bank.frontness[(size_t) best]) / (w + 1.0));
        frame.classOpenness = (float) ((w * bank.openness[(size_t) second] + bank.openness[(size_t) best]) / (w + 1.0));
    }
    frame.classMargin = other <= -1.9 ? 1.0f : (float) std::clamp ((score[(size_t) best] - other) * 4.0, 0.0, 1.0);

    double levelWeight = 1.0;
    if (levelHold > 1e-9f)
    {
        const double dB = 20.0 * std::log10 (std::max ((double) frame.rms, 1e-9) / levelHold);
        // The weight is 0 at 14 dB or more below the held level, 0.5 at -11 dB and 1 from -8 dB
        // up.
        levelWeight = std::clamp ((dB + 14.0) / 6.0, 0.0, 1.0);
    }
    frame.classWeight = (float) (levelWeight * frame.classMargin);

    // The first frame of a class counts as 0, so full stability takes eight repeats after it.
    classRun = frame.classId == lastClass ? classRun + 1 : 0;
    lastClass = frame.classId;
    frame.classStability = std::clamp ((float) classRun / 8.0f, 0.0f, 1.0f);
}
} // namespace glimmerkey::voice
