#pragma once

#include "pianoroll/cursors/RollCursorPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;

/** A cursor from a picture drawn at double resolution. */
juce::MouseCursor cursorOf (const CursorPicture& picture);

/** The roll's own mouse cursors (fetched with `folderStates.get<RollCursors>()`). Those that
    follow the theme are built again when the colour they were drawn with changes. */
class RollCursors
{
public:
    /** The tool's cursor over the note grid: Pencil, Point, Select, Cut, the Brush in its colour,
        the Stamp's list arrow; the Perform and Camera tools keep the system arrow. */
    juce::MouseCursor toolCursor (int tool, juce::Colour noteColour);
    /** The pencil in the theme's note colour (rebuilt when that colour changes). */
    const juce::MouseCursor& pencil (juce::Colour noteColour);
    /** Rebuilds a pencil already drawn when the note colour is another; true then, with the pencil
        it replaces in `previous`. */
    bool followNoteColour (juce::Colour noteColour, juce::MouseCursor& previous);
    /** The scrub's speaker: with waves when it sounds, muted otherwise (rebuilt for a new accent). */
    const juce::MouseCursor& themedCursor (bool sound, juce::Colour accent);
    /** A note edge's double arrow: side 0 (right) or 1 (left) highlighted when the edge is shared
        with the next note, the plain arrow otherwise (rebuilt for a new accent). */
    const juce::MouseCursor& themedDragCursor (int side, bool sharedEdge, juce::Colour accent);
    /** The brush with its head in `colour` (rebuilt when the colour changes). */
    const juce::MouseCursor& brushColourCursor (juce::Colour colour);
    const juce::MouseCursor& panCursor (bool horizontal);
    const juce::MouseCursor& move();
    const juce::MouseCursor& erase();
    const juce::MouseCursor& ghost();
    const juce::MouseCursor& hand();
    /** The pointing hand over the roll's clickable controls: one for every roll. */
    static const juce::MouseCursor& sharedHand();

    /** A pan drag showed its cursor here; the pointer keeps it while it stays within 3 px. */
    bool panCursorShown = false;
    juce::Point<float> panCursorAt;
    /** A zoom by dragging shows its zoom cursor over this one, given back once zooming pauses. */
    juce::MouseCursor beforeZoomFlash;
    bool zoomFlashShown = false;

    /** How many times each themed set was drawn (tests). */
    int pencilBuilds = 0, auditionBuilds = 0, resizeBuilds = 0, brushBuilds = 0;
    /** How many times a cursor set outside a mouse event was put on screen at once. */
    int refreshes = 0;

private:
    void buildFixed();

    bool fixedBuilt = false;
    juce::MouseCursor pointCursor, selectCursor, cutCursor, listArrowCursor, moveCursor, eraseCursor, ghostCursor;
    std::array<juce::MouseCursor, 2> panCursors;
    juce::MouseCursor pencilCursor, brushCursor;
    juce::Colour pencilColour { 0x00000000 }, brushColour { 0x00000000 };
    std::array<juce::MouseCursor, 2> auditionCursors;
    std::array<juce::MouseCursor, 3> resizeCursors;
    juce::Colour themeCursorAccent { 0x00000000 }, resizeCursorAccent { 0x00000000 };
    bool auditionBuilt = false;
};

namespace rollcursors
{
RollCursors& of (const RollContext& context);
/** Sets a component's cursor and has the desktop show it at once, without waiting for a move. */
void setCursorNow (juce::Component& component, const juce::MouseCursor& cursor);
/** While the roll is on screen and no modal component is open, has the desktop show the roll's
    cursor now: the tail of a callback that changed it without a mouse event (a key let go, a
    mode closed, the timer). True when it did. */
bool refreshCursorIfActive (const RollContext& context);
/** The colour the Brush paints a pitch with: the "brushColour" preference, else the row's own
    colour, else the theme's note colour. */
juce::Colour brushColourForPitch (const RollContext& context, int pitch);
/** The cursor a roll control asks for by its standard type: the roll's own pointing hand for the
    hand, the system's cursor otherwise. */
juce::MouseCursor forStandard (const RollContext& context, juce::MouseCursor::StandardCursorType cursor);
/** Shows one of the roll's own cursors on the roll (a gesture's: move, erase, resize). */
void show (const RollContext& context, const juce::MouseCursor& cursor);
/** Shows the resize cursor of a note's start or end in the theme's accent, the grabbed side lit
    when the edge is shared with a neighbour. */
void showResize (const RollContext& context, bool fromStart, bool sharedEdge);
/** Shows the pan cursor of the drag's main direction, remembering where: after the release it stays
    until the pointer moves more than 3 px from there. */
void showPanCursor (const RollContext& context, bool horizontal, juce::Point<float> at);
/** A zoom by dragging: the zoom cursor of its main axis (horizontal or vertical) shows, and once
    no zoom step has come for 450 ms the cursor the roll showed before it comes back. */
void flashZoomCursor (const RollContext& context, bool horizontal);
/** Drops a zoom cursor still waiting to be given back (the drag that showed it has ended). */
void forgetZoomFlash (const RollContext& context);
/** Shows the current tool's cursor on the roll (the Brush in the colour of the pitch at y). */
void showToolCursor (const RollContext& context, float y);
/** Gives the pointer back to the roll once a mode or control that set its own cursor lets go: the
    tool's cursor while the pointer is over the note grid, the arrow elsewhere, on screen at once. */
void showRestingCursor (const RollContext& context);
/** The held modifiers changed: with the Pencil over the roll and nothing pressed or held, Ctrl
    shows the Select tool's cursor (a Ctrl drag selects) and letting go brings the Pencil back. */
void followModifiers (const RollContext& context, const juce::ModifierKeys& modifiers);
/** Binds the hover steps that hold the pan cursor and show the tool's cursor over the note grid,
    the timer step that gives a shown pencil the theme's new note colour, and the one that gives
    back the cursor a zoom flash covered. */
void registerCursors (RollRegistries& registries);
} // namespace rollcursors
} // namespace glimmerkey::pianoroll
