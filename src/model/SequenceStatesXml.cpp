/*
 * Saves a sequence's stored states as a "States" element and rebuilds them from one. Writing takes
 * a snapshot under the sequence lock and builds the XML from it afterwards. Reading filters and
 * bounds what the element holds, then hands the result to setStates in one call.
 */
#include "model/NoteSequence.h"

#include "model/CCLaneXml.h"
#include "model/NoteXml.h"
#include "model/XmlLookup.h"

namespace glimmerkey::model
{
namespace
{
/** State ids past this are not taken from a file, so the id counter cannot overflow. */
constexpr int highestStateId = 1 << 20;
} // namespace

std::unique_ptr<juce::XmlElement> NoteSequence::writeStates() const
{
    SharedStates list;
    int current = 0, next = 1;
    {
        // Only the list handle and the two numbers are fetched under the lock, so building XML for
        // long note lists does not hold up other users of sequenceMutex.
        std::lock_guard<std::mutex> lock (sequenceMutex);
        list = states.list();
        current = states.current();
        next = states.next();
    }

    // An empty list gives no element at all; readStates turns a missing element back into no
    // states, current 0 and next 1.
    if (list == nullptr || list->empty())
        return nullptr;

    auto element = std::make_unique<juce::XmlElement> ("States");
    element->setAttribute ("current", current);
    element->setAttribute ("next", next);

    for (const auto& state : *list)
    {
        auto* s = element->createNewChildElement ("State");
        s->setAttribute ("id", state.id);
        s->setAttribute ("name", state.name);

        s->addChildElement (writeNotesXml (state.notes != nullptr ? *state.notes : NoteList {}).release());

        if (state.ccLanes != nullptr && ! state.ccLanes->empty())
            s->addChildElement (writeCCLanesXml (*state.ccLanes).release());
    }
    return element;
}

void NoteSequence::readStates (const juce::XmlElement* statesElement)
{
    if (statesElement == nullptr)
    {
        setStates ({}, 0, 1);
        return;
    }

    StateList list;
    for (auto* s : statesElement->getChildWithTagNameIterator ("State"))
    {
        // Counts accepted states only: elements skipped below use up no room.
        if ((int) list.size() >= maxStates)
            break;

        SequenceState state;
        state.id = s->getIntAttribute ("id", 0);
        if (state.id <= 0 || state.id > highestStateId)
            continue;
        // Of two elements with the same id the first one wins.
        const bool duplicate = std::any_of (list.begin(), list.end(), [&state] (const SequenceState& other) { return other.id == state.id; });
        if (duplicate)
            continue;

        state.name = s->getStringAttribute ("name");
        state.userCreated = true;

        std::vector<NoteData> stateNotes;
        if (auto* notesElement = xml::findChildIgnoringCase (*s, "Notes"))
            stateNotes = readNotesXml (*notesElement);
        // A state without a "Notes" element gets an empty list, not a null pointer.
        state.notes = std::make_shared<const NoteList> (std::move (stateNotes));

        std::vector<CCAutomationLane> lanes;
        if (auto* lanesElement = xml::findChildIgnoringCase (*s, "CCLanes"))
            lanes = readCCLanesXml (*lanesElement);
        state.ccLanes = std::make_shared<const std::vector<CCAutomationLane>> (std::move (lanes));

        list.push_back (std::move (state));
    }

    const int current = statesElement->getIntAttribute ("current", 0);
    // The upper limit is one past the highest accepted id: a stored 0 becomes 1, and 5000000
    // becomes 1048577.
    const int next = juce::jlimit (1, highestStateId + 1, statesElement->getIntAttribute ("next", 1));
    setStates (list, current, next);
}
} // namespace glimmerkey::model
