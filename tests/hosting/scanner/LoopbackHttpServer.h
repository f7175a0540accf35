#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace glimmerkey::test
{
/** A one-route HTTP server on 127.0.0.1 for the length of a test: it answers every request with
    the status and body it was given, after an optional delay, optionally cutting the body short of
    the length it announces. It stops by itself when destroyed. */
class LoopbackHttpServer
{
public:
    struct Reply
    {
        int status = 200;
        juce::String body;
        int delayMs = 0;
        bool truncate = false;
    };

    explicit LoopbackHttpServer (Reply replyToSend) : reply (std::move (replyToSend))
    {
        // A client that gave up closes its end; writing the reply then must not end the program.
        std::signal (SIGPIPE, SIG_IGN);
        listener.createListener (0, "127.0.0.1");
        worker = std::thread ([this] { serve(); });
    }

    ~LoopbackHttpServer()
    {
        stopping = true;
        listener.close();
        worker.join();
    }

    juce::String address() const { return "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/guides.json"; }
    int requests() const { return served.load(); }

private:
    void serve()
    {
        while (! stopping)
        {
            if (listener.waitUntilReady (true, 50) != 1)
                continue;
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
            if (client == nullptr)
                continue;
            ++served;
            char request[4096];
            client->waitUntilReady (true, 1000);
            client->read (request, sizeof (request), false);
            for (int waited = 0; waited < reply.delayMs && ! stopping; waited += 10)
                juce::Thread::sleep (10);
            const auto body = reply.body.toStdString();
            const auto sent = reply.truncate ? body.substr (0, body.size() / 2) : body;
            const auto head = "HTTP/1.1 " + std::to_string (reply.status) + " X\r\nContent-Type: application/json\r\nContent-Length: "
                              + std::to_string (body.size()) + "\r\nConnection: close\r\n\r\n";
            client->write (head.data(), (int) head.size());
            client->write (sent.data(), (int) sent.size());
            client->close();
        }
    }

    Reply reply;
    juce::StreamingSocket listener;
    std::atomic<bool> stopping { false };
    std::atomic<int> served { 0 };
    std::thread worker;
};
} // namespace glimmerkey::test
