/*
 * Resolves the chosen snap tuning into the roll's grid state, moves notes or pitch points onto it,
 * and runs the menus, editor, dialogs and toasts around those edits. The grid state holds the
 * on/off switch, the divisions, the reference pitch and the resolved tuning, while TuningSnapState
 * holds the tuning index, the MTS-ESP client and its fingerprint, the note neighbourhood and the
 * open widgets. The snapping functions return a count, 0 when snap is off or no tuning can be
 * resolved. A change of tuning or reference pitch is followed by a recount of the notes still on
 * the earlier one. Callbacks that run after their function has returned check the host's lifetime
 * before they touch the context.
 */
#include "pianoroll/tuning/TuningSnapActions.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/DialogOwnership.h"
#include "pianoroll/core/OpenStamps.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/PitchLabelWidth.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/TuningRoot.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/tuning/TuningSnapState.h"
#include "platform/FileChooserPresenter.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "theory/CustomTunings.h"
#include "theory/KeyboardMap.h"
#include "theory/LenientNumbers.h"
#include "theory/TuningLabels.h"
#include "uikit/MenuPlacement.h"

#include <cmath>
#include <map>

namespace glimmerkey::pianoroll::tuningactions
{
namespace
{
juce::String noteCount (int n)
{
    return juce::String (n) + (n == 1 ? " note" : " notes");
}

// A count below 2 is no division of the octave and reads as twelve-tone: 0, 1 and 12 give true, 19
// gives false.
bool twelveTone (int divisions) noexcept
{
    return divisions < 2 || divisions == 12;
}

juce::String gridHint (int divisions)
{
    return theory::edoGridHint (divisions);
}

bool modalOpen (const RollContext& context)
{
    return isModalOpen (context.state, "tuningSnap");
}

/** Resolves the tuning when snap is on and none is held; true when one is held after. */
bool ensureResolved (const RollContext& context)
{
    // A tuning already held is taken as it is, so code that changes tuningIndex has to call
    // refreshSnapTuning itself; this test would keep the old tuning.
    if (context.state.grid.snapTuning == nullptr)
        refreshSnapTuning (context);
    return context.state.grid.snapTuning != nullptr;
}

/** The tuning built from what the MTS-ESP master plays now. */
std::shared_ptr<const theory::TuningDefinition> masterTuning (platform::MtsEspClient& client)
{
    theory::TuningDefinition definition;
    const auto scaleName = client.scaleName();
    definition.name = scaleName.isNotEmpty() ? "MTS-ESP: " + scaleName : juce::String ("MTS-ESP");
    definition.category = "MTS-ESP";
    definition.rootDependent = false;
    // Without a master there is no tuning at all, not an untouched 12-TET one: the null ends up in
    // grid.snapTuning and makes ensureResolved fail.
    if (! client.hasMaster())
        return nullptr;
    // One absolute pitch per MIDI key, in semitones: key 60 with a retuning of 0.25 is stored as
    // 60.25, and a key the master leaves alone as its own number.
    definition.keyTable.resize (128);
    for (int k = 0; k < 128; ++k)
        definition.keyTable[(size_t) k] = k + client.retuningSemitones (k);
    return std::make_shared<const theory::TuningDefinition> (std::move (definition));
}
} // namespace

TuningSnapState& stateOf (const RollContext& context)
{
    return context.registries.folderStates.get<TuningSnapState>();
}

// The root the snap is to use in place of its own choice; -1 stands for no override, which is also
// the answer when there are no preferences to read.
int snapRootOverride (const RollContext& context)
{
    if (context.services.preferences == nullptr)
        return -1;
    return chosenTuningRoot (context.state, *context.services.preferences);
}

// The settings borrow the tuning by raw pointer from grid.snapTuning. They are good only until
// that is replaced, so take them again after each refreshSnapTuning and do not store them.
tuningsnap::SnapSettings settingsOf (const RollContext& context)
{
    const auto& grid = context.state.grid;
    tuningsnap::SnapSettings s;
    s.tuning = grid.snapTuning.get();
    s.divisions = grid.edo;
    s.referenceHz = grid.tuningReferenceHz;
    s.rootOverride = snapRootOverride (context);
    return s;
}

// Turns tuningIndex into the tuning held by the grid. The index counts through the built-in
// tunings and then the custom ones, so with 10 built-ins index 12 is the third custom tuning. The
// MTS-ESP index is a special value handled before any list is read.
void refreshSnapTuning (const RollContext& context)
{
    auto& st = stateOf (context);
    auto& grid = context.state.grid;
    if (st.tuningIndex == TuningSnapState::mtsEspTuningIndex)
    {
        auto& client = st.mtsClient();
        grid.snapTuning = masterTuning (client);
        // The fingerprint is stored along with the tuning built from the master, so
        // checkMtsTuningChange reacts only to what changes after this point.
        st.mtsFingerprint = theory::mtsMasterFingerprint (&client);
        return;
    }
    // The folder is read afresh each time: a tuning file added or removed shows at once.
    auto list = theory::builtInTunings();
    auto custom = theory::loadCustomTunings();
    list.insert (list.end(), std::make_move_iterator (custom.begin()), std::make_move_iterator (custom.end()));
    // An index outside the joined list, such as one kept for a custom tuning that is no longer in
    // the folder, leaves no tuning held, and the snaps then move nothing.
    if (st.tuningIndex >= 0 && st.tuningIndex < (int) list.size())
        grid.snapTuning = std::make_shared<const theory::TuningDefinition> (std::move (list[(size_t) st.tuningIndex]));
    else
        grid.snapTuning = nullptr;
}

// Snaps whole notes by id and returns the count from snapNotes. The neighbourhood handed over
// lives in the folder state, so each step of a drag can catch up from the last one instead of
// indexing the notes again.
int tuneSnapNotes (const RollContext& context, model::NoteSequence& sequence, const std::set<int>& ids)
{
    // The cheap tests stand first: ensureResolved may read the tunings folder, which an edit with
    // snap off or with no notes should not pay for.
    if (! context.state.grid.tuningSnap || ids.empty() || ! ensureResolved (context))
        return 0;
    const auto settings = settingsOf (context);
    if (! settings.gridFits())
        return 0;
    return tuningsnap::snapNotes (sequence, settings, ids, &stateOf (context).neighbourhood);
}

namespace
{
// Common path for points named by note id and point index; it goes through the same tests, in the
// same order, as tuneSnapNotes.
int snapPointsNow (const RollContext& context, model::NoteSequence& sequence, const std::map<int, std::set<int>>& points)
{
    if (! context.state.grid.tuningSnap || points.empty() || ! ensureResolved (context))
        return 0;
    const auto settings = settingsOf (context);
    return settings.gridFits() ? tuningsnap::snapPoints (sequence, settings, points, &stateOf (context).neighbourhood) : 0;
}
} // namespace

int tuneSnapPoints (const RollContext& context, model::NoteSequence& sequence, const std::map<int, std::set<int>>& points)
{
    return snapPointsNow (context, sequence, points);
}

// Lists the points the selection touches, as pairs of note id and point index. A selected segment
// stands for the points at both its ends, so segment 2 of a note gives points 2 and 3.
tuningsnap::PointList selectedPointList (const RollContext& context)
{
    std::vector<std::pair<int, int>> points;
    const auto& selection = context.state.selection;
    // One place per selected point and two per segment is the most the loops below can add, so the
    // list is not reallocated while it fills.
    points.reserve (selection.points.size() + 2 * selection.segments.size());
    for (const auto& [id, index] : selection.points)
        points.emplace_back (id, index);
    // Segments with a negative index name no pair of points and are passed over. A point that is
    // selected and also ends a selected segment enters the list twice here.
    for (const auto& [id, segment] : selection.segments)
        if (segment >= 0)
        {
            points.emplace_back (id, segment);
            points.emplace_back (id, segment + 1);
        }
    return tuningsnap::pointListOf (std::move (points));
}

// The point set comes by reference and is not built here, so a caller can keep one
// RepeatedPointSnap through a whole drag and hand it in at each step.
int tuneSnapRepeatedPoints (const RollContext& context, model::NoteSequence& sequence, tuningsnap::RepeatedPointSnap& points)
{
    if (! context.state.grid.tuningSnap || points.points().empty() || ! ensureResolved (context))
        return 0;
    const auto settings = settingsOf (context);
    return settings.gridFits() ? points.snap (sequence, settings, &stateOf (context).neighbourhood) : 0;
}

int tuneSnapSelectedPoints (const RollContext& context, model::NoteSequence& sequence)
{
    // Tested here as well as in tuneSnapRepeatedPoints, because the list of selected points is
    // built before that call.
    if (! context.state.grid.tuningSnap)
        return 0;
    tuningsnap::RepeatedPointSnap points (selectedPointList (context));
    return tuneSnapRepeatedPoints (context, sequence, points);
}

// Chooses which points a point edit snaps: the whole selection for a group edit with a point tool,
// else just the edited point. A drag of a handle snaps nothing.
int tuneSnapEditedPoints (const RollContext& context, model::NoteSequence& sequence, const EditedPoints& edited)
{
    // A point drag asks at every step: with the snap off, the list of every selected point that
    // the snap would take (a node or two each, over a whole selection) is not made at all.
    if (edited.handleDrag || ! context.state.grid.tuningSnap)
        return 0;
    const auto selected = context.state.selection.points.size();
    const bool pointTool = context.state.tool.tool == toolPencil || context.state.tool.tool == toolPoint;
    // Three or more selected points are snapped together in any case, but exactly two only when
    // the edit is a group drag. With two selected and no group drag, the single edited point below
    // is snapped. The caller's prepared list is preferred, as it saves collecting the selection
    // again.
    if (pointTool && selected > 1 && (selected > 2 || edited.groupDrag))
        return edited.selectedPoints != nullptr ? tuneSnapRepeatedPoints (context, sequence, *edited.selectedPoints)
                                                : tuneSnapSelectedPoints (context, sequence);
    // A negative note id or index means that the edit names no single point.
    if (edited.noteId < 0 || edited.index < 0)
        return 0;
    return snapPointsNow (context, sequence, { { edited.noteId, { edited.index } } });
}

// Finds a point by its time rather than its index, for callers that know only where the point
// lies, and snaps that one.
int tuneSnapPointAtTime (const RollContext& context, model::NoteSequence& sequence, int noteId, double time)
{
    if (! context.state.grid.tuningSnap)
        return 0;
    const auto note = sequence.findNote (noteId);
    if (! note.has_value() || note->pitchPoints.empty())
        return 0;
    int nearest = -1;
    // The tolerance doubles as the starting distance: a point must lie less than 1e-6 from the
    // time to count. For time 1.0 a point at 1.0000004 is found and one at 1.00001 is not. The
    // strict comparison keeps the earlier of two equally near points.
    double distance = 1e-6;
    for (size_t i = 0; i < note->pitchPoints.size(); ++i)
        if (const double d = std::abs (note->pitchPoints[i].time - time); d < distance)
        {
            distance = d;
            nearest = (int) i;
        }
    return nearest < 0 ? 0 : snapPointsNow (context, sequence, { { noteId, { nearest } } });
}

int tuneSnapNotesInRange (const RollContext& context, model::NoteSequence& sequence, double startBeat, double endBeat,
                          const std::set<int>& except)
{
    // Written as a negated comparison so that a NaN bound is turned away along with an empty or
    // reversed range.
    if (! context.state.grid.tuningSnap || ! (startBeat < endBeat) || ! ensureResolved (context))
        return 0;
    return tuningsnap::snapNotesInRange (sequence, settingsOf (context), startBeat, endBeat, except,
                                         &stateOf (context).neighbourhood);
}

int countNotesOnEarlierTuning (const RollContext& context)
{
    auto* sequence = keyedits::sequenceOf (context);
    if (sequence == nullptr)
        return 0;
    // The synced notes are read through pointers below, so the sync has to come before them.
    context.model.syncNotes();
    const auto& grid = context.state.grid;
    // With snap off no tuning is looked up; the flag passed on below tells the count which case it
    // is in.
    if (grid.tuningSnap)
        ensureResolved (context);
    return tuningsnap::countNotesOnEarlierTuning (context.model.notes().pointers(), settingsOf (context), grid.tuningSnap);
}

// Updates the stored count after a tuning change and tells the user about it. The toast appears
// only while the modal is closed. When an MTS-ESP master is followed there is no toast, and the
// notes are counted only while the modal is open, so a master that changes often does not cost a
// pass over the notes each time.
void showTuningFollowNotice (const RollContext& context)
{
    auto& st = stateOf (context);
    const bool followsMaster = context.state.grid.tuningSnap && st.tuningIndex == TuningSnapState::mtsEspTuningIndex;
    if (! followsMaster)
    {
        st.notesOnEarlierTuning = countNotesOnEarlierTuning (context);
        const int n = st.notesOnEarlierTuning;
        if (! modalOpen (context) && n > 0)
            context.showToast (juce::String (n) + (n == 1 ? " note follows" : " notes follow")
                                   + " the old tuning - open Tuning Snap to update",
                               3500);
    }
    else if (modalOpen (context))
        st.notesOnEarlierTuning = countNotesOnEarlierTuning (context);
    context.host.repaintRoll();
}

// Does one of three things. With snap off, or a grid that does not fit the tuning, notes left on
// an earlier tuning are reset to the grid and the work ends there. With snap off and nothing to
// reset, snap is turned on and the retune goes ahead. With snap on and a fitting grid, the unbent
// notes are snapped. A drag that holds the notes blocks all of it.
void retuneNotesToSnap (const RollContext& context)
{
    auto* sequence = keyedits::sequenceOf (context);
    if (sequence == nullptr || keyedits::heldByDrag (context))
        return;
    auto& st = stateOf (context);
    auto& grid = context.state.grid;
    // This copy is taken before any edit: it sorts the notes into bent and unbent, and later gives
    // the old pitches that the toast's count is measured against.
    const auto notes = sequence->copyNotes();
    int bent = 0;
    std::set<int> unbent;
    for (const auto& note : notes)
    {
        if (tuningsnap::isUnbent (note))
            unbent.insert (note.id);
        else
            ++bent;
    }
    // The fit is judged against the resolved tuning, so it must be resolved before the first call
    // of fits().
    if (grid.tuningSnap)
        ensureResolved (context);
    // Builds the settings anew at each call, because the tuning can be replaced between the first
    // test and the second one further down.
    const auto fits = [&] { return settingsOf (context).gridFits(); };
    const bool misfit = grid.tuningSnap && ! fits();

    if (! grid.tuningSnap || misfit)
    {
        if (countNotesOnEarlierTuning (context) > 0)
        {
            const auto settings = settingsOf (context);
            int moved = 0;
            // The edit reports whether it moved anything, and the count is carried out of the
            // lambda for the toast.
            keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
                moved = tuningsnap::resetNotesToGrid (s, settings);
                return moved > 0;
            });
            st.notesOnEarlierTuning = 0;
            context.showToast ("Reset " + noteCount (moved)
                                   + (twelveTone (grid.edo) ? juce::String (" to 12-TET")
                                                            : " to the " + juce::String (grid.edo) + "-EDO grid"),
                               2500);
            context.host.repaintRoll();
            return;
        }
        // A misfit leaves the switch alone, since snap is already on; it goes on to the grid hint
        // below.
        if (! misfit)
        {
            grid.tuningSnap = true;
            refreshSnapTuning (context);
        }
    }

    ensureResolved (context);
    if (! fits())
    {
        context.showToast (gridHint (grid.edo), 3000);
        return;
    }
    // Bent notes are not snapped, so with only those, or with no notes at all, there is nothing to
    // do. Past this point there is at least one unbent note.
    if (unbent.empty())
    {
        context.showToast (bent > 0 ? "Only bent notes here - their drawn curves are kept" : "No notes to retune", 2500);
        return;
    }
    keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
        return tuningsnap::snapNotes (s, settingsOf (context), unbent, &stateOf (context).neighbourhood) > 0;
    });
    st.notesOnEarlierTuning = 0;
    // The toast counts the notes whose pitch the press moved, as the button counted them before
    // the press (notes already on the tuning are snapped too, but nothing about them changed).
    std::map<int, double> before;
    for (const auto& note : notes)
        if (unbent.count (note.id) != 0)
            before[note.id] = tuningsnap::firstPointValue (note);
    int moved = 0;
    // A note counts as moved when its first pitch changed by more than 1e-4 semitones: 60 to 60.02
    // counts, 60 to 60.00005 does not.
    for (const auto& note : sequence->copyNotes())
        if (const auto was = before.find (note.id); was != before.end() && std::abs (tuningsnap::firstPointValue (note) - was->second) > 1e-4)
            ++moved;
    // With 5 unbent notes of which 3 moved, 2 were already in tune.
    const int inTune = (int) unbent.size() - moved;
    juce::StringArray asides;
    if (moved > 0 && inTune > 0)
        asides.add (juce::String (inTune) + " already in tune");
    if (bent > 0)
        asides.add (juce::String (bent) + " bent kept as drawn");
    // When nothing moved, inTune equals the number of unbent notes, which is at least 1 here, so
    // the text never speaks of zero notes.
    juce::String text = moved > 0 ? "Retuned " + noteCount (moved) + " to " + grid.snapTuning->name
                                  : (inTune == 1 ? juce::String ("The note is") : "All " + juce::String (inTune) + " notes are")
                                        + " already in tune with " + grid.snapTuning->name;
    if (! asides.isEmpty())
        text << "  (" << asides.joinIntoString (", ") << ")";
    context.showToast (text, 3000);
    context.host.repaintRoll();
}

