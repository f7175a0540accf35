#pragma once

#include "pianoroll/core/RollReleaseRouter.h"

#include <cstdint>
#include <functional>

namespace glimmerkey::pianoroll
{
/** A right-button press armed for a quick delete (of a note or a pitch point), and the menus a
    held press asks for instead. The right-button press that arms them fills this state. */
struct QuickDeleteState
{
    /** A tap shorter than this deletes; a longer hold opens the menu. */
    static constexpr std::uint32_t tapMs = 250;

    bool noteArmed = false;
    int noteId = -1;
    float noteX = 0.0f, noteY = 0.0f;
    std::uint32_t notePressMs = 0;

    bool pointArmed = false;
    int pointNoteId = -1, pointIndex = -1;
    float pointX = 0.0f, pointY = 0.0f;
    std::uint32_t pointPressMs = 0;

    bool noteMenuPending = false;
    int noteMenuNoteId = -1;
    float noteMenuX = 0.0f, noteMenuY = 0.0f;

    bool pointMenuPending = false;
    int pointMenuNoteId = -1, pointMenuIndex = -1;
    float pointMenuX = 0.0f, pointMenuY = 0.0f;

    /** Shows the menu of a pitch point at the press that asked for it (`x`, `y` in the roll's
        coordinates); the folder that builds it sets this once (empty: no menu). */
    std::function<void (const RollContext&, int noteId, int pointIndex, float x, float y)> showPointMenu;
};

/** Opens the menu of a pitch point that still exists at the press `x`, `y` (the roll's
    coordinates), through `QuickDeleteState::showPointMenu`. */
void showPointMenu (const RollContext& context, int noteId, int pointIndex, float x, float y);

/** Deletes the pressed pitch point, or every selected point when it is one of them, as one undo
    step. A note's first and last points are its start and end: they stay, and a toast says so. */
void deletePitchPoints (const RollContext& context, int noteId, int pointIndex);

/** A quick tap on a note deletes it with the delete flash (one undo step); a hold asks for the
    note menu. */
ReleaseOutcome releaseQuickDeleteNote (const RollContext& context, const RollPress& release);
/** The same for a pitch point. */
ReleaseOutcome releaseQuickDeletePoint (const RollContext& context, const RollPress& release);
/** Opens the note menu a held press asked for. */
ReleaseOutcome releaseNoteMenu (const RollContext& context, const RollPress& release);
/** Opens the point menu a press asked for at its release. */
ReleaseOutcome releasePointMenu (const RollContext& context, const RollPress& release);
} // namespace glimmerkey::pianoroll
