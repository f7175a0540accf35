#include "platform/PreparedReply.h"

#include <atomic>
#include <utility>

namespace glimmerkey::platform
{
struct PreparedReply::Message : juce::CallbackMessage
{
    explicit Message (std::function<void()> replyToRun) : reply (std::move (replyToRun)) {}

    void messageCallback() override
    {
        if (reply)
            reply();
    }

    std::function<void()> reply;
    std::atomic<bool> posted { false };
};

PreparedReply::PreparedReply() noexcept = default;

PreparedReply::PreparedReply (std::function<void()> reply) : message (new Message (std::move (reply)))
{
}

PreparedReply::~PreparedReply() = default;
PreparedReply::PreparedReply (const PreparedReply&) noexcept = default;
PreparedReply::PreparedReply (PreparedReply&&) noexcept = default;
PreparedReply& PreparedReply::operator= (const PreparedReply&) noexcept = default;
PreparedReply& PreparedReply::operator= (PreparedReply&&) noexcept = default;

bool PreparedReply::post() const noexcept
{
    if (message == nullptr || message->posted.exchange (true))
        return false;
    // The message queue keeps a reference of its own (its slot, not the reply, is all it takes);
    // a post refused at the loop's end leaves the message to the last copy here.
    return message->post();
}
} // namespace glimmerkey::platform
