#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** The practice notes of the help card: a small area of five rows where a newcomer tries out
    pitch points on a few notes without touching the sketch (fetched with
    `folderStates.get<HelpPracticeState>()`). Whoever draws the area sets `area` and the notes;
    while `area` is empty nothing can be hit. */
struct HelpPracticeState
{
    struct Point
    {
        float x = 0.0f; ///< 0..1 along the note
        float y = 0.0f; ///< -1..1 about the row's middle, up positive
    };
    struct Note
    {
        int row = 0;          ///< 0..4 from the top
        float start = 0.0f;   ///< fractions of the area's width past its 22 px margin
        float length = 0.0f;
        std::vector<Point> points; ///< kept sorted by x
    };
    juce::Rectangle<float> area;
    std::vector<Note> notes;
};

namespace helppractice
{
inline constexpr int rowCount = 5;
inline constexpr float leftMargin = 22.0f;

/** The first practice note whose span and row hold (x, y), or -1. */
int noteAt (const HelpPracticeState& practice, float x, float y);
/** Adds the point under (x, y) to the practice note there, keeping its points in order; false
    when no practice note is under the pointer. */
bool addPointAt (HelpPracticeState& practice, float x, float y);
/** The double-click slot: with the help card open, a double-click on a practice note adds a point. */
bool doubleClick (const RollContext& context, const RollPress& press);
} // namespace helppractice
} // namespace glimmerkey::pianoroll
