#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::editor
{
/** The update endpoint's reply: "latest" (any JSON value, as text) and "url", both empty when
    the reply is not a JSON object. */
struct UpdateReply
{
    juce::String latest;
    juce::String url;
};

/** Reads an update reply; nesting and numbers are checked before JUCE's parser sees the text. */
UpdateReply parseUpdateReply (const juce::String& text);

/** The usage ping's body: a single-line JSON object with exactly "session_id", "version", "os"
    and "daw", in that order ("Unknown DAW" when the host description is empty). */
juce::String usagePingBody (const juce::String& sessionId, const juce::String& version, const juce::String& hostDescription);
} // namespace glimmerkey::editor
