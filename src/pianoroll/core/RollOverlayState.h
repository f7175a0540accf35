#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/GamepadCursor.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** A picture laid over the grid, anchored to a beat and a row and stretched with the zoom. */
struct ImageOverlay
{
    bool shown = false;
    juce::Image picture;
    float opacity = 0.5f;
    double anchorBeat = 0.0;
    double anchorRow = 60.0;
    float scaleX = 1.0f, scaleY = 1.0f;
};

/** A file dragged over the roll: a note file shows its notes where they would land. */
struct FileDragOver
{
    bool over = false;
    bool notesPreview = false;
    std::vector<model::NoteData> notes;
    double dropBeat = 0.0;
    int dropPitchOffset = 0;
    juce::Point<float> mouse;
};

/** The gamepad driving the roll (stand-alone only): its cursor and what the handling does with it. */
struct GamepadView
{
    bool drivesRoll = false;
    int mode = 0; ///< 0 none, 1 length, 2 move
    bool boxSelect = false;
    double anchorBeat = 0.0;
    int anchorRow = 0;
    GamepadCursor cursor;
};

/** The rubber band a box selection drags over the grid, in roll pixels (the press corner kept on
    its beat and row while the view scrolls). */
struct SelectionBandView
{
    bool active = false;
    bool selectsPoints = false;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

/** The modal that swaps in a linked instance's synth or restores one's own. */
struct SynthSwapModal
{
    bool open = false;
    bool restoring = false;
    juce::String otherName;
};

/** What lies over the grid besides notes: pictures, drags, the gamepad, scan status, previews of
    dialogs and the modal of the synth swap. Kept by the subsystems that own each; painting reads. */
struct RollOverlayState
{
    ImageOverlay image;
    FileDragOver fileDrag;
    GamepadView gamepad;
    SelectionBandView band;
    SynthSwapModal synthSwap;
    bool computerKeyboardMidi = false;
    /** The equation dialog's preview notes (empty: no preview). */
    std::vector<model::NoteData> equationPreview;
    /** While the Quantize dialog is open: the notes as they were when it opened. */
    bool quantizeOpen = false;
    std::vector<model::NoteData> quantizeOriginal;
    /** The running figure riding the primary note (Ctrl+Shift+R). */
    bool runner = false;
    /** When the quick-start guide began to fade in (0: not showing). */
    std::uint32_t quickStartShownMs = 0;
};
} // namespace glimmerkey::pianoroll
