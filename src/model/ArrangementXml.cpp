/*
 * Saves an arrangement as an XML tree and rebuilds one from it, bringing values into range on the
 * way in so that a damaged element still loads. Optional attributes are left out when they hold
 * the value the reader assumes for a missing one. Reading clears the arrangement, adds children in
 * document order and sets the id counters last, once the loaded ids are known. A pattern either
 * carries its own notes, states and lanes or is marked as sharing the main model, which the reader
 * attaches from its argument. A fallback for use after loading gives the main model a pattern when
 * none shares a model yet.
 */
#include "model/ArrangementXml.h"

#include "model/CCLaneXml.h"
#include "model/FiniteClamp.h"
#include "model/NoteSequence.h"
#include "model/NoteXml.h"
#include "model/TimeSignature.h"
#include "model/XmlLookup.h"
#include "model/XmlValues.h"

#include <set>

namespace glimmerkey::model
{
namespace
{
using xml::readReal;

constexpr int maxPatterns = 4096;
constexpr int maxTracks = 1024;
// Ids and counters are held within 2^30, about half the positive int range, so counting on from
// the largest loaded id leaves about a billion numbers before an int overflows.
constexpr int maxCounter = 1 << 30;

void writePattern (juce::XmlElement& parent, const ArrangementPattern& pattern)
{
    auto* e = parent.createNewChildElement ("Pattern");
    e->setAttribute ("id", pattern.id);
    e->setAttribute ("name", pattern.name);
    if (pattern.colour != 0)
        e->setAttribute ("col", (int) pattern.colour);
    e->setAttribute ("len", pattern.length);
    if (pattern.triggerPattern)
        e->setAttribute ("trig", 1);

    // A shared sequence is not written out here. The mark is all the reader needs, because it
    // attaches whichever main model it is given.
    if (! pattern.ownsSequence())
    {
        e->setAttribute ("adopt", 1);
        return;
    }

    auto& model = *pattern.sequence();
    // addChildElement takes ownership of the raw pointer, hence the release().
    e->addChildElement (writeNotesXml (model.copyNotes()).release());
    if (auto states = model.writeStates())
        e->addChildElement (states.release());
    const auto lanes = model.copyCCLanes();
    if (! lanes.empty())
        e->addChildElement (writeCCLanesXml (lanes).release());
}

void writeClip (juce::XmlElement& parent, const ArrangementClip& clip)
{
    auto* e = parent.createNewChildElement ("Clip");
    e->setAttribute ("id", clip.id);
    if (clip.name.isNotEmpty())
        e->setAttribute ("name", clip.name);
    if (clip.colour != 0)
        e->setAttribute ("col", (int) clip.colour);
    e->setAttribute ("kind", clip.kind);
    e->setAttribute ("start", clip.start);
    e->setAttribute ("len", clip.length);
    e->setAttribute ("pat", clip.patternId);
    e->setAttribute ("patOff", clip.patternOffset);
    e->setAttribute ("loop", clip.loop);
    if (clip.muted)
        e->setAttribute ("muted", 1);

    // The presence of the "Take" element is itself the flag: the reader sets hasTake when it finds
    // one, so a take without cues survives a save and load.
    if (! clip.hasTake)
        return;

    auto* take = e->createNewChildElement ("Take");
    take->setAttribute ("srcPat", clip.takeSourcePattern);
    take->setAttribute ("len", clip.takeLength);
    for (const auto& cue : clip.takeCues)
    {
        auto* c = take->createNewChildElement ("Cue");
        c->setAttribute ("idx", cue.cueIndex);
        c->setAttribute ("arm", cue.armPosition);
        c->setAttribute ("rel", cue.releasePosition);
        c->setAttribute ("nn", cue.noteNumber);
        c->setAttribute ("ch", cue.channel);
        c->setAttribute ("vel", cue.velocity);
    }
}

// Needs a pattern that has a sequence, which is dereferenced unchecked. It must not be called once
// the pattern shares the main model, or the content would be added to that model.
void readPatternContent (ArrangementPattern& pattern, const juce::XmlElement& e)
{
    auto& model = *pattern.sequence();
    if (auto* notes = xml::findChildIgnoringCase (e, "Notes"))
    {
        const auto read = readNotesXml (*notes);
        // The notes are parsed before the batch opens, and the batch closes with this block,
        // before states and lanes are read.
        NoteSequence::BatchScope batch (model);
        for (const auto& note : read)
            model.addNote (note);
    }
    // Called even when there is no "States" element, in which case it receives a null pointer.
    model.readStates (xml::findChildIgnoringCase (e, "States"));
    if (auto* lanes = xml::findChildIgnoringCase (e, "CCLanes"))
        model.setCCLanes (readCCLanesXml (*lanes));
}

// Fills in a clip that the caller has already added with its id and pattern number.
void readClip (ArrangementClip& clip, const juce::XmlElement& e)
{
    clip.name = e.getStringAttribute ("name");
    clip.colour = (std::int32_t) e.getIntAttribute ("col", 0);
    // Only 1 is kept as it is; a stored kind of 7 loads as 0.
    clip.kind = e.getIntAttribute ("kind", 0) == 1 ? 1 : 0;
    clip.start = juce::jmax (0.0, readReal (e, "start", 0.0));
    // A clip lasts at least a quarter of a beat: a stored length of 0 or -3 becomes 0.25.
    clip.length = juce::jmax (0.25, readReal (e, "len", 4.0));
    clip.patternOffset = juce::jmax (0.0, readReal (e, "patOff", 0.0));
    clip.loop = e.getIntAttribute ("loop", 1);
    clip.muted = e.getBoolAttribute ("muted");

    if (auto* take = xml::findChildIgnoringCase (e, "Take"))
    {
        clip.hasTake = true;
        clip.takeSourcePattern = take->getIntAttribute ("srcPat", 0);
        clip.takeLength = juce::jmax (0.0, readReal (*take, "len", 4.0));
        for (auto* c : take->getChildWithTagNameIterator ("Cue"))
        {
            if ((int) clip.takeCues.size() >= xml::maxListEntries)
                break;
            ArrangementTakeCue cue;
            cue.cueIndex = c->getIntAttribute ("idx", -1);
            cue.armPosition = readReal (*c, "arm", 0.0);
            cue.releasePosition = readReal (*c, "rel", -1.0);
            // The lower limit of -1 keeps a missing note or channel distinct from a stored 0.
            cue.noteNumber = juce::jlimit (-1, 127, c->getIntAttribute ("nn", -1));
            cue.channel = juce::jlimit (-1, 16, c->getIntAttribute ("ch", -1));
            cue.velocity = juce::jlimit (0, 127, c->getIntAttribute ("vel", 100));
            clip.takeCues.push_back (cue);
        }
    }
}
} // namespace

std::unique_ptr<juce::XmlElement> writeArrangementXml (const Arrangement& arrangement)
{
    auto e = std::make_unique<juce::XmlElement> ("Arrangement");
    e->setAttribute ("fmt", 1);
    e->setAttribute ("nextPat", arrangement.nextPatternId());
    e->setAttribute ("nextClip", arrangement.nextClipId());
    e->setAttribute ("nextTrack", arrangement.nextTrackId());
    e->setAttribute ("armed", arrangement.armedPattern());

    for (const auto& pattern : arrangement.patterns())
        writePattern (*e, *pattern);

    for (const auto& track : arrangement.tracks())
    {
        auto* t = e->createNewChildElement ("Track");
        t->setAttribute ("id", track.id);
        t->setAttribute ("name", track.name);
        if (track.colour != 0)
            t->setAttribute ("col", (int) track.colour);
        if (track.mute)
            t->setAttribute ("mute", 1);
        if (track.solo)
            t->setAttribute ("solo", 1);
        for (const auto& clip : track.clips)
            writeClip (*t, clip);
    }

    for (const auto& marker : arrangement.markers())
    {
        auto* m = e->createNewChildElement ("Marker");
        m->setAttribute ("beat", marker.beat);
        m->setAttribute ("name", marker.name);
        m->setAttribute ("tsn", marker.timeSigNumerator);
        m->setAttribute ("tsd", marker.timeSigDenominator);
    }
    return e;
}

void readArrangementXml (Arrangement& arrangement, const juce::XmlElement& e, const std::shared_ptr<NoteSequence>& mainModel)
{
    arrangement.clear();

    // Brings a missing or out-of-range counter into 1..2^30. The result is only a floor, which the
    // ids loaded below may raise.
    const auto counter = [&e] (const char* name) { return juce::jlimit (1, maxCounter, e.getIntAttribute (name, 1)); };
    const int nextPat = counter ("nextPat"), nextClip = counter ("nextClip"), nextTrack = counter ("nextTrack");

    std::set<int> patternIds, clipIds, trackIds;
    int largestTrackId = 0;
    // The largest track id is found before any track is added, so a number given to a duplicate
    // cannot be one that a later track holds. Ids 3, 3, 7 load as 3, 8, 7.
    for (auto* t : e.getChildWithTagNameIterator ("Track"))
        largestTrackId = std::max (largestTrackId, juce::jlimit (0, maxCounter, t->getIntAttribute ("id", 1)));

    for (auto* child : e.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("Pattern"))
        {
            const int id = juce::jlimit (-maxCounter, maxCounter, child->getIntAttribute ("id", 1));
            // The count is tested first, so the set holds exactly the ids of the patterns that
            // were added. The first pattern with an id wins; clips refer to patterns by number,
            // and that number keeps meaning the first one.
            if ((int) patternIds.size() >= maxPatterns || ! patternIds.insert (id).second)
                continue;

            auto& pattern = arrangement.addPatternFromState (id, child->getStringAttribute ("name"), readReal (*child, "len", 4.0));
            pattern.colour = (std::int32_t) child->getIntAttribute ("col", 0);
            pattern.triggerPattern = child->getBoolAttribute ("trig");
            // With no main model to share, an "adopt" pattern takes the other branch and reads
            // whatever content its element has.
            if (child->getBoolAttribute ("adopt") && mainModel != nullptr)
                pattern.shareSequence (mainModel);
            else
                readPatternContent (pattern, *child);
        }
        else if (child->getTagName().equalsIgnoreCase ("Track"))
        {
            if ((int) arrangement.tracks().size() >= maxTracks)
                continue;

            int id = juce::jlimit (-maxCounter, maxCounter, child->getIntAttribute ("id", 1));
            // The insertion is part of the test, so an id not seen before is recorded here and
            // kept. The limit keeps a renumbered id at 2^30 or below.
            if (! trackIds.insert (id).second && largestTrackId < maxCounter)
                trackIds.insert (id = ++largestTrackId);

            auto& track = arrangement.addTrackFromState (id, child->getStringAttribute ("name"));
            track.colour = (std::int32_t) child->getIntAttribute ("col", 0);
            track.mute = child->getBoolAttribute ("mute");
            track.solo = child->getBoolAttribute ("solo");

            for (auto* c : child->getChildWithTagNameIterator ("Clip"))
            {
                const int clipId = juce::jlimit (-maxCounter, maxCounter, c->getIntAttribute ("id", 1));
                // The set of clip ids outlives the track, so ids are unique over the whole
                // arrangement: clip 5 on the second track is dropped if the first track already
                // has a clip 5.
                if ((int) track.clips.size() >= xml::maxListEntries || ! clipIds.insert (clipId).second)
                    continue;
                auto& clip = arrangement.addClipFromState (track, clipId, c->getIntAttribute ("pat", 1));
                readClip (clip, *c);
            }
            // A clip is added before its fields are read, so sorting has to wait until the track's
            // clips are all filled in.
            track.sortClips();
        }
        else if (child->getTagName().equalsIgnoreCase ("Marker"))
        {
            if ((int) arrangement.markers().size() >= xml::maxListEntries)
                continue;
            ArrangementMarker marker;
            marker.beat = juce::jmax (0.0, readReal (*child, "beat", 0.0));
            marker.name = child->getStringAttribute ("name");
            marker.timeSigNumerator = child->getIntAttribute ("tsn", 4);
            marker.timeSigDenominator = child->getIntAttribute ("tsd", 4);
            // A rejected pair is replaced as a whole, so neither half of an invalid signature is
            // combined with a default.
            if (! isValidTimeSignature (marker.timeSigNumerator, marker.timeSigDenominator))
                marker.timeSigNumerator = marker.timeSigDenominator = 4;
            arrangement.addMarker (marker);
        }
    }

