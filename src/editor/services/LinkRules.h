#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::editor
{
/** The host a browser would open for an https address, lower-cased, or an empty text when the
    address is not https or its host is not plain: the authority ends at the first "/", "?", "#"
    or "\" (where browsers end it), user information before its last "@" and a numeric port
    after ":" are set aside, and what is left must be letters, digits and hyphens in labels
    joined by single dots. Addresses holding spaces or control characters have no host. */
juce::String httpsHostOf (const juce::String& address);

/** Whether `host` is `domain` or one of its subdomains (both lower case). */
bool isHostOnDomain (const juce::String& host, const juce::String& domain);

/** The maker-host test: an https address on one of the maker's two domains or a subdomain of
    one, in any letter case. Applied to every address that came from the network before it is
    kept or opened. */
bool isAllowedLinkUrl (const juce::String& address);

/** A news picture's address: one that isAllowedLinkUrl accepts, or an https address on a
    subdomain of the hosted backend (the bare backend domain is refused). */
bool isAllowedImageUrl (const juce::String& address);

/** Opens a link that came from the services (news, release notes, the update banner) in the
    desktop's browser, after the maker-host test; false when it is refused or the browser could
    not be started. */
bool openServiceLink (const juce::String& address);
} // namespace glimmerkey::editor
