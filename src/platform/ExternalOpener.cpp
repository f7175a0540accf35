#include "platform/ExternalOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace glimmerkey::platform
{
bool ExternalOpener::spawnDetached (const juce::StringArray& argv)
{
    if (argv.isEmpty() || argv[0].isEmpty())
        return false;

    std::vector<std::string> storage;
    storage.reserve ((size_t) argv.size());
    for (const auto& a : argv)
        storage.push_back (a.toStdString());

    std::vector<char*> args;
    for (auto& s : storage)
        args.push_back (s.data());
    args.push_back (nullptr);

    pid_t pid = 0;
    if (posix_spawnp (&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;

    // Reap the child in the background so it never lingers as a zombie.
    std::thread ([pid] {
        int status = 0;
        while (waitpid (pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

bool ExternalOpener::openFolder (const juce::File& folder)
{
    if (! folder.exists())
        return false;
    return spawnDetached ({ "xdg-open", folder.getFullPathName() });
}

bool ExternalOpener::openUrl (const juce::String& url)
{
    const auto trimmed = url.trim();
    // Only web addresses: anything else would let a stored string open arbitrary handlers.
    if (! (trimmed.startsWithIgnoreCase ("https://") || trimmed.startsWithIgnoreCase ("http://")))
        return false;
    return spawnDetached ({ "xdg-open", trimmed });
}
} // namespace glimmerkey::platform
