#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <set>

namespace glimmerkey::editor
{
/** One request to a web service. */
struct ServiceRequest
{
    juce::String url;
    /** POST data (sent as it is, with a POST); empty for a GET. */
    juce::MemoryBlock postData;
    juce::String extraHeaders;
    int connectionTimeoutMs = 5000;
    /** Replies longer than this are refused whole; 0 reads nothing (the reply is not wanted). */
    juce::int64 maxBytes = 0;
};

/** What came back. `ok` only when the server answered and, where the reply was read, all of it
    arrived within the cap without an error on the way: a cut or oversized reply is never used. */
struct ServiceReply
{
    bool connected = false;
    bool ok = false;
    bool tooLarge = false;
    int statusCode = 0;
    juce::MemoryBlock body;

    juce::String text() const;
};

/** The requests of one owner that are open now, so that shutting the owner down can cut them
    instead of waiting out their time-outs. Once cancelled, every request opened later is cut at
    once. */
class OpenRequests
{
public:
    /** Registers a stream; false when the owner is already cancelled (the stream was cut). */
    bool add (juce::WebInputStream& stream);
    void remove (juce::WebInputStream& stream);
    void cancelAll();
    /** Lets requests run again after cancelAll. */
    void reopen();
    bool isCancelled() const;

private:
    mutable std::mutex lock;
    std::set<juce::WebInputStream*> streams;
    bool cancelled = false;
};

/** Runs requests over JUCE's web streams (curl), with JUCE's default of five redirects. Tests
    derive from it to see or reroute requests; the plug-in uses it as it is. */
class ServiceTransport
{
public:
    virtual ~ServiceTransport() = default;

    /** Blocks the calling thread (never the message thread) until the reply is read or failed. */
    virtual ServiceReply send (const ServiceRequest& request, OpenRequests& open);
};
} // namespace glimmerkey::editor
