/*
 * Creates sketch ids and timestamps, reads an identity from a saved state's root and decides
 * whether a loaded identity can be kept.
 */
#include "model/SketchIdentity.h"

namespace glimmerkey::model
{
juce::String newSketchUuid()
{
    return juce::Uuid().toDashedString().toLowerCase();
}

juce::String sketchTimestampNow()
{
    return juce::Time::getCurrentTime().toISO8601 (true);
}

SketchIdentity resolveSketchIdentity (const SketchIdentity* loaded)
{
    // Without a sketch id the other loaded fields are dropped too, so a fresh sketch does not
    // carry on a revision chain it has no id for.
    if (loaded != nullptr && loaded->sketchId.isNotEmpty())
        return *loaded;

    SketchIdentity fresh;
    fresh.sketchId = newSketchUuid();
    return fresh;
}

SketchIdentity readSketchIdentityAttributes (const juce::XmlElement& root)
{
    SketchIdentity id;
    id.sketchId = root.getStringAttribute ("sketchId");
    id.revisionId = root.getStringAttribute ("revisionId");
    id.parentRevisionId = root.getStringAttribute ("parentRevisionId");
    id.revisionKind = root.getStringAttribute ("revisionKind");
    id.createdAt = root.getStringAttribute ("createdAt");
    return id;
}
} // namespace glimmerkey::model
