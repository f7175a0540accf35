#include "editor/services/ServiceTransport.h"

#include "platform/Utf8Text.h"

namespace glimmerkey::editor
{
juce::String ServiceReply::text() const
{
    return platform::Utf8Text::toString (static_cast<const char*> (body.getData()), body.getSize());
}

bool OpenRequests::add (juce::WebInputStream& stream)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (cancelled)
    {
        stream.cancel();
        return false;
    }
    streams.insert (&stream);
    return true;
}

void OpenRequests::remove (juce::WebInputStream& stream)
{
    const std::lock_guard<std::mutex> guard (lock);
    streams.erase (&stream);
}

void OpenRequests::cancelAll()
{
    const std::lock_guard<std::mutex> guard (lock);
    cancelled = true;
    for (auto* s : streams)
        s->cancel();
}

void OpenRequests::reopen()
{
    const std::lock_guard<std::mutex> guard (lock);
    cancelled = false;
}

bool OpenRequests::isCancelled() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return cancelled;
}

ServiceReply ServiceTransport::send (const ServiceRequest& request, OpenRequests& open)
{
    ServiceReply reply;
    if (request.url.isEmpty())
        return reply;

    auto url = juce::URL (request.url);
    const bool post = ! request.postData.isEmpty();
    if (post)
        url = url.withPOSTData (request.postData);

    juce::WebInputStream stream (url, post);
    stream.withConnectionTimeout (request.connectionTimeoutMs);
    if (request.extraHeaders.isNotEmpty())
        stream.withExtraHeaders (request.extraHeaders);

    if (! open.add (stream))
        return reply;
    struct Unregister
    {
        OpenRequests& open;
        juce::WebInputStream& stream;
        ~Unregister() { open.remove (stream); }
    } unregister { open, stream };

    if (! stream.connect (nullptr) || open.isCancelled())
        return reply;
    reply.statusCode = stream.getStatusCode();
    reply.connected = reply.statusCode != 0 || ! stream.isError();
    if (! reply.connected)
        return reply;

    if (request.maxBytes <= 0)
    {
        reply.ok = true;
        return reply;
    }
    if (stream.getTotalLength() > request.maxBytes)
    {
        reply.tooLarge = true;
        return reply;
    }

    char chunk[16384];
    while (! open.isCancelled())
    {
        const auto got = stream.read (chunk, (int) sizeof (chunk));
        if (got <= 0)
            break;
        if ((juce::int64) reply.body.getSize() + got > request.maxBytes)
        {
            reply.tooLarge = true;
            reply.body.reset();
            return reply;
        }
        reply.body.append (chunk, (size_t) got);
    }
    reply.ok = ! open.isCancelled() && ! stream.isError();
    if (! reply.ok)
        reply.body.reset();
    return reply;
}
} // namespace glimmerkey::editor
