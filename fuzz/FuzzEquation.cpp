// Equation texts as typed into the equation dialog: compiled, evaluated and sampled into notes.
#include "support/FuzzJuce.h"

#include "dialogs/engines/equation/EquationCompile.h"
#include "dialogs/engines/equation/EquationEvaluate.h"
#include "dialogs/engines/equation/EquationGen.h"

#include <string>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::dialogs;
    EquationGen::Settings settings;
    settings.text.assign (reinterpret_cast<const char*> (data), size);

    // The parser alone, on text that skipped the statement splitter and the normaliser.
    CompiledEquation raw;
    raw.parseText (settings.text);

    auto compiled = equationCompile (settings);
    if (! compiled.error.empty())
        return 0;
    for (double beat : { 0.0, 0.5, 3.25, 16.0, -1.0e300 })
        (void) equationSampleAt (compiled, settings, beat);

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