void importScalaOrKeyboardMap (const RollContext& context)
{
    if (context.services.fileChoosers == nullptr)
        return;
    platform::FileChooserPresenter::Request request;
    request.title = "Import a Scala scale (.scl) or keyboard map (.kbm)";
    request.patterns = "*.scl;*.kbm";
    auto alive = context.host.lifetime();
    const RollContext* ctx = &context;
    // The chooser answers later, when the roll may be gone; ctx is used only after the lifetime
    // token shows the host still exists.
    context.services.fileChoosers->chooseFile (request, [alive, ctx] (const juce::File& file) {
        if (alive.expired())
            return;
        importTuningFile (*ctx, file);
    });
}

// Loads a tuning file, saves it among the custom tunings, then selects it and turns snap on. A
// refused or unsaved file leaves the selected index and the switch as they were. A .kbm file is a
// mapping and not a scale, so it is laid over the tuning in use; any other extension is read as a
// Scala scale.
void importTuningFile (const RollContext& context, const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return;
    auto& st = stateOf (context);
    auto& grid = context.state.grid;
    theory::TuningDefinition tuning;
    juce::String notice;
    if (file.getFileExtension().equalsIgnoreCase (".kbm"))
    {
        const auto header = theory::loadKeyboardMapFile (file);
        if (! header.valid)
        {
            context.showToast (theory::keyboardMapRefusalText (file, header), 3000);
            return;
        }
        // The map should sit on the selected tuning even if snap has not needed it yet, so it is
        // resolved first; 12 equal divisions serve as the base when there is none.
        if (grid.snapTuning == nullptr)
            refreshSnapTuning (context);
        const auto base = grid.snapTuning != nullptr ? *grid.snapTuning : theory::TuningDefinition::edo (12);
        tuning = theory::applyKeyboardMap (base, header, file.getFileNameWithoutExtension());
        context.showToast ("Keyboard map: 1/1 on " + theory::noteNameWithOctave (header.middleKey) + ", "
                               + theory::noteNameWithOctave (header.referenceKey) + " = "
                               + juce::String (header.referenceHz, 2)
                               + " Hz (rows snap to the nearest degree; the key-by-key map is not used)",
                           5000);
    }
    else
    {
        juce::String problem;
        tuning = theory::loadScalaFile (file, &problem, &notice);
        // An empty scale is the sign that loading failed, and the problem text then gives the
        // reason to show.
        if (tuning.scaleCents.empty())
        {
            context.showToast (theory::scalaRefusalText (file, problem), 3000);
            return;
        }
    }
    // An empty File as the result means the save failed. Selection goes by place in the custom
    // list, so a tuning that was not saved could not be chosen.
    if (theory::saveCustomTuning (tuning) == juce::File())
    {
        context.showToast ("Could not save the tuning " + tuning.name, 3000);
        return;
    }
    // The index has to follow the order refreshSnapTuning uses, built-ins first. With 10
    // built-ins, a tuning found at place 2 of the custom list gets index 12. The list is read
    // again after the save because the new file decides the places; the first tuning with a
    // matching name is taken.
    const int builtIns = (int) theory::builtInTunings().size();
    const auto custom = theory::loadCustomTunings();
    st.shownListRead = false; // the modal's list shows the new tuning
    int index = -1;
    for (size_t i = 0; i < custom.size(); ++i)
        if (custom[i].name == tuning.name)
        {
            index = builtIns + (int) i;
            break;
        }
    if (index < 0)
        return;
    // Index and switch are set before the refresh, and the refresh comes before the notice and the
    // label width, which depend on the new tuning.
    st.tuningIndex = index;
    grid.tuningSnap = true;
    refreshSnapTuning (context);
    showTuningFollowNotice (context);
    updatePitchLabelWidth (context);
    // A keyboard map has already shown its own toast above. A notice from the loader keeps this
    // one up longer, 5 seconds instead of 2.5.
    if (! tuning.hasKeyboardMap())
        context.showToast ("Tuning Snap: " + tuning.name + "  (" + juce::String (tuning.numIntervals) + " notes)"
                               + (notice.isNotEmpty() ? "; " + notice : juce::String()),
                           notice.isNotEmpty() ? 5000 : 2500);
    context.host.repaintRoll();
}

