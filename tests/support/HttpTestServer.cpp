/*
 * One thread accepts connections and gives each its own thread, which reads a single request,
 * records it, asks the handler and writes a single reply. The lock guards the recorded requests
 * and the list of connection threads; the handler runs outside it, so handlers for different
 * connections can overlap. Loops that wait or stream poll the stopping flag, which lets the
 * destructor join every thread.
 */
#include "support/HttpTestServer.h"

#include <algorithm>
#include <cctype>
#include <csignal>

namespace glimmerkey::test
{
// Scans the header block line by line and returns the first match. Leading spaces of the value are
// dropped, trailing ones stay: "Content-Length: 12" gives "12".
std::string HttpTestServer::Request::header (const std::string& name) const
{
    auto lower = [] (std::string s) {
        std::transform (s.begin(), s.end(), s.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
        return s;
    };
    size_t start = 0;
    while (start < headers.size())
    {
        auto end = headers.find ("\r\n", start);
        // readRequest() cuts the block before the blank line, so its last header has no line break
        // after it.
        if (end == std::string::npos)
            end = headers.size();
        const auto line = headers.substr (start, end - start);
        const auto colon = line.find (':');
        if (colon != std::string::npos && lower (line.substr (0, colon)) == lower (name))
        {
            const auto value = line.substr (colon + 1);
            const auto first = value.find_first_not_of (' ');
            return first == std::string::npos ? std::string() : value.substr (first);
        }
        start = end + 2;
    }
    return {};
}

HttpTestServer::HttpTestServer (Handler h) : handler (std::move (h))
{
    // A client that gave up closes its end; writing the rest of a reply must not end the program.
    std::signal (SIGPIPE, SIG_IGN);
    listener.createListener (0, "127.0.0.1");
    acceptor = std::thread ([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer()
{
    // The flag goes up first so the loops see it. The acceptor is joined before the list is taken,
    // since only it adds connections.
    stopping = true;
    listener.close();
    acceptor.join();
    std::vector<std::thread> open;
    {
        const std::lock_guard<std::mutex> guard (lock);
        open.swap (connections);
    }
    // Joined with the lock released: a connection thread takes the same lock to record its
    // request, and would otherwise never finish.
    for (auto& t : open)
        t.join();
}

juce::String HttpTestServer::url (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + path;
}

std::vector<HttpTestServer::Request> HttpTestServer::requests() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return received;
}

int HttpTestServer::count (const std::string& path) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return (int) std::count_if (received.begin(), received.end(), [&] (const Request& r) { return r.path == path; });
}

bool HttpTestServer::waitForRequests (int n, int timeoutMs) const
{
    // Looks before checking the time, so a timeout of 0 still looks once. With 25 it looks at 0,
    // 10, 20 and 30 ms, then gives up.
    for (int waited = 0;; waited += 10)
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            if ((int) received.size() >= n)
                return true;
        }
        if (waited >= timeoutMs)
            return false;
        juce::Thread::sleep (10);
    }
}

void HttpTestServer::acceptLoop()
{
    while (! stopping)
    {
        // The short wait bounds how long the loop takes to notice stopping.
        if (listener.waitUntilReady (true, 20) != 1)
            continue;
        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        if (client == nullptr || stopping)
            continue;
        const std::lock_guard<std::mutex> guard (lock);
        connections.emplace_back ([this, c = client.release()] { answer (std::unique_ptr<juce::StreamingSocket> (c)); });
    }
}

bool HttpTestServer::readRequest (juce::StreamingSocket& client, Request& request)
{
    std::string data;
    char chunk[4096];
    size_t headerEnd = std::string::npos;
    // The whole buffer is searched after each read, so a blank line split across two reads is
    // still found. The 2000 ms limit applies to each wait, not to the request as a whole.
    while (headerEnd == std::string::npos)
    {
        if (stopping || client.waitUntilReady (true, 2000) != 1)
            return false;
        const int got = client.read (chunk, (int) sizeof (chunk), false);
        if (got <= 0)
            return false;
        data.append (chunk, (size_t) got);
        headerEnd = data.find ("\r\n\r\n");
    }
    const auto lineEnd = data.find ("\r\n");
    const auto requestLine = data.substr (0, lineEnd);
    // For "POST /a HTTP/1.1" the spaces are at 4 and 7, so the path is the 2 characters from 5.
    const auto firstSpace = requestLine.find (' ');
    const auto secondSpace = requestLine.find (' ', firstSpace + 1);
    request.method = requestLine.substr (0, firstSpace);
    request.path = requestLine.substr (firstSpace + 1, secondSpace - firstSpace - 1);
    request.headers = data.substr (lineEnd + 2, headerEnd - lineEnd - 2);
    // Whatever arrived in the same reads after the blank line is already the start of the body.
    request.body = data.substr (headerEnd + 4);

    const auto length = request.header ("Content-Length");
    const size_t wanted = length.empty() ? 0 : (size_t) std::stoul (length);
    while (request.body.size() < wanted)
    {
        if (stopping || client.waitUntilReady (true, 2000) != 1)
            return false;
        const int got = client.read (chunk, (int) sizeof (chunk), false);
        if (got <= 0)
            return false;
        request.body.append (chunk, (size_t) got);
    }
    return true;
}

void HttpTestServer::answer (std::unique_ptr<juce::StreamingSocket> client)
{
    Request request;
    // A request that could not be read in full is neither recorded nor answered; the socket is
    // released on return.
    if (! readRequest (*client, request))
        return;
    {
        // Recorded before the handler and the stall, so a test can see a request whose reply is
        // still pending.
        const std::lock_guard<std::mutex> guard (lock);
        received.push_back (request);
    }
    const auto reply = handler (request);
    for (int waited = 0; waited < reply.stallMs && ! stopping; waited += 10)
        juce::Thread::sleep (10);
    if (stopping)
        return;

    // A streamed length takes precedence over the body text, which is then not sent.
    const long long length = reply.streamedBytes > 0 ? reply.streamedBytes : (long long) reply.body.size();
    const auto head = "HTTP/1.1 " + std::to_string (reply.status) + " Test\r\nContent-Type: " + reply.contentType
                      + "\r\nContent-Length: " + std::to_string (length) + "\r\nConnection: close\r\n\r\n";
    if (client->write (head.data(), (int) head.size()) != (int) head.size())
        return;
    if (reply.streamedBytes <= 0)
    {
        client->write (reply.body.data(), (int) reply.body.size());
        return;
    }
    const std::string piece (64 * 1024, 'x');
    for (long long sent = 0; sent < reply.streamedBytes && ! stopping;)
    {
        // The last piece is cut to what remains: 100000 bytes go out as 65536 and then 34464.
        const int n = (int) std::min<long long> ((long long) piece.size(), reply.streamedBytes - sent);
        if (client->write (piece.data(), n) != n)
            return; // the client stopped reading and closed its end
        sent += n;
    }
}
} // namespace glimmerkey::test
