/*
 * Tests the update-manifest reader and the version helpers through their public functions only.
 * Each table-driven test builds JSON text, passes it to parseUpdateManifest with the product key,
 * and checks the version and page that come back. An empty version means the manifest was refused,
 * and a refused or missing page falls back to the product page. The helpers at the top build
 * manifests with a chosen page, chosen notes or a chosen nesting depth. The later tests cover the
 * integer parts from parseVersion, the numeric comparison in isNewerVersion, and how the product
 * and troubleshooting pages are formed.
 */
#include <gtest/gtest.h>
#include <ui/UpdateCheck.h>
#include <ui/WebAccess.h>

#include <climits>

namespace
{
    // Computed once at namespace scope; it is the page expected whenever the manifest's page is
    // absent or refused.
    const juce::String productPage = ui::productPageUrl ("harmonaut");

    // Built through DynamicObject and JSON::toString, so quotes, backslashes and control
    // characters in a test page are escaped and decode back to the same string in the parser. The
    // version is fixed at 0.8.0 so that only the page varies.
    juce::String manifestWithPage (const juce::String& page)
    {
        juce::DynamicObject::Ptr entry = new juce::DynamicObject(), manifest = new juce::DynamicObject();
        entry->setProperty ("version", "0.8.0");
        entry->setProperty ("page", page);
        manifest->setProperty ("harmonaut", entry.get());
        return juce::JSON::toString (manifest.get());
    }

    // Puts all the opening strings before all the closing ones: with "[", "]" and 3 levels it
    // gives "[[[]]]".
    juce::String nested (const juce::String& open, const juce::String& close, int levels)
    {
        return juce::String::repeatedString (open, levels) + juce::String::repeatedString (close, levels);
    }

    /** A manifest offering 0.8.0 whose entry also holds the notes, as JSON text. */
    juce::String withNotes (const juce::String& notes)
    {
        // The notes text is spliced in raw, not escaped, so callers pass JSON text. For example,
        // "[]" gives an entry whose notes value is an empty array.
        return R"({"harmonaut": {"version": "0.8.0", "notes": )" + notes + "}}";
    }
}

