// Opens plug-in modules the way a host does (dlopen, then the format's entry symbol) in a plain
// process: no sanitizer runtime, the C++ library and threads loaded, and first the libraries a
// desktop host has usually opened by the time it scans plug-ins (OpenGL's dispatch, OpenMP), which
// take their share of the loader's static TLS reserve. Prints one line per module and exits
// non-zero when any cannot be opened.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace
{
/** The entry symbol a host looks up: CLAP's for a .clap file, VST3's for anything else. */
const char* entrySymbolFor (const std::string& path)
{
    const auto dot = path.rfind ('.');
    return dot != std::string::npos && path.compare (dot, std::string::npos, ".clap") == 0 ? "clap_entry"
                                                                                           : "GetPluginFactory";
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s MODULE...\n", argv[0]);
        return 2;
    }

    // A host runs threads of its own before it opens a plug-in; a module opened now must still give
    // every one of them its thread-locals.
    std::thread earlier ([] {});
    earlier.join();

    for (const char* library : { "libGLdispatch.so.0", "libGLX_mesa.so.0", "libgomp.so.1" })
        if (dlopen (library, RTLD_NOW | RTLD_LOCAL) != nullptr)
            std::printf ("host library %s opened first\n", library);

    int failures = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string path = argv[i];
        void* module = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
        {
            std::printf ("FAILED to open %s: %s\n", path.c_str(), dlerror());
            ++failures;
            continue;
        }
        const char* entry = entrySymbolFor (path);
        if (dlsym (module, entry) == nullptr)
        {
            std::printf ("FAILED: %s has no %s\n", path.c_str(), entry);
            ++failures;
            continue;
        }
        std::printf ("opened %s (%s found)\n", path.c_str(), entry);
    }
    return failures == 0 ? 0 : 1;
}
