#pragma once

#include "engines/equation/CompiledEquation.h"

#include <string>
#include <vector>

namespace glimmerkey::engines
{
namespace EquationGen
{
struct Settings;
}

/** The longest equation text accepted, in bytes. */
constexpr std::size_t maxEquationTextBytes = 4000;

/** Compiles the whole typed text of the settings: statements, definitions, condition and y. Never
    throws; usable when the error is empty and the y root is 0 or more. */
CompiledEquation equationCompile (const EquationGen::Settings& settings);
CompiledEquation equationCompile (const std::string& text);

/** The same without flat programs: every sample walks the tree node by node. Slower; the
    reference the programs must match value for value and visit for visit. */
CompiledEquation equationCompileTree (const std::string& text);

/** Cuts at every separator outside brackets; the last piece is always returned, even empty. */
std::vector<std::string> splitTopLevel (const std::string& text, const std::string& separators);

/** Replaces typographic characters with the ASCII the parser reads; line breaks inside "{ }"
    become commas. */
std::string normaliseEquationText (const std::string& text);
} // namespace glimmerkey::engines
