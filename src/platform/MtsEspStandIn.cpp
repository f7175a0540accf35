#include "platform/MtsEspStandIn.h"

#include <cmath>

namespace glimmerkey::platform
{
MtsEspStandIn::MtsEspStandIn()
{
    for (int k = 0; k < 128; ++k)
        setRetuning (k, 0.0);
    previous = installedForTesting();
    installForTesting (this);
}

MtsEspStandIn::~MtsEspStandIn()
{
    installForTesting (previous); // whichever stand-in was there before, or the library

}

void MtsEspStandIn::setRetuning (int key, double semitones)
{
    if (key < 0 || key > 127)
        return;
    // Key 69 raised by 12 semitones gives 440 * 2^1 = 880 Hz.
    frequencies[(size_t) key] = 440.0 * std::pow (2.0, (key + semitones - 69.0) / 12.0);
}
} // namespace glimmerkey::platform
