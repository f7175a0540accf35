#include "processor/state/StateWriter.h"

#include "model/ArrangementXml.h"
#include "model/CCLaneXml.h"
#include "model/NoteXml.h"
#include "model/XmlTextWriter.h"
#include "prefs/ThemeStore.h"
#include "processor/FeedsAndMonitors.h"
#include "processor/InstrumentRack.h"
#include "processor/SketchDocument.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ParamMappingsXml.h"
#include "processor/state/SavedNotes.h"
#include "processor/state/SketchListsXml.h"
#include "processor/state/StateNotesWriter.h"
#include "processor/state/TriggerCuesXml.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace glimmerkey::processor::state
{
namespace
{
/** 1-based position of the sequence's current state in its list; 0 when none. */
int currentStatePosition (const model::NoteSequence& sequence)
{
    const auto states = sequence.getStates();
    const int current = sequence.currentStateId();
    if (states == nullptr || current == 0)
        return 0;
    for (size_t i = 0; i < states->size(); ++i)
        if ((*states)[i].id == current)
            return (int) i + 1;
    return 0;
}

juce::String displayNameFor (const ProcessorStateStore& store)
{
    if (store.sketchFilePath.isNotEmpty())
        return juce::File (store.sketchFilePath).getFileNameWithoutExtension();
    if (store.instanceName.isNotEmpty())
        return store.instanceName;
    return "Untitled";
}

/** A fingerprint made while the notes are written stands in the root's start tag as this many
    zeros until it is known. */
constexpr std::size_t fingerprintPlaceholderLength = 64;

/** Where the placeholder fingerprint's value starts in the text of the root's start tag, or
    npos when the attribute was not written. Attribute values carry their quotes as entities, so
    the name with its quotes matches only the attribute itself. */
std::size_t placeholderPosition (std::string_view rootStartTag)
{
    static const std::string attribute = " nativeSha256=\"" + std::string (fingerprintPlaceholderLength, '0') + "\"";
    const auto at = rootStartTag.find (attribute);
    return at == std::string_view::npos ? at : at + attribute.size() - fingerprintPlaceholderLength - 1;
}

void addChild (juce::XmlElement& root, std::unique_ptr<juce::XmlElement> child)
{
    if (child != nullptr)
        root.addChildElement (child.release());
}
} // namespace

/** The document with, when its notes are to be written as text, an empty "Notes" element
    holding their place among the root's children. */
struct StateWriterDocument
{
    std::unique_ptr<juce::XmlElement> root;
    const juce::XmlElement* notesPlaceholder = nullptr;
    SavedNotes notes;

    /** A fingerprint of exactly these notes that was not cached: it is made while they are
        written, and "nativeSha256" holds a placeholder of its length until then. */
    struct PendingFingerprint
    {
        model::NotesDocumentInfo info;
        std::uint64_t notesVersion;
        int patternId;
    };
    std::optional<PendingFingerprint> pendingFingerprint;
};

std::unique_ptr<juce::XmlElement> StateWriter::write (const StateParts& p)
{
    return build (p, Content::notesAsElements).root;
}

std::unique_ptr<juce::XmlElement> StateWriter::writeRootElement (const StateParts& p)
{
    return build (p, Content::attributesOnly).root;
}

std::unique_ptr<juce::XmlElement> StateWriter::writeRootElementForComparison (const StateParts& p)
{
    return build (p, Content::attributesForComparison).root;
}

StateWriter::Snapshot::Snapshot() = default;
StateWriter::Snapshot::Snapshot (Snapshot&&) noexcept = default;
StateWriter::Snapshot& StateWriter::Snapshot::operator= (Snapshot&&) noexcept = default;
StateWriter::Snapshot::~Snapshot() = default;

StateWriter::Snapshot StateWriter::takeSnapshot (const StateParts& p)
{
    Snapshot snapshot;
    snapshot.document = std::make_unique<Document> (build (p, Content::notesAsText));
    return snapshot;
}

void StateWriter::writeBinary (const StateParts& p, juce::MemoryBlock& destData)
{
    writeBinary (p, takeSnapshot (p), destData);
}

namespace
{
/** The host block's layout: a magic number, the text's length, the text, a terminating 0. */
constexpr juce::uint32 magicXmlNumber = 0x21324356;
constexpr std::size_t headerBytes = 2 * sizeof (juce::uint32);
/** What a streamed save hands on at a time. */
constexpr std::size_t streamedPieceBytes = std::size_t (256) << 10;
} // namespace

StateWriter::WrittenText StateWriter::writeText (const StateParts& p, const Snapshot& snapshot, juce::MemoryBlock& destData,
                                                 juce::OutputStream* stream, bool& streamOk)
{
    jassert (snapshot.document != nullptr && snapshot.document->root != nullptr);
    const auto& document = *snapshot.document;

    // The text is written straight into the block's own memory (a host may pass the block of its
    // last save again), so tens of megabytes of notes are not copied again.
    const juce::uint32 header[] = { juce::ByteOrder::swapIfBigEndian (magicXmlNumber), 0 };
    static_assert (sizeof (header) == headerBytes);
    destData.ensureSize (sizeof (header), false);
    std::memcpy (destData.getData(), header, sizeof (header));
    model::xml::XmlTextWriter out (model::xml::XmlTextWriter::Layout::singleLine, destData, sizeof (header));

    out.openLike (*document.root);
    WrittenText written;
    written.fingerprintAt = document.pendingFingerprint.has_value() ? placeholderPosition (out.text()) : std::string_view::npos;
    if (stream != nullptr)
    {
        // The header's length is written over at the end.
        streamOk = stream->write (header, sizeof (header));
        out.streamTo ([stream, &streamOk] (std::string_view piece) { streamOk = stream->write (piece.data(), piece.size()) && streamOk; },
                      streamedPieceBytes);
    }

    static const model::xml::XmlName notesTag ("Notes");
    for (const auto* child = document.root->getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (child != document.notesPlaceholder)
        {
            out.element (*child);
            out.handOn();
            continue;
        }
        out.open (notesTag);
        if (written.fingerprintAt != std::string_view::npos)
        {
            // The notes document is written alongside, each number formatted once for both.
            model::NotesDocumentHasher hasher (document.pendingFingerprint->info, (int) document.notes.size());
            out.mirrorTo (&hasher.notesWriter());
            writeStateNotes (out, document.notes, &hasher, &p.sketch.store().notesText);
            out.mirrorTo (nullptr);
            written.fingerprint = hasher.finish();
        }
        else
        {
            writeStateNotes (out, document.notes, nullptr, &p.sketch.store().notesText);
        }
        out.close();
    }
    out.close();
    if (written.fingerprintAt != std::string_view::npos && written.fingerprint.isEmpty()) // no notes element to write them with
        written.fingerprint = model::notesDocumentHash (document.notes.asList(), document.pendingFingerprint->info);
    written.length = out.writtenBytes();
    out.handOnRest();

    if (written.fingerprint.isNotEmpty())
    {
        const auto& pending = *document.pendingFingerprint;
        p.sketch.store().fingerprint.store (written.fingerprint, pending.notesVersion, pending.patternId, pending.info);
    }
    return written;
}

void StateWriter::writeBinary (const StateParts& p, const Snapshot& snapshot, juce::MemoryBlock& destData)
{
    bool unused = true;
    const auto written = writeText (p, snapshot, destData, nullptr, unused);
    const auto size = headerBytes + written.length + 1;
    destData.setSize (size); // the writer left it at its capacity
    auto* const bytes = static_cast<char*> (destData.getData());
    bytes[size - 1] = 0;
    const auto storedLength = juce::ByteOrder::swapIfBigEndian ((juce::uint32) written.length);
    std::memcpy (bytes + sizeof (juce::uint32), &storedLength, sizeof (storedLength));
    if (written.fingerprint.isNotEmpty())
        std::memcpy (bytes + headerBytes + written.fingerprintAt, written.fingerprint.toRawUTF8(), fingerprintPlaceholderLength);
}

bool StateWriter::writeBinary (const StateParts& p, const Snapshot& snapshot, juce::OutputStream& stream)
{
    const auto begin = stream.getPosition();
    juce::MemoryBlock piece;
    bool ok = true;
    const auto written = writeText (p, snapshot, piece, &stream, ok);
    const auto end = begin + (juce::int64) (headerBytes + written.length);
    ok = stream.writeByte (0) && ok;
    const auto storedLength = juce::ByteOrder::swapIfBigEndian ((juce::uint32) written.length);
    ok = stream.setPosition (begin + (juce::int64) sizeof (juce::uint32)) && stream.write (&storedLength, sizeof (storedLength)) && ok;
    if (written.fingerprint.isNotEmpty())
        ok = stream.setPosition (begin + (juce::int64) (headerBytes + written.fingerprintAt))
             && stream.write (written.fingerprint.toRawUTF8(), fingerprintPlaceholderLength) && ok;
    return stream.setPosition (end + 1) && ok;
}

StateWriter::Document StateWriter::build (const StateParts& p, Content content)
{
    const bool notesAsElements = content != Content::notesAsText;
    const bool forComparison = content == Content::attributesForComparison;
    const bool attributesOnly = content == Content::attributesOnly || forComparison;
    auto& store = p.sketch.store();
    // The hosted plug-ins are asked first, outside the document lock: off the message thread
    // their state calls wait for the message thread, which a restore may hold in that lock.
    std::unique_ptr<juce::XmlElement> hostedInstrument, effectChain, midiGenerator;
    if (! attributesOnly)
    {
        hostedInstrument = p.instruments.synthHost().saveState();
        effectChain = p.instruments.fxChain().saveState();
        midiGenerator = p.instruments.midiGenerator().saveState();
    }
    const ProcessorStateStore::DocumentLock documentLock (store.documentMutex);

    // The sketch id is made once and carried by every later save.
    if (auto identity = store.revision.identity(); identity.sketchId.isEmpty())
    {
        identity.sketchId = model::newSketchUuid();
        store.revision.setIdentity (identity);
    }

    SavedRootAttributes a = store.document;
    // Compared apart (the stand-alone app keeps them apart): a scroll is not a sketch edit.
    a.view = forComparison ? ViewStateValues() : store.viewState.values();
    a.version = savedStateVersion;
    a.schema = savedStateSchema;
    a.displayName = displayNameFor (store);

    // The bound pattern, when it names one, is what the summary and the fingerprint describe.
    const auto* bound = store.boundPatternId != 0 ? p.sketch.arrangement().findPattern (store.boundPatternId) : nullptr;
    auto& mainSequence = p.sketch.mainSequence();
    const model::NoteSequence& fingerprintModel = bound != nullptr && bound->sequence() != nullptr ? *bound->sequence() : mainSequence;
    const bool fingerprintsMain = &fingerprintModel == &mainSequence;
    a.boundPattern = bound != nullptr ? store.boundPatternId : 0;
    a.liveState = currentStatePosition (fingerprintModel);
    a.patternCount = (int) p.sketch.arrangement().patterns().size();

    // The version is read before the notes are copied: an edit in between then leaves a newer
    // list under an older version, which only makes the next save hash again, never keeps a
    // stale fingerprint.
    const auto fingerprintVersion = fingerprintModel.version();
    Document document;
    if (! forComparison)
    {
        // Written as text, the main sequence's notes are shared as it holds them; an element tree
        // copies them anyway.
        auto own = p.sketch.links().ownNotesWhileLinked();
        if (own.has_value())
            document.notes = SavedNotes (std::move (*own));
        else if (notesAsElements)
            document.notes = SavedNotes (mainSequence.copyNotes());
        else
            document.notes = SavedNotes (mainSequence.shareNoteCells());
    }
    const auto& savedNotes = document.notes;
    const auto patternNotes = fingerprintsMain || forComparison ? model::NoteSequence::NoteList {} : fingerprintModel.copyNotes();
    a.noteCount = ! forComparison ? (int) (fingerprintsMain ? savedNotes.size() : patternNotes.size())
                  : fingerprintsMain ? p.sketch.links().noteCountForLinks() : fingerprintModel.noteCount();

    model::NotesDocumentInfo info;
    info.appVersion = savedStateVersion;
    info.patternName = bound != nullptr ? bound->name : juce::String();
    takeLiveValues (p, a);
    info.tempoBpm = a.tempoBpm;
    info.timeSigNumerator = a.timeSigNum;
    info.timeSigDenominator = a.timeSigDen;
    const bool hashedWhileWritten = ! notesAsElements && fingerprintsMain && a.noteCount <= model::maxHashedNotes
                                    && a.noteCount <= maxFingerprintNotes
                                    && ! store.fingerprint.cachedFor (fingerprintVersion, a.boundPattern, info).has_value();
    if (forComparison)
    {
        // The fingerprint's cache is keyed by this version and pattern too: the same notes.
        a.nativeSha256 = juce::String ((juce::int64) fingerprintVersion) + "/" + juce::String (a.boundPattern);
    }
    else if (hashedWhileWritten)
    {
        document.pendingFingerprint = Document::PendingFingerprint { info, fingerprintVersion, a.boundPattern };
        a.nativeSha256 = juce::String::repeatedString ("0", (int) fingerprintPlaceholderLength);
    }
    else
    {
        // Shared main notes become a list of their own only when they are hashed here.
        std::optional<juce::String> cached;
        if (fingerprintsMain && a.noteCount <= model::maxHashedNotes)
            cached = store.fingerprint.cachedFor (fingerprintVersion, a.boundPattern, info);
        if (fingerprintsMain && a.noteCount > model::maxHashedNotes)
            a.nativeSha256 = juce::String();
        else if (cached.has_value())
            a.nativeSha256 = *cached;
        else
            a.nativeSha256 = store.fingerprint.fingerprint (fingerprintsMain ? savedNotes.asList() : patternNotes, fingerprintVersion,
                                                            a.boundPattern, info).value_or (juce::String());
    }


    auto root = std::make_unique<juce::XmlElement> ("Glimmerkey");
    // The window's values are compared apart (SavedStateWatcher): in the comparison they are
    // only the start values, the same every time.
    writeRootAttributes (a, *root, [&p] (juce::XmlElement& r) { p.instruments.builtInSynth().saveStateAttributes (r); },
                         forComparison ? WindowKeys::leftOut : WindowKeys::written);
    // Identity and "dirty" come from the revision record, which knows a save that is under way.
    store.revision.writeAttributes (*root, mainSequence.version());
    if (attributesOnly)
    {
        document.root = std::move (root);
        return document;
    }

    // A restored element whose instrument is missing, refused or waiting comes back unchanged.
    addChild (*root, std::move (hostedInstrument));
    addChild (*root, writeParamMappings (p.instruments.parameters()));
    addChild (*root, std::move (effectChain));
    addChild (*root, std::move (midiGenerator));
    addChild (*root, p.feeds.voiceRoutes().writeVoiceRoutes());
    if (notesAsElements)
    {
        addChild (*root, model::writeNotesXml (savedNotes.asList()));
    }
    else
    {
        auto* placeholder = new juce::XmlElement ("Notes");
        root->addChildElement (placeholder);
        document.notesPlaceholder = placeholder;
    }
    addChild (*root, mainSequence.writeStates());
    writeTriggerRouteCurves (a.triggerModRoutes, *root);
    if (const auto cues = p.sketch.triggers().copyCues(); ! cues.empty())
        addChild (*root, writeTriggerCues (cues));
    addChild (*root, prefs::ThemeStore::instance().writeStateElement());
    addChild (*root, p.instruments.builtInSynth().saveModRoutes());
    if (! store.lists.designs.empty())
        addChild (*root, writeSavedDesigns (store.lists.designs));
    if (a.view.get (viewkeys::videoPath).isNotEmpty())
        addChild (*root, writeVideoMarkers (store.lists.videoMarkers));
    if (! store.lists.expressionGradients.empty())
        addChild (*root, writeSavedExpressionGradients (store.lists.expressionGradients));
    if (const auto lanes = mainSequence.copyCCLanes(); ! lanes.empty())
        addChild (*root, model::writeCCLanesXml (lanes));
    addChild (*root, model::writeArrangementXml (p.sketch.arrangement()));
    if (! store.lists.customNoteSettings.empty())
        addChild (*root, writeCustomNoteSettings (store.lists.customNoteSettings));
    store.addPreservedElementsTo (*root);
    document.root = std::move (root);
    return document;
}
} // namespace glimmerkey::processor::state