// The order matters to the menu: an entry's place plus one is its item id.
const std::vector<std::pair<double, juce::String>>& referencePitchPresets()
{
    static const std::vector<std::pair<double, juce::String>> presets {
        { 415.0, "A = 415 Hz  (Baroque)" },   { 430.0, "A = 430 Hz  (Classical)" },
        { 432.0, "A = 432 Hz" },              { 435.0, "A = 435 Hz  (French, 1859)" },
        { 440.0, "A = 440 Hz  (standard)" },  { 442.0, "A = 442 Hz  (orchestras)" },
        { 443.0, "A = 443 Hz" },              { 444.0, "A = 444 Hz" },
    };
    return presets;
}

// Sets the pitch of A in Hz, held within 380 to 480: 500 becomes 480. A value equal to the present
// one within 1e-9 does nothing, so no notice or repaint follows.
void setReferencePitch (const RollContext& context, double hz)
{
    // This stands before the clamp because a NaN fails both of its comparisons and would come
    // through unchanged.
    if (! std::isfinite (hz))
        return;
    hz = juce::jlimit (380.0, 480.0, hz);
    auto& grid = context.state.grid;
    if (std::abs (hz - grid.tuningReferenceHz) < 1e-9)
        return;
    grid.tuningReferenceHz = hz;
    showTuningFollowNotice (context);
    context.host.repaintRoll();
}

