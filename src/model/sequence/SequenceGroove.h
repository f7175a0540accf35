#pragma once

namespace glimmerkey::model
{

/** The groove values a sequence carries through undo and redo (written by the piano roll). */
struct SequenceGroove
{
    float swing = 0.0f;
    float curve = 0.0f;
    int stepsPerBeat = 4;
    bool active = false;
};

} // namespace glimmerkey::model
