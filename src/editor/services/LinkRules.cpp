#include "editor/services/LinkRules.h"

#include "editor/services/ServiceSettings.h"
#include "platform/ExternalOpener.h"

namespace glimmerkey::editor
{
namespace
{
bool isPlainLinkHost (const juce::String& host)
{
    if (host.isEmpty())
        return false;
    bool labelStart = true;
    for (auto p = host.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == '.')
        {
            if (labelStart)
                return false; // an empty label: "..", or a leading dot
            labelStart = true;
            continue;
        }
        if (! ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
        labelStart = false;
    }
    return ! labelStart; // no trailing dot
}

bool isLinkPort (const juce::String& port)
{
    return port.length() <= 5 && port.containsOnly ("0123456789");
}
} // namespace

juce::String httpsHostOf (const juce::String& address)
{
    const auto lower = address.toLowerCase();
    if (! lower.startsWith ("https://"))
        return {};
    for (auto p = lower.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p <= 0x20 || *p == 0x7f)
            return {};

    auto authority = lower.substring (8);
    const int end = authority.indexOfAnyOf ("/?#\\");
    if (end >= 0)
        authority = authority.substring (0, end);
    if (authority.containsChar ('@'))
        authority = authority.fromLastOccurrenceOf ("@", false, false);

    auto host = authority;
    if (authority.containsChar (':'))
    {
        host = authority.upToFirstOccurrenceOf (":", false, false);
        if (! isLinkPort (authority.fromFirstOccurrenceOf (":", false, false)))
            return {};
    }
    return isPlainLinkHost (host) ? host : juce::String();
}

bool isHostOnDomain (const juce::String& host, const juce::String& domain)
{
    return domain.isNotEmpty() && (host == domain || host.endsWith ("." + domain));
}

bool isAllowedLinkUrl (const juce::String& address)
{
    const auto host = httpsHostOf (address);
    if (host.isEmpty())
        return false;
    for (const auto& domain : makerDomains())
        if (isHostOnDomain (host, domain))
            return true;
    return false;
}

bool isAllowedImageUrl (const juce::String& address)
{
    if (isAllowedLinkUrl (address))
        return true;
    const auto host = httpsHostOf (address);
    return backendDomain().isNotEmpty() && host.endsWith ("." + backendDomain());
}

bool openServiceLink (const juce::String& address)
{
    return isAllowedLinkUrl (address) && platform::ExternalOpener::openUrl (address);
}
} // namespace glimmerkey::editor
