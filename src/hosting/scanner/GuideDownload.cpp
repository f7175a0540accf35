/*
 * Checks an address by its scheme and domain, and reads a reply in chunks into memory under a size
 * cap. The text is handed over only when the whole reply has arrived without an error or a stop.
 */
#include "hosting/scanner/GuideDownload.h"

#include "hosting/scanner/RemoteGuides.h"
#include "platform/Utf8Text.h"

namespace glimmerkey::hosting
{
bool GuideDownload::isAllowedAddress (const juce::String& address)
{
    const juce::URL url (address);
    // Text without "://" comes back whole here, so it equals neither scheme and is refused.
    const auto scheme = address.upToFirstOccurrenceOf ("://", false, false).toLowerCase();
    if (scheme == "https")
        return url.getDomain().isNotEmpty();
    if (scheme != "http")
        return false;
    const auto domain = url.getDomain().toLowerCase();
    return domain == "localhost" || domain.startsWith ("localhost:") || domain.startsWith ("127.") || domain.startsWith ("[::1]");
}

bool GuideDownload::fetch (juce::WebInputStream& stream, const std::atomic<bool>& closing, juce::String& body)
{
    if (! stream.connect (nullptr) || stream.getStatusCode() != 200 || closing.load())
        return false;
    const auto announced = stream.getTotalLength();
    // An unknown length is reported as -1 and passes this test, so the loop below counts the bytes
    // again.
    if (announced > RemoteGuides::maxBytes)
        return false;

    juce::MemoryBlock bytes;
    char chunk[16384];
    while (! closing.load())
    {
        const auto got = stream.read (chunk, (int) sizeof (chunk));
        if (got <= 0)
            break;
        // Tested before appending, so the buffer never grows past the cap.
        if (bytes.getSize() + (size_t) got > (size_t) RemoteGuides::maxBytes)
            return false;
        bytes.append (chunk, (size_t) got);
    }
    // The loop also ends on closing or a failed read, when the bytes may be only part of the
    // reply.
    if (closing.load() || bytes.isEmpty() || stream.isError())
        return false;
    body = platform::Utf8Text::toString (static_cast<const char*> (bytes.getData()), bytes.getSize());
    return body.isNotEmpty();
}
} // namespace glimmerkey::hosting
