#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the quick-action bar's eight rows (Ramp, LFO, Strum, Join, Chop, Detune, Arpeggiate,
    Quantize) reach. The folder that owns a row's action declares the row's commands at the row's
    place (declareRow): a press runs the first of its commands the roll's table has, the gear the
    first of its settings commands. The folder may also link its open dialog (raised instead of
    acting while it is visible) or a handler of its own, each with one line. */
struct QuickBarActionLinks
{
    std::array<std::function<juce::Component*()>, 8> openDialog;
    std::array<std::function<void (const RollContext&)>, 8> run, settings;
    std::array<std::vector<const char*>, 8> runCommands, settingsCommands;

    /** The commands of the row at `row` (0 Ramp .. 7 Quantize), the preferred first. */
    void declareRow (int row, std::vector<const char*> runIds, std::vector<const char*> settingsIds)
    {
        if (row < 0 || row >= (int) runCommands.size())
            return;
        runCommands[(size_t) row] = std::move (runIds);
        settingsCommands[(size_t) row] = std::move (settingsIds);
    }
};

namespace quickBarActions
{
/** The command a row's press runs and the one its gear runs (the first of the row's commands the
    roll's table has); empty when the row has none yet. */
const char* runCommand (const RollContext& context, int row);
const char* settingsCommand (const RollContext& context, int row);

/** Whether anything is selected for the bar: a note, the primary note or a pitch point. */
bool hasSelection (const RollContext& context);

/** A press on an action row (the caller has checked the selection). */
void run (const RollContext& context, int row);

/** A press on the gear of a row. */
void openSettings (const RollContext& context, int row);

/** The flip pair: the main button (0) repeats the last flip, the second (1) does the other. */
void flip (const RollContext& context, int button);
} // namespace quickBarActions
} // namespace glimmerkey::pianoroll
