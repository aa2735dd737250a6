#include "WebAccess.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <string>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace ui::web
{
    namespace
    {
        bool isHostAndPort (const juce::String& text)
        {
            const auto bracketed = text.startsWithChar ('['); // an IPv6 address
            const auto host = bracketed ? text.upToFirstOccurrenceOf ("]", true, false)
                                        : text.upToLastOccurrenceOf (":", false, false);
            const auto port = text.substring (host.length());

            const auto hostIsWellFormed = bracketed
                ? host.length() > 2 && host.endsWithChar (']') && host.substring (1, host.length() - 1).containsOnly ("0123456789abcdefABCDEF:.")
                : host.isNotEmpty() && host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-");

            return hostIsWellFormed && (port.isEmpty() || (port.startsWithChar (':') && port.substring (1).containsOnly ("0123456789")));
        }

        /** Unreserved characters, delimiters and %-escapes only (brackets belong to the host). */
        bool hasOnlyUrlCharacters (const juce::String& text)
        {
            for (auto p = text.getCharPointer(); ! p.isEmpty();)
            {
                const auto c = p.getAndAdvance();

                if (c == '%')
                {
                    if (juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance()) < 0
                        || juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance()) < 0)
                        return false;
                }
                else if (! juce::String ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~:/?#@!$&'()*+,;=").containsChar (c))
                {
                    return false;
                }
            }

            return true;
        }

        juce::String authorityOf (const juce::String& address)
        {
            return address.fromFirstOccurrenceOf ("://", false, false).initialSectionNotContaining ("/?#");
        }

        bool isRedirect (int status)
        {
            return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        }

        /** Where a redirect leads: its Location, with a path alone taken on the same server. */
        juce::String redirectTarget (const juce::String& from, const juce::String& location)
        {
            if (location.startsWithChar ('/') && ! location.startsWith ("//"))
                return "https://" + authorityOf (from) + location;

            return location;
        }

        juce::String readAtMost (juce::InputStream& stream, size_t maxBytes)
        {
            juce::MemoryOutputStream body;
            char buffer[8192];

            // One byte past the limit tells a body of exactly maxBytes from a longer one.
            for (;;)
            {
                const auto wanted = juce::jmin (sizeof (buffer), maxBytes + 1 - body.getDataSize());
                const auto got = stream.read (buffer, (int) wanted);

                if (got <= 0)
                    return body.toString();

                body.write (buffer, (size_t) got);

                if (body.getDataSize() > maxBytes)
                    return {};
            }
        }

       #if JUCE_WINDOWS
        bool startBrowser (const juce::String& address)
        {
            // The framework hands the address to ShellExecute, which asks the
            // registered https handler: no command interpreter reads it.
            return juce::Process::openDocument (address, {});
        }
       #else
        /** The first program on PATH that opens a page, in the framework's order of preference. */
        juce::File findBrowser()
        {
            juce::StringArray folders;
            folders.addTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", "");

            for (const auto* name : { "xdg-open", "x-www-browser", "firefox", "mozilla", "google-chrome",
                                      "chromium-browser", "opera", "konqueror" })
                for (const auto& folder : folders)
                    if (juce::File::isAbsolutePath (folder)) // a relative entry would depend on the working folder
                        if (const auto program = juce::File (folder).getChildFile (name);
                            program.existsAsFile() && access (program.getFullPathName().toRawUTF8(), X_OK) == 0)
                            return program;

            return {};
        }

        bool startBrowser (const juce::String& address)
        {
            const auto browser = findBrowser();

            if (browser == juce::File())
                return false;

            // The address is the program's one argument, never part of a command
            // line. All is made before fork: until it execs, the child of a
            // threaded program may only make async-signal-safe calls.
            std::string program = browser.getFullPathName().toStdString(), page = address.toStdString();
            char* const arguments[] = { program.data(), page.data(), nullptr };

            const auto child = fork();

            if (child == 0)
            {
                // A session of its own, as if started by hand, in a grandchild that
                // init adopts: the browser outlives us and leaves nothing to reap.
                setsid();

                if (fork() == 0)
                {
                    execv (arguments[0], arguments);
                    _exit (127);
                }

                _exit (0);
            }

            if (child < 0)
                return false;

            while (waitpid (child, nullptr, 0) < 0 && errno == EINTR)
            {}

            return true;
        }
       #endif
    }

    juce::String origin()
    {
        return HARMONAUT_WEB_ORIGIN;
    }

    int requestTimeoutMs()
    {
        // Without a time-out the framework would wait for a silent server forever.
        return 30000;
    }

    bool isHttpsAddress (const juce::String& address)
    {
        if (address.length() > maxAddressLength || ! address.startsWith ("https://"))
            return false;

        const auto authority = authorityOf (address);
        const auto hostAndPort = authority.fromLastOccurrenceOf ("@", false, false);
        const auto userInfo = authority.dropLastCharacters (hostAndPort.length());

        return isHostAndPort (hostAndPort)
            && hasOnlyUrlCharacters (userInfo + address.substring (juce::String ("https://").length() + authority.length()));
    }

    juce::String fetchText (const juce::String& address, size_t maxBytes)
    {
        auto current = address;

        // The framework's readers would follow a redirect to any scheme: each
        // hop is taken here instead, and only to https. (Its Linux reader loses
        // an answer's first header line, so a redirect whose Location comes
        // first is not followed: the request then fails, which is safe.)
        for (int hop = 0; hop <= maxRedirects; ++hop)
        {
            if (! isHttpsAddress (current))
                return {};

            juce::WebInputStream stream (juce::URL (current), false);
            stream.withConnectionTimeout (requestTimeoutMs()).withNumRedirectsToFollow (0);

            if (! stream.connect (nullptr))
                return {};

            if (! isRedirect (stream.getStatusCode()))
                return readAtMost (stream, maxBytes);

            current = redirectTarget (current, stream.getResponseHeaders()["Location"]);
        }

        return {};
    }

    void openPage (const juce::String& address)
    {
        if (isHttpsAddress (address))
            startBrowser (address);
    }
}
