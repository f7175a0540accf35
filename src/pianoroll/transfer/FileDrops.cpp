/*
 * Sorts files dragged onto the roll among four drop targets, each with a test by extension and a
 * drop that returns whether it took the files. The notes target also follows the pointer:
 * previewAt reads the first note file on entry and keeps the ghosts in the overlay state and their
 * landing in TransferState, and dropNotes later takes that landing, so the notes arrive where the
 * ghosts were. Both get positions from landingAt, and placeNotes makes the edit.
 */
#include "pianoroll/transfer/FileDrops.h"

#include "files/notes/NoteListReader.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/design/DesignPanel.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/overlay/ImageOverlayPanel.h"
#include "pianoroll/playhead/PlayheadPictureStore.h"
#include "pianoroll/transfer/TransferState.h"

namespace glimmerkey::pianoroll::filedrops
{
namespace
{
TransferState& transferOf (const RollContext& context)
{
    return context.registries.folderStates.get<TransferState>();
}

// The absolute-path test comes first because juce::File expects a full path; an empty or relative
// string just counts as no match. The extension test ignores case.
bool hasExtension (const juce::String& path, const char* extensions)
{
    return juce::File::isAbsolutePath (path) && juce::File (path).hasFileExtension (extensions);
}

/** The first file of the drop with one of the extensions; none when no file has one. */
juce::File firstWith (const juce::StringArray& files, const char* extensions)
{
    for (const auto& path : files)
        if (hasExtension (path, extensions))
            return juce::File (path);
    return {};
}

constexpr const char* noteFiles = ".mid;.midi;.mpe";
// Wider than the target's accepts, which names .svg alone: the drop itself also takes PNG, JPEG
// and GIF. Of the two picture lists, only this one has .svg and only the overlay's has .bmp.
constexpr const char* playheadPictures = ".svg;.png;.jpg;.jpeg;.gif";
constexpr const char* overlayPictures = ".png;.jpg;.jpeg;.bmp;.gif";

// Chooses the reader for a file out of noteFiles: these two extensions go to the MIDI readers,
// which leaves .mpe for readNoteFile.
bool isMidi (const juce::File& file)
{
    return file.hasFileExtension (".mid;.midi");
}

void warn (const RollContext& context, const juce::String& title, const juce::String& detail)
{
    context.state.panels.warning.show (title, detail);
    context.host.repaintRoll();
}

RollDropTarget sketchAndNoteFiles()
{
    RollDropTarget target;
    target.accepts = [] (const juce::File& f) { return f.hasFileExtension (".gk;.gknotes"); };
    target.drop = [] (const RollContext& context, const juce::StringArray& files, float, float)
    {
        auto& transfer = transferOf (context);
        // The first sketch or note-list file in drop order decides and the rest are ignored: from
        // a.mid, b.gknotes, c.gk only b.gknotes is handed on. The drop counts as taken even when
        // no handler is set.
        for (const auto& path : files)
        {
            if (hasExtension (path, ".gk"))
            {
                if (transfer.onSketchFileDropped)
                    transfer.onSketchFileDropped (juce::File (path));
                return true;
            }
            if (hasExtension (path, ".gknotes"))
            {
                if (transfer.onNotesFileDropped)
                    transfer.onNotesFileDropped (juce::File (path));
                return true;
            }
        }
        return false;
    };
    return target;
}

RollDropTarget playheadPicture()
{
    RollDropTarget target;
    // An SVG is only ever a playhead picture: it is taken only while the Design panel is open, and
    // the drop uses it only inside the panel.
    target.accepts = [] (const juce::File& f) { return f.hasFileExtension (".svg"); };
    target.open = [] (const RollContext& context) { return isModalOpen (context.state, "design"); };
    target.drop = [] (const RollContext& context, const juce::StringArray& files, float x, float y)
    {
        // The panel's layout is built afresh to get the card's current rectangle. A drop outside
        // it returns false, which leaves the picture unclaimed by this target.
        if (! isModalOpen (context.state, "design")
            || ! designpanel::build (designpanel::inputsOf (context)).card.contains (x, y))
            return false;
        const auto file = firstWith (files, playheadPictures);
        if (file == juce::File())
            return false;
        // A failed import still ends in true: the picture was dropped on the panel, so this target
        // answers for it with a warning.
        if (! playheadpicture::storeOf (context).importPicture (file))
            warn (context, "Could not use " + file.getFileName() + " as the playhead",
                  "Use a PNG, JPEG, GIF or SVG picture of at most 10 MB");
        context.host.repaintRoll();
        return true;
    };
    return target;
}

RollDropTarget imageOverlay()
{
    RollDropTarget target;
    target.accepts = [] (const juce::File& f) { return f.hasFileExtension (overlayPictures); };
    target.drop = [] (const RollContext& context, const juce::StringArray& files, float, float)
    {
        // A picture that cannot be read says why (a toast) and the next one is tried.
        for (const auto& path : files)
            if (hasExtension (path, overlayPictures) && imageoverlay::loadPicture (context, juce::File (path)))
                return true;
        return false;
    };
    return target;
}

// Resets only what the roll draws. The landing in TransferState's preview stays until the next
// entry replaces it or dropNotes takes it.
void clearPreview (const RollContext& context)
{
    auto& drag = context.state.overlays.fileDrag;
    drag.over = false;
    drag.notesPreview = false;
    drag.notes.clear();
    drag.dropPitchOffset = 0;
}

void previewAt (const RollContext& context, const juce::StringArray& files, float x, float y, bool entered)
{
    auto& drag = context.state.overlays.fileDrag;
    auto& preview = transferOf (context).preview;
    if (entered)
    {
        clearPreview (context);
        drag.over = true;
        preview = {};
        // Only the first note file is shown; it is read once, when the drag enters.
        if (const auto file = firstWith (files, noteFiles); file != juce::File())
        {
            auto read = isMidi (file) ? files::readMidiNoteList (file) : files::readNoteFile (file);
            drag.notes = std::move (read.notes);
        }
        // A file that yields no notes leaves the preview inactive; later moves then update only
        // the mouse position and compute no landing.
        drag.notesPreview = ! drag.notes.empty();
        preview.active = drag.notesPreview;
        preview.files = files;
        // Kept so that each move can work out its octave shift without going through the notes
        // again.
        preview.lowestNote = lowestNoteOf (drag.notes);
    }
    drag.mouse = { x, y };
    if (preview.active)
    {
        const auto landing = landingAt (context, x, y, preview.lowestNote);
        // The landing is stored twice: in the drag state beside the ghosts, and in the preview
        // that dropNotes reads.
        preview.beat = drag.dropBeat = landing.beat;
        preview.shift = drag.dropPitchOffset = landing.shift;
    }
    context.host.repaintRoll();
}

/** The notes of a dropped MIDI or ".mpe" file where the preview showed them (or at the drop point
    without one). A file that cannot be read says why and changes nothing. */
bool dropNotes (const RollContext& context, const juce::StringArray& files, float x, float y)
{
    auto& transfer = transferOf (context);
    // Taken and reset in one go, before any early return, so that a later drop cannot reuse this
    // landing.
    const auto preview = std::exchange (transfer.preview, {});
    const auto file = firstWith (files, noteFiles);
    // With no note file among the paths the result is false. A matching path that is a folder or
    // no longer exists is claimed with true, yet adds nothing.
    if (file == juce::File() || file.isDirectory() || ! file.existsAsFile())
    {
        context.host.repaintRoll();
        return file != juce::File();
    }
    // The file is read again here; the preview's notes are not reused, and its MIDI reader is a
    // different one.
    auto read = isMidi (file) ? files::readMidiFileForDrop (file) : files::readNoteFile (file);
    if (read.notes.empty())
    {
        warn (context, "Could not drop " + file.getFileName(), read.error);
        return true;
    }
    // The preview's landing counts only when the list of files is exactly the same; x and y are
    // then ignored. Otherwise the landing is computed from the drop point.
    const bool samePreview = preview.active && preview.files == files;
    const auto landing = samePreview ? Landing { preview.beat, preview.shift } : landingAt (context, x, y, lowestNoteOf (read.notes));
    // Counted before the notes are moved into placeNotes, since the messages below still need the
    // number.
    const int count = (int) read.notes.size();
    placeNotes (context, std::move (read.notes), landing);
    if (read.warning.isNotEmpty())
        warn (context, juce::String (count) + " notes placed from " + file.getFileName(), read.warning);
    else if (read.expressiveNotes > 0)
        warn (context, juce::String (count) + " notes imported, " + juce::String (read.expressiveNotes) + " with MPE expression",
              "Pitch bend read at +/-" + juce::String ((int) read.bendRange) + " st");
    context.host.repaintRoll();
    return true;
}

RollDropTarget notes()
{
    RollDropTarget target;
    target.accepts = [] (const juce::File& f) { return f.hasFileExtension (noteFiles); };
    target.hover = previewAt;
    target.leave = [] (const RollContext& context)
    {
        clearPreview (context);
        context.host.repaintRoll();
    };
    target.drop = dropNotes;
    return target;
}
} // namespace

int lowestNoteOf (const std::vector<model::NoteData>& notes) noexcept
{
    int lowest = 127;
    for (const auto& n : notes)
        lowest = std::min (lowest, n.noteNumber);
    return lowest;
}

// Integer division by 12 gives the octaves, and only their difference is applied, so each note
// keeps its name. With the pointer on key 62 (octave 5) and a lowest note of 40 (octave 3), the
// shift is 24 and that note lands on 64. Both keys are limited to 0 to 127 first, because division
// truncates toward zero and would put key -1 in octave 0.
Landing landingAt (const RollContext& context, float x, float y, int lowestNote)
{
    const auto geometry = context.surface.geometry();
    Landing landing;
    landing.beat = snapBeatNonNegative (context, geometry.xToBeat (x), false);
    const int key = juce::jlimit (0, 127, geometry.yToNoteNumber (y));
    landing.shift = (key / 12 - juce::jlimit (0, 127, lowestNote) / 12) * 12;
    return landing;
}

bool placeNotes (const RollContext& context, std::vector<model::NoteData> notes, Landing landing)
{
    if (notes.empty())
        return false;
    return keyedits::asOneStep (context, [&] (model::NoteSequence& sequence)
    {
        for (auto& n : notes)
        {
            n.startBeat += landing.beat;
            // The limit applies to each note by itself, so a chord near the top can collapse: with
            // a shift of 12, keys 120 and 122 both become 127.
            n.noteNumber = juce::jlimit (0, 127, n.noteNumber + landing.shift);
            sequence.addNote (std::move (n));
        }
        return true;
    });
}

void registerDrops (RollRegistries& r)
{
    r.drops.bind ("sketchAndNoteFiles", sketchAndNoteFiles());
    r.drops.bind ("playheadPicture", playheadPicture());
    r.drops.bind ("imageOverlay", imageOverlay());
    r.drops.bind ("notes", notes());
}
} // namespace glimmerkey::pianoroll::filedrops
