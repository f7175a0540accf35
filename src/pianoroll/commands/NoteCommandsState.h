#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the note menu worked out when it was built, handed to its commands with the chosen id.
    The commands look every note up again: the menu may answer long after it opened. */
struct NoteMenuContext
{
    int noteId = -1;
    int underneathNoteId = -1;
    int pointRangeFirst = -1, pointRangeLast = -1;
    bool wholeNoteRange = false; ///< fewer than two pitch points: the range of a curve still to come
    int lfoIndex = -1;
    int segmentFirst = -1, segmentLast = -1;
};

/** A right press on a note whose menu opens at the release. */
struct PendingNoteMenu
{
    bool armed = false;
    int noteId = -1;
    float x = 0.0f, y = 0.0f;
    std::uint32_t pressMs = 0;
};

/** The note menu on screen and the right press that opened it: a second right press on that
    note within the double-click time closes it and paints ghosts instead. */
struct ShownNoteMenu
{
    bool open = false;
    int noteId = -1;
    std::uint32_t pressMs = 0;
};

/** The note commands' own state, kept by the roll between presses and menus. */
struct NoteCommandsState
{
    PendingNoteMenu pending;
    /** The last right press in the grid cleared a selection (a right double press then paints no ghosts). */
    bool rightPressClearedSelection = false;
    /** The pitch "Copy Pitch" of the note menu or the point menu stored (MIDI note plus the
        curve's start or the point's value), which both menus' "Paste Pitch" read; negative when
        none. */
    double copiedPitch = -1.0;

    /** Shows a built menu and hands its answer to the callback. Empty: the menu opens at the
        mouse pointer. A test sets it to read the menu and answer for the user. */
    using Presenter = std::function<void (const juce::PopupMenu&, std::function<void (int)>)>;
    Presenter present;

    /** Opens the point-count simplify dialog on one note's pitch curve; the menu offers it only
        once a folder has linked it. */
    std::function<void (const RollContext&, int noteId)> openPointSimplifyOnPitch;

    /** Closes the shown note menu without a choice. Empty: the app's pop-up menus close. A test
        that sets `present` sets this to answer its menu with nothing. */
    std::function<void()> closeShown;
    ShownNoteMenu shown;
};
} // namespace glimmerkey::pianoroll