// Item ids carry the choice: 1 upwards are the presets, 100 is the typed value, well clear of
// them, and 0 is what JUCE reports when the menu is dismissed.
void showReferencePitchMenu (const RollContext& context, juce::Rectangle<int> target)
{
    juce::PopupMenu menu;
    const auto& presets = referencePitchPresets();
    for (size_t i = 0; i < presets.size(); ++i)
        menu.addItem ((int) i + 1, presets[i].second, true,
                      std::abs (context.state.grid.tuningReferenceHz - presets[i].first) < 1e-6);
    menu.addSeparator();
    menu.addItem (100, "Type a value...");
    auto alive = context.host.lifetime();
    const RollContext* ctx = &context;
    // The target is in screen coordinates; it is turned into the roll's own only when the editor
    // opens, as the roll may have moved by then.
    const auto field = target;
    menu.showMenuAsync (uikit::menuPlacement::besideArea (menu, target, context.host.rollComponent()), [alive, ctx, field] (int chosen) {
        if (alive.expired() || chosen == 0)
            return;
        if (chosen >= 1 && chosen <= (int) referencePitchPresets().size())
            setReferencePitch (*ctx, referencePitchPresets()[(size_t) chosen - 1].first);
        else if (chosen > 99)
            if (auto* roll = stateOf (*ctx).roll.getComponent())
                openReferenceEditor (*ctx, *roll, roll->getLocalArea (nullptr, field));
    });
}

