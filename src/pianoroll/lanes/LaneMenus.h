#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::model
{
struct CCAutomationLane;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

namespace lanemenus
{
/** The controller codes the source picker hands on: 0..127 a CC, -1 the pitch wheel, -2 channel
    pressure, -99 learn from a controller. */
constexpr int learnCode = -99;

/** The lane menu of a CC lane (learn, controller, channel, colour, delete). */
juce::PopupMenu buildLaneMenu (const model::CCAutomationLane& lane, bool learning);
/** What the lane menu's choice does to the lane (looked up again by id; a gone lane is left). */
void applyLaneMenuChoice (const RollContext& context, int laneId, int chosen);

/** The controller-source picker (the add chip and "Change CC Number..."). */
juce::PopupMenu buildSourcePicker();
/** The controller code of a picker result; false for a dismissed menu or an unknown id. */
bool sourceCodeOf (int result, int& code) noexcept;
/** The add chip's choice: a new lane for the controller (or one that learns), shown at once. */
void addLaneFor (const RollContext& context, int code);

/** The name a lane takes from its controller. */
juce::String controllerLaneName (int controller);

void showLaneMenu (const RollContext& context, int laneId);
/** The controller picker for a new lane, beside the "+" chip (`chip`, in the roll): a menu as tall
    as this one opened at the pointer would sit under it and open the sub-menu there. */
void showAddLaneMenu (const RollContext& context, juce::Rectangle<float> chip);

/** Lane learn: the lane waits for the next controller arriving at the plug-in's MIDI input. */
void startLearn (const RollContext& context, int laneId);
void cancelLearn (const RollContext& context);
/** The timer's poll: takes the controller that arrived, or gives up after `learnTimeoutMs` and
    says so; true while a lane still waits. */
bool pollLearn (const RollContext& context);
constexpr std::uint32_t learnTimeoutMs = 10000;
} // namespace lanemenus
} // namespace glimmerkey::pianoroll
