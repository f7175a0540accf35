#pragma once

#include "model/NoteData.h"

// Short builders for the curve points the model tests write by the dozen. They live at global scope
// so every test of a program shares one definition.

/** A pitch point at a note-relative time, `original` marking a recorded one. */
inline glimmerkey::model::PitchPoint pp (double time, double pitch, bool original = false)
{
    glimmerkey::model::PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    p.original = original;
    return p;
}

/** An expression or CC point. */
inline glimmerkey::model::AutomationPoint ap (double time, double value)
{
    glimmerkey::model::AutomationPoint p;
    p.time = time;
    p.value = value;
    return p;
}
