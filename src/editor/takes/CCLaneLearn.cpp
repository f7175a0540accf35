#include "editor/takes/CCLaneLearn.h"

#include "model/NoteSequence.h"

namespace glimmerkey::editor
{
bool CCLaneLearn::check (model::NoteSequence& main, int counter, int controller, int channel)
{
    if (lane < 0 || counter == seen)
        return false;
    seen = counter;
    if (auto* l = main.editCCLane (lane); l != nullptr)
    {
        l->controller = controller;
        l->channel = channel;
        l->name = model::NoteSequence::midiControllerName (controller);
    }
    lane = -1;
    return true;
}
} // namespace glimmerkey::editor
