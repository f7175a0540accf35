// Equation texts as typed into the equation dialog: compiled, evaluated and sampled into notes.
#include "support/FuzzJuce.h"

#include "engines/equation/EquationCompile.h"
#include "engines/equation/EquationEvaluate.h"
#include "engines/equation/EquationGen.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::engines;
    EquationGen::Settings settings;
    settings.text.assign (reinterpret_cast<const char*> (data), size);

    // The parser alone, on text that skipped the statement splitter and the normaliser.
    CompiledEquation raw;
    raw.parseText (settings.text);

    auto compiled = equationCompile (settings);
    if (! compiled.error.empty())
        return 0;
    // The flat programs must give the tree walk's value and visit count, bit for bit.
    auto walk = equationCompileTree (settings.text);
    for (double beat : { 0.0, 0.5, 3.25, 16.0, -1.0e300 })
    {
        const auto fast = equationSampleAt (compiled, settings, beat);
        const auto slow = equationSampleAt (walk, settings, beat);
        const bool same = (std::isnan (fast) && std::isnan (slow)) || std::memcmp (&fast, &slow, sizeof fast) == 0;
        if (! same || compiled.visits != walk.visits)
            std::abort();
    }

    // A short range keeps each input quick; both output modes and a snap function run.
    settings.lengthBeats = 2.0;
    settings.snapMode = (int) (size % 3);
    (void) equationToNotes (settings, [] (double p) { return p; });
    settings.notesMode = true;
    settings.stepBeats = 0.125;
    settings.beatsMode = true;
    (void) equationToNotes (settings, {});
    return 0;
}
