#pragma once

#include "model/NoteData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace glimmerkey::engines::EquationGen
{
/** The settings of equation notes; the roll keeps one between uses, the dialog edits a copy. */
struct Settings
{
    std::string text = "sin(x)";
    double a = 1.0, b = 1.0, c = 1.0, d = 1.0;
    double xFrom = -6.283185307179586;
    double xTo = 6.283185307179586;
    double startBeat = 0.0;
    double lengthBeats = 16.0;
    bool notesMode = false;      ///< true: one note per step; false: one bending note per piece
    double stepBeats = 0.5;
    bool fitToSpan = true;
    double spanSemitones = 12.0;
    double semitonesPerUnit = 1.0;
    double centrePitch = 60.0;
    double clipSemitones = 12.0;
    double jumpSemitones = 1.0;
    std::int32_t snapMode = 0;   ///< 0 off, 1 semitone, 2 scale / grid
    std::int32_t velocity = 100;
    bool beatsMode = false;      ///< x counts beats from the start
};

struct Result
{
    std::vector<model::NoteData> notes;
    std::string message; ///< empty on success, else the reason
    double yLow = 0.0, yHigh = 0.0;
};

struct Preset
{
    std::string name, formula;
    double a = 1.0, b = 1.0, xFrom = 0.0, xTo = 0.0;
    bool beats = false;
    double length = 0.0; ///< 0 keeps the length
    bool notes = false;
};

/** Fractional pitch in, snapped pitch out. */
using PitchSnap = std::function<double (double)>;

/** The most notes one run makes. */
constexpr std::size_t maxNotes = 4096;
/** Visits and samples one whole run may spend: sampling runs on the message thread at every
    keystroke, and the per-sample caps alone would let a long range of a costly formula take
    minutes. Past either, the run stops with a message. */
constexpr std::int64_t maxRunVisits = 20000000;
constexpr std::int64_t maxRunSamples = 1000000;
} // namespace glimmerkey::engines::EquationGen

namespace glimmerkey::engines
{
/** The notes an equation makes over its range; every failure is the result's message, no notes. */
EquationGen::Result equationToNotes (const EquationGen::Settings& settings, const EquationGen::PitchSnap& snap);

/** The 14 built-in presets, built once. */
const std::vector<EquationGen::Preset>& equationPresets();

struct PiecePoint
{
    double beat = 0.0, pitch = 0.0;
};

/** Ramer-Douglas-Peucker on vertical distance; the first and last points always stay. */
std::vector<PiecePoint> simplifyPiecePoints (const std::vector<PiecePoint>& points, double tolerance);
} // namespace glimmerkey::engines