// Opens a text field over the given area of the roll. Return and loss of focus commit the value,
// Escape drops it.
void openReferenceEditor (const RollContext& context, juce::Component& roll, juce::Rectangle<int> field)
{
    auto& st = stateOf (context);
    // The old field is taken out of the roll before the assignment below deletes it.
    if (st.referenceEditor != nullptr)
        roll.removeChildComponent (st.referenceEditor.get());
    st.referenceEditor = std::make_unique<juce::TextEditor>();
    auto& editor = *st.referenceEditor;
    editor.setBounds (field);
    editor.setJustification (juce::Justification::centred);
    editor.setInputRestrictions (6, "0123456789.");
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0b1220));
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    if (context.services.themes != nullptr)
        editor.setColour (juce::TextEditor::outlineColourId, context.services.themes->accent());
    editor.setText (juce::String (context.state.grid.tuningReferenceHz, 1), false);
    // One entry can end more than once, since hiding the field can make it lose focus and call
    // finish again. The shared flag lets only the first call through, so an Escape is not followed
    // by a commit.
    auto finished = std::make_shared<bool> (false);
    st.referenceEntryFinished = finished;
    auto alive = context.host.lifetime();
    const RollContext* ctx = &context;
    juce::Component::SafePointer<juce::Component> rollRef (&roll);
    const auto finish = [alive, ctx, finished, rollRef] (bool commit) {
        if (alive.expired() || *finished)
            return;
        auto& state = stateOf (*ctx);
        if (state.referenceEditor == nullptr)
            return;
        *finished = true;
        // The flag is already set and the text is read before the field is hidden, so a focus loss
        // caused by the hiding finds the entry closed.
        const double value = theory::LenientNumbers::decimal (state.referenceEditor->getText());
        state.referenceEditor->setVisible (false);
        // The field is deleted later: this runs inside its own callback.
        ctx->host.postToRoll ([ctx, rollRef] {
            auto& later = stateOf (*ctx);
            if (later.referenceEditor != nullptr && rollRef != nullptr)
                rollRef->removeChildComponent (later.referenceEditor.get());
            later.referenceEditor.reset();
        });
        // A value that is not finite or not above 0 leaves the pitch as it was; other values go
        // through the clamp, so a typed 3 becomes 380.
        if (commit && std::isfinite (value) && value > 0.0)
            setReferencePitch (*ctx, value);
        ctx->host.repaintRoll();
    };
    editor.onReturnKey = [finish] { finish (true); };
    editor.onFocusLost = [finish] { finish (true); };
    editor.onEscapeKey = [finish] { finish (false); };
    roll.addAndMakeVisible (editor);
    // JUCE expects a component to be on screen when it takes the keyboard focus.
    if (roll.isShowing())
        editor.grabKeyboardFocus();
    editor.selectAll();
}

