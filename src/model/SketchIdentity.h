#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::model
{
/** Who a sketch is and which saved revision it is; stored as root attributes of the saved state. */
struct SketchIdentity
{
    juce::String sketchId {};
    juce::String revisionId {};
    juce::String parentRevisionId {};
    juce::String revisionKind {};
    juce::String createdAt {};

    bool operator== (const SketchIdentity& other) const
    {
        return sketchId == other.sketchId && revisionId == other.revisionId && parentRevisionId == other.parentRevisionId
            && revisionKind == other.revisionKind && createdAt == other.createdAt;
    }
};

/** A fresh random version-4 UUID in lower-case dashed form (8-4-4-4-12). */
juce::String newSketchUuid();

/** The current local time with milliseconds, ISO 8601 with dividers and the zone offset (or "Z"). */
juce::String sketchTimestampNow();

/** The identity to use after a load: a copy of the loaded one when it has a sketch id, otherwise a
    new identity with a fresh sketch id and nothing else. */
SketchIdentity resolveSketchIdentity (const SketchIdentity* loaded);

/** Reads "sketchId", "revisionId", "parentRevisionId", "revisionKind" and "createdAt" of a root. */
SketchIdentity readSketchIdentityAttributes (const juce::XmlElement& root);
} // namespace glimmerkey::model
