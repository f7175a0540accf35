#include "platform/MtsEspClient.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::platform
{
namespace
{
double equalTempered (int key) { return 440.0 * std::pow (2.0, (key - 69) / 12.0); }
} // namespace

MtsEspClient::MtsEspClient() : source (MtsEspSource::current())
{
    if (source.isLoaded())
    {
        source.registerClient();
        registered = true;
    }
}

MtsEspClient::~MtsEspClient()
{
    if (registered)
        source.deregisterClient();
}

bool MtsEspClient::hasMaster() const
{
    return source.isLoaded() && source.hasMaster();
}

double MtsEspClient::frequency (int key) const
{
    key = std::clamp (key, 0, 127);
    if (hasMaster())
        if (const auto* table = source.noteFrequencies())
        {
            // A zero, negative or non-finite entry falls through to 12-TET, so retuningSemitones()
            // takes the logarithm of a positive ratio.
            const double hz = table[key];
            if (std::isfinite (hz) && hz > 0.0)
                return hz;
        }
    return equalTempered (key);
}

double MtsEspClient::retuningSemitones (int key) const
{
    if (! hasMaster())
        return 0.0;
    key = std::clamp (key, 0, 127);
    // An entry of 880 Hz for key 69 gives 12 * log2 (880 / 440) = 12.
    const double semitones = 12.0 * std::log2 (frequency (key) / equalTempered (key));
    return std::isfinite (semitones) ? semitones : 0.0;
}

juce::String MtsEspClient::scaleName() const
{
    if (! hasMaster())
        return {};
    return source.offersScaleName() ? source.scaleName() : ownName;
}
} // namespace glimmerkey::platform