// Moves each note to the nearest degree of the present grid as one step, splitting the pitch into
// a key and a micro pitch. A degree at 60.5 becomes key 61 with -0.5, as llround rounds halves
// away from zero.
void conformNotesToGrid (const RollContext& context)
{
    const PitchGrid pitchGrid (context.state.grid, context.state.scale);
    keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
        bool changed = false;
        // The loop runs over a copy, because the body edits the sequence.
        for (const auto& note : s.copyNotes())
        {
            const double d = pitchGrid.snapToDivision (note.noteNumber + note.microPitch);
            const int e = juce::jlimit (0, 127, (int) std::llround (d));
            // Notes already on their degree are left out, so a sequence that conforms throughout
            // reports no change.
            if (e == note.noteNumber && std::abs (d - e - note.microPitch) < 1e-12)
                continue;
            s.moveNote (note.id, e, note.startBeat);
            // The remainder is taken from the key the note really has after the move, so key and
            // micro pitch add up to the degree even if the move settled on another key.
            const auto moved = s.findNote (note.id);
            s.setMicroPitch (note.id, d - (moved ? moved->noteNumber : e));
            changed = true;
        }
        return changed;
    });
}

namespace
{
void promptConformToGrid (const RollContext& context)
{
    auto& st = stateOf (context);
    // The count is stored before the early return, so it is up to date even when no question is
    // asked.
    st.notesOnEarlierTuning = countNotesOnEarlierTuning (context);
    auto* sequence = keyedits::sequenceOf (context);
    auto* roll = st.roll.getComponent();
    if (sequence == nullptr || sequence->noteCount() == 0 || roll == nullptr)
        return;
    const int n = context.state.grid.edo;
    const juce::String label = n == 12 ? juce::String ("12-TET") : juce::String (n) + "-EDO";
    // At most one of these prompts is open: an earlier one, perhaps naming another grid, goes
    // first.
    dismissDialog (st.prompt, *roll);
    st.prompt = std::make_unique<uikit::ConfirmDialog> (*context.services.preferences, *context.services.themes,
        "Grid changed to " + label,
        "Keep everything sounding as it is, or conform existing notes to the nearest " + label
            + " degree?  Conform is one undoable step; pitch curves ride along unchanged.",
        "Conform notes", 0, "Don't conform");
    auto alive = context.host.lifetime();
    const RollContext* ctx = &context;
    st.prompt->onResult = [alive, ctx] (bool confirmed) {
        if (alive.expired())
            return;
        auto& state = stateOf (*ctx);
        // Only a conform changes the notes, so only then is the count taken again.
        if (confirmed)
        {
            conformNotesToGrid (*ctx);
            state.notesOnEarlierTuning = countNotesOnEarlierTuning (*ctx);
        }
        if (auto* r = state.roll.getComponent())
            dismissDialog (state.prompt, *r);
        ctx->host.repaintRoll();
    };
    st.prompt->setBounds (roll->getLocalBounds());
    markRollDialog (*st.prompt);
    roll->addAndMakeVisible (*st.prompt);
    st.prompt->toFront (true);
}
} // namespace

