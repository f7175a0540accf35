#pragma once

#include "pianoroll/core/RollFolderStates.h"
#include "pianoroll/core/RollMenuSections.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollPointerRouters.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollViewKeyTable.h"
#include "pianoroll/core/RollDragRouter.h"
#include "pianoroll/core/RollGestureKinds.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/core/RollWheelRouter.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollPaintPasses.h"
#include "pianoroll/core/RollPressRouter.h"

namespace glimmerkey::pianoroll
{
class RollLayoutSteps;

/** Every table the roll's behaviours register into, in one value the roll owns. Each folder fills
    it from one `register<Folder> (RollRegistries&)` function of its own, and pianoroll/RollFolders.cpp
    calls those once, folder by folder: a new behaviour adds its files and one line in its own
    folder's registration, and edits no central header, enum or list.

    The tables keep a fixed order where the order is behaviour (presses, drags, releases, wheel,
    hover, double-click, drops, the timer's steps, the paint passes, the modals): a folder binds a named slot of it. */
struct RollRegistries
{
    explicit RollRegistries (RollLayoutSteps& layout) : layoutSteps (layout) {}

    RollRegistries (const RollRegistries&) = delete;
    RollRegistries& operator= (const RollRegistries&) = delete;

    /** What the folders keep for themselves (first: it outlives every table that refers to it). */
    RollFolderStates folderStates;
    /** Presses, in the press order. */
    RollPressRouter presses;
    /** The kinds of drag the folders' gestures are. */
    RollGestureKinds gestureKinds;
    /** Pointer moves with a button held, in the drag order. */
    RollDragRouter drags;
    /** Mouse releases, in the release order. */
    RollReleaseRouter releases;
    /** What each shortcut does on the roll. */
    RollCommandTable commands;
    /** The context menus' sections. */
    RollMenuSections menus;
    /** The paint order's passes. */
    RollPaintPasses paintPasses;
    /** The layout's steps (the surface owns and runs them). */
    RollLayoutSteps& layoutSteps;
    /** The timer's steps. */
    RollTicker timerSteps;
    /** The wheel's steps. */
    RollWheelRouter wheelSteps;
    /** The pointer's moves over the roll and its exit. */
    RollHoverRouter hover;
    /** The in-roll modals and input-taking panels. */
    RollModalRecords modals;
    /** Files dropped on the roll. */
    RollDropTargets drops;
    /** Double-clicks. */
    RollDoubleClickRouter doubleClicks;
    /** Window-only saved values. */
    RollViewKeyTable viewKeys;

    /** Binds a modal's record, and its paint pass and layout step (run only while it is open);
        false when the modal order has no such name. */
    bool addModal (const char* name, RollModalRecord record);
};
} // namespace glimmerkey::pianoroll
