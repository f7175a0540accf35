/*
 * Gathers small writes in a 64 KiB buffer and passes them to one POSIX descriptor, checking the
 * result of writing, syncing and closing. Bytes go from write() into the buffer and through
 * flush() to writeOut(); a large block skips the buffer. The first failure stays in the shared
 * Outcome, after which write(), flush() and setPosition() do no more work. finish() ends the
 * stream once, and the destructor falls back on it. copyFile() and appendText() run on such a
 * stream.
 */
#include "platform/CheckedFileOutput.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace glimmerkey::platform
{
juce::String CheckedFileOutput::Outcome::describe() const
{
    if (ok)
        return {};
    // Reached only after a failure, so 0 means one without a system error number, not success.
    switch (error)
    {
        case ENOSPC: return "the disk is full";
        case EDQUOT: return "the disk quota is used up";
        case EFBIG: return "the file is larger than the system allows";
        case EROFS: return "the disk is read-only";
        case ENOMEM: return "there was no memory left to write it";
        case EACCES:
        case EPERM: return "the folder may not be written to";
        case sourceUnreadable: return "the file to copy could not be read whole";
        case 0: return "the file could not be written whole";
        default: return juce::String (std::strerror (error)).toLowerCase();
    }
}

CheckedFileOutput::CheckedFileOutput (const juce::File& file, std::shared_ptr<Outcome> outcome, Mode mode)
    : shared (outcome != nullptr ? std::move (outcome) : std::make_shared<Outcome>()), buffer (newBuffer()), appending (mode == Mode::append)
{
    // Without a buffer the stream fails before it opens, so the file that is there stays whole.
    if (buffer == nullptr)
    {
        fail (ENOMEM);
        return;
    }
    fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_CLOEXEC | (appending ? O_APPEND : O_TRUNC), 0644);
    if (fd < 0)
    {
        fail (errno);
        return;
    }
    if (appending)
    {
        // A new descriptor's offset is 0 even with O_APPEND, so the end is looked up for
        // getPosition(); a target that cannot seek counts from 0.
        const auto end = ::lseek (fd, 0, SEEK_END);
        position = end > 0 ? (juce::int64) end : 0;
    }
}

std::unique_ptr<char[]> CheckedFileOutput::newBuffer() noexcept
{
    try
    {
        return std::unique_ptr<char[]> (new char[bufferSize]);
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
}

CheckedFileOutput::~CheckedFileOutput()
{
    finish();
}

bool CheckedFileOutput::fail (int errorNumber)
{
    // Later errors are often consequences of the first, so only the first is kept.
    if (shared->ok)
    {
        shared->ok = false;
        shared->error = errorNumber;
    }
    return false;
}

bool CheckedFileOutput::writeOut (const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return fail (errno);
        }
        // Zero bytes taken would repeat this loop forever, so it counts as an I/O error.
        if (written == 0)
            return fail (EIO);
        // A short write is continued: if 4096 of 65536 bytes were taken, the next round offers the
        // other 61440, and a full disk then shows up as an error.
        data += written;
        size -= (size_t) written;
    }
    return true;
}

void CheckedFileOutput::flush()
{
    if (fd < 0 || ! shared->ok || buffered == 0)
        return;
    const auto size = std::exchange (buffered, 0);
    writeOut (buffer.get(), size);
}

bool CheckedFileOutput::write (const void* data, size_t numBytes)
{
    if (fd < 0 || finished || ! shared->ok)
        return false;
    // With 65000 bytes buffered, 1000 more would make 66000, over 65536, so the old bytes go out
    // first.
    if (buffered + numBytes > bufferSize)
    {
        flush();
        if (! shared->ok)
            return false;
    }
    // The buffer is empty here, since anything in it would have forced the flush above; writing
    // directly therefore keeps the byte order.
    if (numBytes >= bufferSize)
    {
        if (! writeOut (static_cast<const char*> (data), numBytes))
            return false;
    }
    else
    {
        std::memcpy (buffer.get() + buffered, data, numBytes);
        buffered += numBytes;
    }
    position += (juce::int64) numBytes;
    return true;
}

bool CheckedFileOutput::setPosition (juce::int64 newPosition)
{
    if (fd < 0 || finished || ! shared->ok || newPosition < 0)
        return false;
    if (newPosition == position)
        return true;
    // O_APPEND puts writes at the file's end whatever the offset, so a seek could not be honoured.
    if (appending)
        return false;
    // The buffered bytes belong at the old offset and must leave before it moves.
    flush();
    if (! shared->ok)
        return false;
    if (::lseek (fd, (off_t) newPosition, SEEK_SET) < 0)
        return false;
    position = newPosition;
    return true;
}

bool CheckedFileOutput::finish (bool sync)
{
    if (finished)
        return shared->ok;
    finished = true;
    if (fd < 0)
        return false;
    flush();
    // The data goes to the disk before anyone trusts the file: a full disk can also refuse the
    // blocks a write only reserved.
    if (sync && shared->ok && ::fsync (fd) != 0)
        fail (errno);
    // Closing also happens after a failure, so the descriptor is not leaked; fail() keeps the
    // earlier error.
    if (::close (fd) != 0)
        fail (errno);
    fd = -1;
    return shared->ok;
}

bool CheckedFileOutput::appendText (const juce::File& file, const juce::String& text)
{
    CheckedFileOutput out (file, {}, Mode::append);
    const auto* utf8 = text.toRawUTF8();
    out.write (utf8, std::strlen (utf8));
    return out.finish (false);
}

bool CheckedFileOutput::copyFile (const juce::File& source, const juce::File& target, Outcome* outcome)
{
    auto shared = std::make_shared<Outcome>();
    bool whole = false;
    {
        juce::FileInputStream in (source);
        CheckedFileOutput out (target, shared);
        if (in.openedOk() && out.openedOk())
        {
            if (const auto chunk = newBuffer(); chunk == nullptr)
            {
                out.fail (ENOMEM);
            }
            else
            {
                juce::int64 copied = 0;
                for (;;)
                {
                    const int got = in.read (chunk.get(), (int) bufferSize);
                    if (got <= 0 || ! out.write (chunk.get(), (size_t) got))
                        break;
                    copied += got;
                }
                // read() gives 0 or less both at the end and on an error, so only status,
                // exhaustion and byte count together prove a whole copy.
                whole = in.getStatus().wasOk() && in.isExhausted() && copied == in.getTotalLength();
            }
        }
        // A failed write has already cleared ok and keeps its own error; this code is for the
        // source alone.
        if (! whole && shared->ok)
        {
            shared->ok = false;
            shared->error = Outcome::sourceUnreadable;
        }
        out.finish();
    }
    if (! shared->ok)
        target.deleteFile();
    if (outcome != nullptr)
        *outcome = *shared;
    return shared->ok;
}
} // namespace glimmerkey::platform
