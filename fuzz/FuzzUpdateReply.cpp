// The update endpoint's reply, as the update check reads it: the JSON, then the version compared
// and the download address tested.
#include "support/FuzzJuce.h"

#include "editor/services/DottedVersion.h"
#include "editor/services/LinkRules.h"
#include "editor/services/ServiceReplies.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey;
    const auto reply = editor::parseUpdateReply (fuzz::textOf (data, size));
    editor::isNewerVersion (reply.latest, "0.9.10.1");
    editor::isAllowedLinkUrl (reply.url);
    editor::isAllowedImageUrl (reply.url);
    return 0;
}
