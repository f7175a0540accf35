#include "editor/takes/CCLaneLearn.h"

#include "model/NoteSequence.h"

namespace glimmerkey::editor
{
bool CCLaneLearn::check (model::NoteSequence& main, int counter, int controller, int channel)
{
    if (lane < 0 || counter == seen)
        return false;
    seen = counter;
    const auto name = model::NoteSequence::midiControllerName (controller);
    main.changeCCLane (lane, [&] (model::CCAutomationLane& l) {
        l.controller = controller;
        l.channel = channel;
        l.name = name;
    });
    lane = -1;
    return true;
}
} // namespace glimmerkey::editor
