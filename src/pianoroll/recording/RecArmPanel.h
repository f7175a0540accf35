#pragma once

#include "pianoroll/recording/RecordingState.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <vector>

namespace glimmerkey::model
{
struct CCAutomationLane;
}

namespace glimmerkey::processor
{
class WindowFacingProcessor;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollPaintContext;
struct RollState;
class RollGeometry;

/** The panel under the REC ARMED pill: what the next take records (notes or an expression-only
    overdub, the four MPE dimensions, each CC lane) and chips that add a common controller lane
    already armed. Laid out by one function that the painter and the presses share. */
namespace recarmpanel
{
/** Hit kinds of the panel's rows and chips. */
enum RowKind
{
    notesRow = 0,
    expressionRow = 1, ///< id 0 pitch bend, 1 pressure, 2 slide, 3 pan
    ccLaneRow = 2,     ///< id = lane id
    parameterRow = 3,  ///< shown, never pressable
    addChip = 4,       ///< id = controller (-1 pitch bend, -2 aftertouch)
    headingRow = -1,
    plainRow = -2
};

struct Row
{
    juce::String label, sub;
    int kind = plainRow, id = 0;
    bool on = false, enabled = false, indented = false;
    juce::Rectangle<float> box; ///< the row's line
    juce::Rectangle<float> hit; ///< empty unless the row can be toggled
};

struct Chip
{
    juce::String label;
    int controller = 0;
    juce::Rectangle<float> box;
};

struct Inputs
{
    juce::Rectangle<float> pill; ///< empty while recording is not armed
    bool panelOpen = false;
    float gridLeft = 0.0f, rollWidth = 0.0f, scale = 1.0f;
    bool mpeOutput = true;
    RecordFlags flags;
    const std::vector<model::CCAutomationLane>* lanes = nullptr;
    const std::map<int, bool>* armedLanes = nullptr;
};

struct Layout
{
    bool shown = false;
    juce::Rectangle<float> panel, closeButton;
    std::vector<Row> rows;
    std::vector<Chip> chips;
    float chipsTop = 0.0f, footerTop = 0.0f;
};

/** The controllers the chips offer, in order, with their labels. */
struct QuickAdd
{
    const char* label;
    int controller;
};
inline constexpr QuickAdd quickAdds[] = { { "Mod Wheel", 1 }, { "Pitch Bend", -1 }, { "Aftertouch", -2 },
                                          { "Expression", 11 }, { "Breath", 2 },    { "Sustain", 64 } };

/** Whether the processor is armed and the pill shows; the pill's rectangle, else empty. */
juce::Rectangle<float> pillBounds (const RollState& state, const RollGeometry& geometry,
                                   processor::WindowFacingProcessor* processor);

Layout layOut (const Inputs& in);
Inputs inputsOf (const RollContext& context);

/** The pill's panel, drawn while it is wanted and the pill shows. */
juce::Rectangle<int> paint (const RollPaintContext& c, const RecordingState& recording, const std::map<int, bool>& armed);

/** Presses on the pill (left: the panel opens or closes; right: the recording settings) and in the
    open panel (which never lets them through); false for presses elsewhere. */
bool press (const RollContext& context, const RollPress& press);

/** Flips one record flag (kind 0 notes, kind 1 with id 0..3) and stores it in the processor. */
void toggleFlag (const RollContext& context, int kind, int id);
/** Adds a lane for the controller, arms it and shows it in the expression panel (opening it). */
int addArmedLane (const RollContext& context, int controller);
/** Writes every record flag into the processor's recorder. */
void storeFlags (const RollContext& context);
/** The timer's watch of the armed state: repaints when it changes, and the pill while armed (its
    dot pulses). True while armed. */
bool watchArmed (const RollContext& context);
} // namespace recarmpanel
} // namespace glimmerkey::pianoroll
