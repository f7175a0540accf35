/*
 * Merges a sketch document with the current state by editing the file's XML tree in place.
 * Trimming deletes the child elements an option leaves out, and the value step then overwrites
 * root attributes of the file with the current ones. Three name lists decide which side an
 * attribute comes from, so both steps must be given the same options. The current tree is read and
 * not changed.
 */
#include "processor/state/SketchApply.h"

#include "model/XmlLookup.h"

#include <initializer_list>

namespace glimmerkey::processor::state
{
using model::xml::findChildIgnoringCase;

namespace
{
bool isOneOf (const juce::String& name, std::initializer_list<const char*> names)
{
    for (auto* n : names)
        if (name == n)
            return true;
    return false;
}

/** The instrument and output attributes a "Synth only" apply takes from the file. */
bool isInstrumentAttribute (const juce::String& name)
{
    // The prefix and the names match case-sensitively, unlike the child tags, which are compared
    // ignoring case.
    return name.startsWith ("bis")
        || isOneOf (name, { "useBuiltInSynth", "useSamplerMode", "useSoundFontMode", "mpePitchBendRange", "midiOutputMode",
                            "multiChannelOut", "multiChLo", "multiChHi", "monoBendRange", "outputEnabled",
                            "midiOutputEnabled", "internalAudioEnabled", "mpeManagerBendRange", "mpeWheelEnabled" });
}

/** The sketch attributes a "MIDI only" apply takes from the file. */
bool isSketchAttribute (const juce::String& name)
{
    return name.startsWith ("triggerModRoute")
        || isOneOf (name, { "loopStartBar", "loopEndBeat", "loopEndManual", "loopMarkerGhosted", "loopWrapStart", "loopCount",
                            "triggerNote", "triggerEnabled", "triggerLoopWhileHeld", "triggerTieAtLoop", "triggerPolyMode",
                            "triggerModRouteCount", "grooveOn", "grooveSwing", "grooveAmount", "grooveTighten",
                            "grooveAccent", "grooveDiv", "tempoBpm", "schema", "sketchId", "revisionId",
                            "parentRevisionId", "revisionKind", "createdAt", "displayName", "boundPattern", "liveState",
                            "patternCount", "noteCount", "nativeSha256", "dirty" });
}

/** The look attributes that "Keep my colours & theme" holds at their current values. */
bool isLookAttribute (const juce::String& name)
{
    return isOneOf (name, { "noteWidthFactor", "assignWidthSrc", "pitchPointSize", "playheadColor", "playheadOpacity",
                            "playheadThickness", "uiGridVis", "uiGridFixed", "uiTriplet" });
}

// True when the root attribute must hold its current value instead of the file's. With the notes
// left out, tempoBpm is no instrument attribute and keeps its current value, while monoBendRange
// comes from the file; with the synth left out it is the other way round. A name in neither list
// keeps its current value in both cases, so a new attribute that should come from the file needs
// an entry. With both parts included, keepLook alone can make this true.
bool copiesCurrentValue (const juce::String& name, const SketchApplyOptions& options)
{
    bool copy = false;
    if (! options.includeNotes)
        copy = ! isInstrumentAttribute (name);
    else if (! options.includeSynth)
        copy = ! isSketchAttribute (name);
    return copy || (options.keepLook && isLookAttribute (name));
}

void stripFirstNotesChild (juce::XmlElement& parent)
{
    if (auto* notes = findChildIgnoringCase (parent, "Notes"))
        stripNoteLook (*notes);
}
} // namespace

void removeChildrenNamed (juce::XmlElement& root, const juce::String& name)
{
    // Runs from the last index down, so a removal does not shift the children still to be visited.
    // Nested elements are not searched, and the removed child is deleted.
    for (int i = root.getNumChildElements(); --i >= 0;)
        if (auto* child = root.getChildElement (i); child->getTagName().equalsIgnoreCase (name))
            root.removeChildElement (child, true);
}

void stripNoteLook (juce::XmlElement& notes)
{
    static const char* const lookAttributes[] = { "colA", "colB", "desDef", "ptCol", "exprCol", "exprGrad", "exprCCLane" };
    for (auto* note : notes.getChildIterator())
    {
        for (auto* name : lookAttributes)
            note->removeAttribute (name);
        // This changes the note's own children, not the list being iterated, so the outer loop
        // stays valid.
        removeChildrenNamed (*note, "ExprGS");
    }
}

void editSketchDocument (juce::XmlElement& file, const juce::XmlElement* current, const SketchApplyOptions& options)
{
    trimSketchDocument (file, options);
    keepCurrentValues (file, current, options);
}

void trimSketchDocument (juce::XmlElement& file, const SketchApplyOptions& options)
{
    if (! options.includeSynth)
        for (auto* name : { "HostedPlugin", "FxChain", "ParamMappings", "BisModRoutes" })
            removeChildrenNamed (file, name);

    if (! options.includeNotes)
    {
        for (auto* name : { "Notes", "States", "CCLanes", "TriggerCues", "Arrangement" })
            removeChildrenNamed (file, name);
        file.setAttribute ("keepArrangement", 1);
    }

    // With the notes left out, the root's Notes and Arrangement are already gone and their lookups
    // find nothing; Pattern children are still stripped.
    if (options.keepLook)
    {
        removeChildrenNamed (file, "Theme");
        removeChildrenNamed (file, "SavedDesigns");
        stripFirstNotesChild (file);
        for (auto* child : file.getChildIterator())
            if (child->getTagName().equalsIgnoreCase ("Pattern"))
                stripFirstNotesChild (*child);
        if (auto* arrangement = findChildIgnoringCase (file, "Arrangement"))
            for (auto* child : arrangement->getChildIterator())
                stripFirstNotesChild (*child);
    }
}

void keepCurrentValues (juce::XmlElement& file, const juce::XmlElement* current, const SketchApplyOptions& options)
{
    // Without a current state the file's attributes all stay, though its children may already be
    // trimmed.
    if (current == nullptr)
        return;

    // Walks the current attributes, so one that just the file has is left as it is, apart from the
    // routes handled below.
    for (int i = 0; i < current->getNumAttributes(); ++i)
    {
        const auto& name = current->getAttributeName (i);
        if (copiesCurrentValue (name, options))
            file.setAttribute (name, current->getAttributeValue (i));
    }

    // "Synth only": the file's routes beyond the current ones go, so the current route list stays whole.
    if (! options.includeNotes)
        for (int i = file.getNumAttributes(); --i >= 0;)
            if (const auto name = file.getAttributeName (i); name.startsWith ("triggerModRoute") && ! current->hasAttribute (name))
                file.removeAttribute (name);
}
} // namespace glimmerkey::processor::state
