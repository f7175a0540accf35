#pragma once

#include "engines/equation/EquationCompile.h"
#include "engines/equation/EquationEvaluate.h"
#include "engines/equation/EquationGen.h"

#include <string>

namespace glimmerkey::fixtures
{
/** y of a text at one x (sliders a..d as given), through the same path the notes take. */
inline double equationY (const std::string& text, double x, double a = 1, double b = 1, double c = 1, double d = 1)
{
    engines::EquationGen::Settings s;
    s.text = text;
    s.beatsMode = true;
    s.xFrom = x;
    s.startBeat = 0.0;
    s.a = a;
    s.b = b;
    s.c = c;
    s.d = d;
    auto eq = engines::equationCompile (s);
    return engines::equationSampleAt (eq, s, 0.0);
}

inline std::string equationError (const std::string& text)
{
    return engines::equationCompile (text).error;
}

inline std::string repeated (const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}
} // namespace glimmerkey::fixtures
