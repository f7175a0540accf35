#include "processor/state/PreparedSketch.h"

#include "model/NoteXml.h"
#include "model/XmlLookup.h"
#include "processor/state/StateReader.h"

#include <utility>

namespace glimmerkey::processor::state
{
namespace
{
using Prepared = PreparedSketchState;

/** The block restored as a host restores it (also where its document cannot be read, so what
    waited to land is cleared as a host's failed restore clears it). */
Prepared wholeRestore (const void* data, int sizeInBytes, const SketchApplyOptions& options)
{
    Prepared prepared;
    prepared.restore = Prepared::Restore::whole;
    prepared.options = options;
    prepared.document = parseSavedState (data, sizeInBytes, StateReader::maxRestoredNotes);
    return prepared;
}

/** The main notes read out of the trimmed document, their element left without children, as a
    restore's parse leaves it. */
void readMainNotesAhead (ParsedState& parsed)
{
    auto* notes = model::xml::findChildIgnoringCase (*parsed.root, "Notes");
    if (notes == nullptr)
        return;
    parsed.mainNotes = std::make_shared<model::NoteSequence::NoteList> (model::readNotesXml (*notes, StateReader::maxRestoredNotes));
    notes->deleteAllChildElements();
}

Prepared partialRestore (std::unique_ptr<juce::XmlElement> file, const SketchApplyOptions& options)
{
    Prepared prepared;
    prepared.restore = Prepared::Restore::keepingCurrentValues;
    prepared.options = options;
    trimSketchDocument (*file, options);
    prepared.document.root = std::move (file);
    readMainNotesAhead (prepared.document);
    return prepared;
}

/** The file's notes land on top of the roll; nothing else of the file but its synth part. */
Prepared addedToRoll (const void* data, int sizeInBytes, const SketchApplyOptions& options)
{
    const SketchApplyOptions synthPart { false, true, false, options.keepLook };
    auto file = parseStateDocument (data, sizeInBytes);
    if (file == nullptr)
        return options.includeSynth ? wholeRestore (data, sizeInBytes, synthPart) : Prepared {};

    model::NoteSequence::NoteList added;
    if (auto* notes = model::xml::findChildIgnoringCase (*file, "Notes"))
    {
        if (options.keepLook)
            stripNoteLook (*notes);
        added = model::readNotesXml (*notes);
        // Added notes leave their file's groups (group 0), so the group counter stays as it is.
        for (auto& note : added)
            note.groupId = 0;
    }
    auto prepared = options.includeSynth ? partialRestore (std::move (file), synthPart) : Prepared {};
    prepared.addedNotes = std::move (added);
    return prepared;
}
} // namespace

PreparedSketchState prepareSketchState (const void* data, int sizeInBytes, const SketchApplyOptions& options)
{
    if (options.includeNotes && options.addToRoll)
        return addedToRoll (data, sizeInBytes, options);
    if (options.includeNotes && options.includeSynth && ! options.keepLook)
        return wholeRestore (data, sizeInBytes, options);
    auto file = parseStateDocument (data, sizeInBytes);
    if (file == nullptr)
        return wholeRestore (data, sizeInBytes, options);
    return partialRestore (std::move (file), options);
}
} // namespace glimmerkey::processor::state
