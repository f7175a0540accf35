#include "LineInput.h"

#include "platform/Utf8Text.h"

#include <juce_events/juce_events.h>

#include <cstring>
#include <unistd.h>

namespace glimmerkey::testhost
{
namespace
{
constexpr size_t longestLine = 1 << 16;
} // namespace

LineInput::LineInput (int descriptor, std::function<void (const juce::String&)> onLine, std::function<void()> onEnd)
    : fd (descriptor), lineTaken (std::move (onLine)), ended (std::move (onEnd))
{
    juce::LinuxEventLoop::registerFdCallback (fd, [this] (int) { readable(); });
    listening = true;
}

LineInput::~LineInput()
{
    stopListening();
}

void LineInput::stopListening()
{
    if (listening)
        juce::LinuxEventLoop::unregisterFdCallback (fd);
    listening = false;
}

void LineInput::readable()
{
    if (! listening)
        return;
    // One read per call: the loop called because bytes (or the end) are there, so it cannot block.
    char bytes[4096];
    const auto count = ::read (fd, bytes, sizeof (bytes));
    if (count <= 0)
    {
        stopListening();
        // Later, from the loop: whoever is told may delete this reader.
        if (ended)
            juce::MessageManager::callAsync (ended);
        return;
    }
    partial.append (bytes, (size_t) count);
    while (partial.getSize() > 0)
    {
        const auto* start = static_cast<const char*> (partial.getData());
        const auto* newline = static_cast<const char*> (std::memchr (start, '\n', partial.getSize()));
        // A line that never ends is taken as it stands once it is long past any command.
        if (newline == nullptr && partial.getSize() < longestLine)
            return;
        const auto length = newline != nullptr ? (size_t) (newline - start) : partial.getSize() - 1;
        const auto line = platform::Utf8Text::toString (start, length).trimCharactersAtEnd ("\r");
        partial.removeSection (0, length + 1);
        if (lineTaken)
            lineTaken (line);
        if (! listening)
            return;
    }
}
} // namespace glimmerkey::testhost