// Accepts 2 to 128 divisions and ignores other values. Choosing the present division again only
// repaints, with no question about the notes.
void choosePitchDivision (const RollContext& context, int divisions)
{
    if (divisions < 2 || divisions > 128)
        return;
    auto& grid = context.state.grid;
    const int old = grid.edo;
    // The new division is in place before the prompt opens, since its label, the count and a later
    // conform all read it from the grid.
    grid.edo = divisions;
    if (divisions != old)
    {
        updatePitchLabelWidth (context);
        promptConformToGrid (context);
    }
    context.host.repaintRoll();
}

// Compares the master's present fingerprint with the one stored at the last resolve. The refresh
// stores the new one, so a single change is announced once and not at each later check.
void checkMtsTuningChange (const RollContext& context)
{
    auto& st = stateOf (context);
    if (st.tuningIndex != TuningSnapState::mtsEspTuningIndex || ! context.state.grid.tuningSnap)
        return;
    const double now = theory::mtsMasterFingerprint (&st.mtsClient());
    if (std::abs (now - st.mtsFingerprint) <= 1e-9)
        return;
    refreshSnapTuning (context);
    updatePitchLabelWidth (context);
    showTuningFollowNotice (context);
}

void openPitchDivisionDialog (const RollContext& context)
{
    auto& st = stateOf (context);
    auto* roll = st.roll.getComponent();
    if (roll == nullptr)
        return;
    // The dialog still open is ended before a new one takes its place; its result of -1 lies
    // outside the range choosePitchDivision accepts, so it cannot change the grid.
    if (auto* open = st.divisionDialog.dialog.getComponent())
        open->finish (-1);
    auto* dialog = new PitchDivisionDialog (context.state.grid.edo, *context.services.preferences, *context.services.themes);
    auto alive = context.host.lifetime();
    const RollContext* ctx = &context;
    dialog->onResult = [alive, ctx] (int divisions) {
        if (! alive.expired())
            choosePitchDivision (*ctx, divisions);
    };
    st.divisionDialog.dialog = dialog;
    dialog->setBounds (roll->getLocalBounds());
    markRollDialog (*dialog);
    roll->addAndMakeVisible (dialog);
    dialog->toFront (true);
    dialog->focusEditor();
}

// The reset, count and folder flag belong to the moment of opening; a call while the modal is
// already open only repaints, so the card does not jump back to the top.
void openModal (const RollContext& context)
{
    if (! isModalOpen (context.state, "tuningSnap"))
    {
        setModalOpen (context.state, "tuningSnap", true);
        // The card starts at the top each time it opens; the list keeps its place.
        context.state.panels.modalOffset = 0.0f;
        auto& st = stateOf (context);
        st.notesOnEarlierTuning = countNotesOnEarlierTuning (context);
        st.followCountTaken = true;
        st.shownListRead = false; // the tunings folder is read again for this opening
    }
    context.host.repaintRoll();
}

void closeModal (const RollContext& context)
{
    setModalOpen (context.state, "tuningSnap", false);
    // Both flags are cleared, so the count and the list are not taken for current while the modal
    // is closed.
    stateOf (context).followCountTaken = false;
    stateOf (context).shownListRead = false;
    context.host.repaintRoll();
}

// Gives the folder state the component its popups are placed in. Until it is set, the conform
// prompt, the division dialog and the menu's typed value do not open.
void attachRoll (const RollContext& context, juce::Component& roll)
{
    stateOf (context).roll = &roll;
}
} // namespace glimmerkey::pianoroll::tuningactions
