#include "editor/services/ServiceReplies.h"

#include "platform/OutsideJson.h"

namespace glimmerkey::editor
{
UpdateReply parseUpdateReply (const juce::String& text)
{
    juce::var parsed;
    UpdateReply reply;
    if (platform::OutsideJson::parse (text, parsed).failed() || ! platform::OutsideJson::isObject (parsed))
        return reply;
    reply.latest = parsed.getProperty ("latest", {}).toString();
    reply.url = parsed.getProperty ("url", {}).toString();
    return reply;
}

juce::String usagePingBody (const juce::String& sessionId, const juce::String& version, const juce::String& hostDescription)
{
    auto* body = new juce::DynamicObject();
    const juce::var holder (body);
    body->setProperty ("session_id", sessionId);
    body->setProperty ("version", version);
    body->setProperty ("os", "Linux");
    body->setProperty ("daw", hostDescription.isNotEmpty() ? hostDescription : juce::String ("Unknown DAW"));
    return juce::JSON::toString (holder, true);
}
} // namespace glimmerkey::editor
