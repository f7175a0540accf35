/*
 * Pins which addresses may be opened as links and which may be loaded as pictures. The domain
 * lists come first, then one table for each rule, and last openServiceLink, which has to refuse
 * what the link rule refuses. Pictures follow the link rule with the backend's subdomains added.
 */
#include "editor/services/LinkRules.h"
#include "editor/services/ServiceSettings.h"

#include <gtest/gtest.h>

using namespace glimmerkey::editor;

TEST (LinkRules, TheBuildNamesTheMakersTwoDomainsAndTheBackendInLowerCase)
{
    // The size is asserted first because the next lines index into the list.
    ASSERT_EQ (makerDomains().size(), 2);
    EXPECT_EQ (makerDomains()[0], "glimmerkey.example");
    EXPECT_EQ (makerDomains()[1], "glimmerkey-audio.example");
    EXPECT_EQ (backendDomain(), "glimmerkey-cloud.example");
}

TEST (LinkRules, OnlyHttpsAddressesWhoseHostABrowserWouldOpenIsAMakerDomain)
{
    const struct
    {
        const char* address;
        bool allowed;
    } cases[] = {
        { "https://glimmerkey.example", true },
        { "https://glimmerkey.example/download?x=1", true },
        { "https://news.glimmerkey-audio.example/a", true },
        { "HTTPS://WWW.GLIMMERKEY.EXAMPLE/Page", true },
        { "https://glimmerkey.example:8443/x", true },
        { "https://someone@blog.glimmerkey.example:443/post", true },
        { "https://a:b@glimmerkey.example/", true },
        { "http://glimmerkey.example/", false },
        { "ftp://glimmerkey.example/", false },
        { "glimmerkey.example", false },
        { "", false },
        { "https://evilglimmerkey.example/", false },
        { "https://glimmerkey.example.evil.test/", false },
        { "https://glimmerkey.example@evil.test/", false },
        { "https://evil.test/?https://glimmerkey.example", false },
        // Hosts a browser reads differently from a cut at "/" alone.
        { "https://evil.test#@glimmerkey.example/", false },
        { "https://evil.test?.glimmerkey.example", false },
        { "https://evil.test?@glimmerkey.example", false },
        { "https://evil.test\\.glimmerkey.example", false },
        { "https://evil.test\\@glimmerkey.example/", false },
        { "https://evil.test%2f.glimmerkey.example/", false },
        { "https://evil.test .glimmerkey.example/", false },
        { "https://glimmerkey.example./", false },
        { "https://.glimmerkey.example/", false },
        { "https://a..glimmerkey.example/", false },
        { "https://glimmerkey.example:80x/", false },
        { "https://glimmerkey.example/$(id)`id`\"", true }, // the path is the browser's: no shell sees it
        { "https://glimmerkey.example/a b", false },
        { "https://glimmerkey.example/\n", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        EXPECT_EQ (isAllowedLinkUrl (c.address), c.allowed);
    }
}

TEST (LinkRules, PicturesMayAlsoComeFromTheBackendsSubdomainsButNotTheBareBackend)
{
    // The bare backend domain is refused even over https; at least one label must stand before it,
    // and "a.b." shows that more may. A maker domain passes here as it does for links.
    const struct
    {
        const char* address;
        bool allowed;
    } cases[] = {
        { "https://img.glimmerkey-cloud.example/a.png", true },
        { "https://a.b.glimmerkey-cloud.example/a.png", true },
        { "https://glimmerkey-cloud.example/a.png", false },
        { "http://img.glimmerkey-cloud.example/a.png", false },
        { "https://img.evil.test/a.png", false },
        { "https://evil.test#.glimmerkey-cloud.example/a.png", false },
        { "https://glimmerkey.example/a.png", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        EXPECT_EQ (isAllowedImageUrl (c.address), c.allowed);
    }
}

TEST (LinkRules, RefusedAddressesAreNeverHandedToTheBrowser)
{
    // Both addresses are refused rows of the link table, one for its scheme and one for its host,
    // so false here shows that opening applies the same rule.
    EXPECT_FALSE (openServiceLink ("http://glimmerkey.example/"));
    EXPECT_FALSE (openServiceLink ("https://evil.test#@glimmerkey.example/"));
}