    // The stored counters, never below what the loaded ids need.
    arrangement.setCounters (std::max (nextPat, arrangement.nextPatternId()), std::max (nextClip, arrangement.nextClipId()),
                             std::max (nextTrack, arrangement.nextTrackId()));
    // Set after the patterns have been added; a missing attribute gives 0.
    arrangement.setArmedPattern (e.getIntAttribute ("armed", 0));
    arrangement.setChanged();
}

void ensureArrangement (Arrangement& arrangement, const std::shared_ptr<NoteSequence>& mainModel)
{
    if (arrangement.patterns().empty())
        arrangement.reset (16.0);

    // A hit means a pattern that already shares a model instead of owning one, so nothing more is
    // attached.
    if (arrangement.findPatternWithoutSequence() != nullptr)
    {
        arrangement.setChanged();
        return;
    }

    // front() needs at least one pattern, so this relies on the reset above for an arrangement
    // that came in empty.
    auto& first = *arrangement.patterns().front();
    // Only a pattern without notes is switched to the main model, so sharing does not displace
    // notes that were loaded into it.
    if (first.sequence() == nullptr || first.sequence()->noteCount() == 0)
        first.shareSequence (mainModel);
    else
        arrangement.addPattern ("Pattern " + juce::String (arrangement.nextPatternId()), 16.0).shareSequence (mainModel);
    arrangement.setChanged();
}
} // namespace glimmerkey::model
