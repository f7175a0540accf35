/*
 * Runs the registration of each roll folder over one set of registries, and also does so once per
 * process for the side effects alone. Both uses go through the same list, so a folder added to it
 * is covered in both. The first fills registries the caller owns and keeps; the second builds
 * temporary ones and drops them, leaving only what the folders declared outside them.
 */
#include "pianoroll/RollFolders.h"

#include "pianoroll/brush/BrushRegistration.h"
#include "pianoroll/camera/CameraRegistration.h"
#include "pianoroll/commands/CommandsRegistration.h"
#include "pianoroll/core/CoreRegistration.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/curves/CurvesRegistration.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/design/DesignRegistration.h"
#include "pianoroll/gamepad/GamepadRegistration.h"
#include "pianoroll/gestures/GesturesRegistration.h"
#include "pianoroll/keys/KeysRegistration.h"
#include "pianoroll/lfo/LfoRegistration.h"
#include "pianoroll/link/LinkRegistration.h"
#include "pianoroll/lanes/LanesRegistration.h"
#include "pianoroll/menus/MenusRegistration.h"
#include "pianoroll/notedesign/NoteDesignPresses.h"
#include "pianoroll/notes/NotesRegistration.h"
#include "pianoroll/overlay/ImageOverlayPanel.h"
#include "pianoroll/paint/RollPaintRegistration.h"
#include "pianoroll/perform/PerformRegistration.h"
#include "pianoroll/panels/PanelsRegistration.h"
#include "pianoroll/pitchtext/PitchTextRegistration.h"
#include "pianoroll/playhead/PlayheadSection.h"
#include "pianoroll/press/RollPressRegistration.h"
#include "pianoroll/recording/RecordingRegistration.h"
#include "pianoroll/scan/ScanRegistration.h"
#include "pianoroll/stamps/StampsRegistration.h"
#include "pianoroll/transfer/TransferRegistration.h"
#include "pianoroll/states/StatesRegistration.h"
#include "pianoroll/strikes/NoteStrikesRegistration.h"
#include "pianoroll/tips/TipsRegistration.h"
#include "pianoroll/transform/TransformRegistration.h"
#include "pianoroll/tuning/TuningRegistration.h"

namespace glimmerkey::pianoroll
{
// There is no guard against repeats here: a second call with the same registries runs every
// folder's registration on them again.
void registerRollFolders (RollRegistries& r)
{
    // One line per folder. Inside a folder the order of its lines is its own; between folders, an
    // ordered table's slots are named, so this order only matters to the layout's steps (later
    // folders lay out over earlier ones).
    registerCore (r);
    registerPress (r);
    registerGestures (r);
    registerKeys (r);
    registerPaint (r);
    registerPanels (r);
    registerStamps (r);
    registerLanes (r);
    registerRecording (r);
    registerNotes (r);
    registerMenus (r);
    registerGamepad (r);
    registerTuning (r);
    registerCurves (r);
    registerLfo (r);
    registerPitchText (r);
    registerCommands (r);
    registerBrush (r);
    registerPerform (r);
    registerCamera (r);
    registerDesign (r);
    // This call and the next three name a nested namespace because their functions are declared
    // there, not directly in pianoroll.
    imageoverlay::registerOverlay (r);
    notedesign::registerNoteDesign (r);
    rollcursors::registerCursors (r);
    playheadsection::registerSection (r);
    registerScan (r);
    registerTransform (r);
    registerTransfer (r);
    registerStates (r);
    registerNoteStrikes (r);
    registerLink (r);
    registerTips (r);
}

// The work sits in the initialiser of a function-local static, so later calls skip it and a
// concurrent first call waits for it to finish. No folder's registration may call back into this
// function, since re-entering the initialiser is undefined behaviour.
void registerRollParts()
{
    // Registering every folder once declares their view keys with the view-state schema.
    static const bool done = [] {
        // The registries are constructed from the layout, so it is declared first and destroyed
        // last.
        RollLayoutSteps layout;
        RollRegistries registries (layout);
        registerRollFolders (registries);
        return true;
    }();
    (void) done;
}
} // namespace glimmerkey::pianoroll
