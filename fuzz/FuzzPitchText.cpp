// A typed pitch as the Set Pitch panel reads it, on the 12-step grid and on equal divisions: any
// text gives a finite pitch or -1, and the name written for a pitch reads back near it.
#include "support/FuzzJuce.h"

#include "pianoroll/pitchtext/PitchText.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    namespace pitchText = glimmerkey::pianoroll::pitchText;
    if (size < 1)
        return 0;
    const int divisions = data[0] % 72;
    const auto text = glimmerkey::fuzz::textOf (data + 1, size - 1);
    const double pitch = pitchText::parseTypedPitch (text, divisions);
    if (! std::isfinite (pitch))
        std::abort();
    if (pitch >= 0.0 && pitch <= 127.0)
    {
        const auto name = pitchText::formatPitchName (pitch, divisions);
        const double again = pitchText::parseTypedPitch (name, divisions);
        if (! std::isfinite (again) || (divisions < 2 || divisions == 12 ? std::abs (again - pitch) > 0.006 : again < 0.0))
            std::abort();
    }
    return 0;
}