TEST (UpdateManifest, TakesTheProductsVersionAndAnHttpsPageOnly)
{
    // An empty expected version always pairs with an empty page here, so a refused manifest yields
    // no page at all rather than the fallback. A version must start with a digit; JSON numbers
    // become text; only the named product's member is read.
    const std::tuple<const char*, juce::String, juce::String, juce::String> cases[] {
        // what, manifest, version, page
        { "version and page", R"({"harmonaut": {"version": "0.8.0", "page": "https://virel.example/get"}})", "0.8.0", "https://virel.example/get" },
        { "no page", R"({"harmonaut": {"version": "0.8.0"}})", "0.8.0", productPage },
        { "plain http page", R"({"harmonaut": {"version": "0.8.0", "page": "http://virel.example/get"}})", "0.8.0", productPage },
        { "HTTPS in capitals", R"({"harmonaut": {"version": "0.8.0", "page": "HTTPS://virel.example/get"}})", "0.8.0", productPage },
        { "other members ignored", R"({"other": {"version": "9"}, "harmonaut": {"version": "1.0-beta", "notes": "x"}})", "1.0-beta", productPage },
        { "version as a JSON number", R"({"harmonaut": {"version": 0.8}})", "0.8", productPage },
        { "whole-number version", R"({"harmonaut": {"version": 1}})", "1", productPage },
        { "version starting with v", R"({"harmonaut": {"version": "v0.8.0"}})", "", "" },
        { "version starting with a space", R"({"harmonaut": {"version": " 0.8.0"}})", "", "" },
        { "empty version", R"({"harmonaut": {"version": "", "page": "https://virel.example/get"}})", "", "" },
        { "no version", R"({"harmonaut": {"page": "https://virel.example/get"}})", "", "" },
        { "another product only", R"({"other": {"version": "0.8.0"}})", "", "" },
        { "member not an object", R"({"harmonaut": "0.8.0"})", "", "" },
        { "not JSON", "<html><body>503 Service Unavailable</body></html>", "", "" },
        { "cut off", R"({"harmonaut": {"version": "0.8)", "", "" },
        { "not an object", R"([{"harmonaut": {"version": "0.8.0"}}])", "", "" },
        { "a string", R"("0.8.0")", "", "" },
        { "nothing", "", "", "" },
    };

    for (const auto& [what, manifest, version, page] : cases)
    {
        // Attaches the row's label to any failure inside this loop body, so the failing case can
        // be identified.
        SCOPED_TRACE (what);
        // The second argument selects which top-level member holds the product's entry; entries
        // under other keys are ignored.
        const auto info = ui::parseUpdateManifest (manifest, "harmonaut");
        EXPECT_EQ (info.version, version);
        EXPECT_EQ (info.page, page);
    }
}

// A page goes to the browser only when it is a well-formed https address:
// anything a shell or a browser's command line could take apart is refused.
TEST (UpdateManifest, OffersOnlyWellFormedHttpsPages)
{
    // Pads with "a" so that the whole address is exactly length characters. The prefix is 23
    // characters, so longPage (30) appends 7.
    const auto longPage = [] (int length)
    {
        const juce::String start = "https://downloads.test/";
        return start + juce::String::repeatedString ("a", length - start.length());
    };

    // True means the page comes back unchanged, and false means productPage replaces it. Shell
    // characters such as $ ( ) ; ' * ! are accepted, while quotes, backticks, braces, backslashes,
    // whitespace, control characters and non-ASCII are refused. Brackets are allowed only around
    // an IPv6 host, and % must be followed by two hexadecimal digits.
    const std::tuple<const char*, juce::String, bool> cases[] {
        // what, page, offered as it is
        { "path, query and fragment", "https://downloads.test:8443/get/0.8.0?from=app&x=%2F#notes", true },
        { "characters a shell would act on, outside quotes", "https://downloads.test/$(touch$IFS/tmp/m);'x'*!", true },
        { "an IPv6 host", "https://[2001:db8::1]:8443/get", true },
        { "the longest page", longPage (ui::web::maxAddressLength), true },
        { "a character longer", longPage (ui::web::maxAddressLength + 1), false },
        { "20 KB", longPage (20000), false },
        { "no host", "https:///get", false },
        { "nothing after the scheme", "https://", false },
        { "a port without a host", "https://:443/get", false },
        { "a port that is not a number", "https://downloads.test:44x/get", false },
        { "an unclosed IPv6 host", "https://[2001:db8::1/get", false },
        { "a space in the host", "https://downloads .test/get", false },
        { "a space", "https://downloads.test/get it", false },
        { "a double quote", "https://downloads.test/x\" ; touch m ; echo \"", false },
        { "backticks", "https://downloads.test/`touch m`", false },
        { "braces", "https://downloads.test/${IFS}", false },
        { "a backslash", "https://downloads.test/a\\b", false },
        { "a newline", "https://downloads.test/a\ntouch m", false },
        { "a tab", "https://downloads.test/a\tb", false },
        { "a control character", "https://downloads.test/a\x01", false },
        { "a letter outside ASCII", juce::String::fromUTF8 ("https://downloads.test/caf\xc3\xa9"), false },
        { "brackets outside the host", "https://downloads.test/[x]", false },
        { "a cut-off escape", "https://downloads.test/a%2", false },
        { "an escape that is not hexadecimal", "https://downloads.test/a%zz", false },
        { "capitals in the scheme", "HTTPS://downloads.test/get", false },
        { "another scheme", "javascript:alert(1)", false },
    };

    for (const auto& [what, page, offered] : cases)
    {
        SCOPED_TRACE (what);
        const auto info = ui::parseUpdateManifest (manifestWithPage (page), "harmonaut");
        // A bad page never refuses the whole manifest; the version is still taken.
        EXPECT_EQ (info.version, "0.8.0");
        EXPECT_EQ (info.page, offered ? page : productPage);
    }
}

// The JSON parser recurses once per level with no limit of its own: without
// the check before it, the deep cases overflow the stack (under Wine at about
// 10,000 levels). The check must see every bracket the parser would.
TEST (UpdateManifest, RefusesNestingDeeperThanTheLimitBeforeParsing)
{
    // withNotes adds two levels of its own (the outer object and the entry), so limit - 2 arrays
    // inside the notes reach exactly the limit, and limit - 1 arrays go one past it.
    const auto limit = ui::maxManifestDepth;
    const auto overlongBracket = juce::String::fromUTF8 ("\xc1\x9b"); // "[" in two bytes, as a lenient decoder reads it

    // Brackets inside double-quoted text are not counted, and an escaped quote does not end the
    // text. In the single-quoted case the result is a refusal, which shows that the brackets after
    // that quoted double quote are still counted.
    const std::tuple<const char*, juce::String, juce::String> cases[] {
        // what, manifest, version
        { "100,000 nested arrays", nested ("[", "]", 100000), "" },
        { "100,000 nested objects", nested (R"({"a": )", "}", 100000), "" },
        { "200,000 levels inside the product's entry", withNotes (nested ("[", "]", 200000)), "" },
        { "down to the limit", withNotes (nested ("[", "]", limit - 2)), "0.8.0" },
        { "a level past the limit", withNotes (nested ("[", "]", limit - 1)), "" },
        { "brackets inside text", withNotes ("\"" + juce::String::repeatedString ("[", 100000) + "\""), "0.8.0" },
        { "brackets after an escaped quote", withNotes (R"("\")" + juce::String::repeatedString ("[{", 50000) + "\""), "0.8.0" },
        { "a single-quoted text holding a double quote", withNotes (R"(['"', )" + nested ("[", "]", 100000) + "]"), "" },
        { "brackets written in two bytes", withNotes (juce::String::repeatedString (overlongBracket, 100000)), "" },
    };

    for (const auto& [what, manifest, version] : cases)
    {
        SCOPED_TRACE (what);
        // Only the version is checked: empty means the depth check or the parser refused the
        // manifest.
        EXPECT_EQ (ui::parseUpdateManifest (manifest, "harmonaut").version, version);
    }
}

// Each dot-separated part gives its leading integer, so "0-beta" gives 0. Empty parts give 0, and
// a trailing dot adds a final 0, as in "0..1." giving four parts. An empty string gives no parts
// at all. Signs and a leading space are accepted, and a part too large for int is clamped to
// INT_MAX.
TEST (UpdateManifest, VersionPartsAreLeadingIntegers)
{
    const std::pair<juce::String, juce::Array<int>> cases[] {
        { "0.7.0", { 0, 7, 0 } },
        { "1.0-beta", { 1, 0 } },
        { "", {} },
        { "0..1.", { 0, 0, 1, 0 } },
        { "v0.8", { 0, 8 } },
        { " 2.+3.-4", { 2, 3, -4 } },
        { "99999999999.1", { INT_MAX, 1 } },
    };

    for (const auto& [text, parts] : cases)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (ui::parseVersion (text), parts);
    }
}

TEST (UpdateManifest, NewerComparesPartsAsNumbers)
{
    const std::tuple<const char*, const char*, bool> cases[] {
        { "0.7.0", "0.7.0", false },
        { "0.7", "0.7.0", false },
        { "0.7.0", "0.7", false },
        { "0.10.0", "0.7.0", true },
        { "0.6.9", "0.7.0", false },
        { "1.0-beta", "0.7.0", true },
        { "0.7.0.1", "0.7.0", true },
        { "0.8", "0.10", false },
        { "", "", false },
    };

    for (const auto& [candidate, running, newer] : cases)
    {
        SCOPED_TRACE (juce::String (candidate) + " against " + running);
        EXPECT_EQ (ui::isNewerVersion (candidate, running), newer);
    }
}

TEST (UpdateManifest, PagesHangOffTheHttpsOrigin)
{
    ASSERT_TRUE (productPage.endsWith ("/apps/harmonaut"));
    const auto origin = productPage.dropLastCharacters (juce::String ("/apps/harmonaut").length());
    EXPECT_TRUE (origin.startsWith ("https://"));
    EXPECT_FALSE (origin.substring (8).containsAnyOf ("/?#@"));
    EXPECT_EQ (ui::troubleshootingUrl ("harmonaut"), productPage + "#troubleshooting");
}
