#include <gtest/gtest.h>
#include <ui/UpdateCheck.h>

#include <climits>

namespace
{
    const juce::String productPage = ui::productPageUrl ("harmonaut");
}

TEST (UpdateManifest, TakesTheProductsVersionAndAnHttpsPageOnly)
{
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
        SCOPED_TRACE (what);
        const auto info = ui::parseUpdateManifest (manifest, "harmonaut");
        EXPECT_EQ (info.version, version);
        EXPECT_EQ (info.page, page);
    }
}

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
