#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace glimmerkey::test
{
/** An HTTP/1.1 server on 127.0.0.1 for the length of a test, on a port the system picks (so test
    programs running in parallel never collide). Each connection is answered on a thread of its
    own by the test's handler, and every request is kept for the test to inspect. A reply can
    stall before it answers or stream a body of any length without holding it in memory. */
class HttpTestServer
{
public:
    struct Request
    {
        std::string method, path, headers, body;
        /** The value of a request header (case-insensitive name), empty when absent. */
        std::string header (const std::string& name) const;
    };

    struct Reply
    {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        /** Waits this long before answering (the server stops waiting when it is destroyed). */
        int stallMs = 0;
        /** When above 0: a body of this many bytes ('x'), announced and streamed in pieces. */
        long long streamedBytes = 0;
    };

    using Handler = std::function<Reply (const Request&)>;

    explicit HttpTestServer (Handler handler);
    ~HttpTestServer();

    /** "http://127.0.0.1:<port>" followed by `path`. */
    juce::String url (const juce::String& path) const;
    std::vector<Request> requests() const;
    /** The requests for `path`. */
    int count (const std::string& path) const;
    /** Waits until `n` requests arrived; false after `timeoutMs`. */
    bool waitForRequests (int n, int timeoutMs) const;

private:
    void acceptLoop();
    void answer (std::unique_ptr<juce::StreamingSocket> client);
    bool readRequest (juce::StreamingSocket& client, Request& request);

    Handler handler;
    juce::StreamingSocket listener;
    std::atomic<bool> stopping { false };
    mutable std::mutex lock;
    std::vector<Request> received;
    std::vector<std::thread> connections;
    std::thread acceptor;
};
} // namespace glimmerkey::test
