// Xlib's declarations come with JUCE's X11 helpers: JUCE loads Xlib at run
// time, and this file calls it through the same table of functions.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "KeysToHost.h"

#if JUCE_LINUX
namespace
{
    // Xlib's name for this event type is KeyPress, which JUCE's headers take back.
    constexpr int keyPressEvent = 2;
    constexpr long keyMasks = KeyPressMask | KeyReleaseMask;

    juce::X11Symbols& xlib()
    {
        return *juce::X11Symbols::getInstance();
    }
}

struct KeysToHost::Connection
{
    explicit Connection (::Window windowToUse)
        : window (windowToUse)
    {
        auto* pluginDisplay = juce::XWindowSystem::getInstance()->getDisplay();

        if (pluginDisplay == nullptr)
            return;

        display = xlib().xOpenDisplay (DisplayString (pluginDisplay));

        if (display == nullptr)
            return;

        // This connection takes the window's keys before the plug-in's own
        // stops, so that none falls between the two.
        xlib().xSelectInput (display, window, keyMasks);
        xlib().xFlush (display);

        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            XWindowAttributes attributes;

            if (xlib().xGetWindowAttributes (pluginDisplay, window, &attributes) != 0)
                xlib().xSelectInput (pluginDisplay, window, attributes.your_event_mask & ~keyMasks);

            xlib().xFlush (pluginDisplay);
        }

        juce::LinuxEventLoop::registerFdCallback (xlib().xConnectionNumber (display), [this] (int) { passPendingKeys(); });
    }

    ~Connection()
    {
        if (display == nullptr)
            return;

        juce::LinuxEventLoop::unregisterFdCallback (xlib().xConnectionNumber (display));
        xlib().xCloseDisplay (display);
    }

    void passPendingKeys()
    {
        while (xlib().xPending (display) > 0)
        {
            XEvent event;
            xlib().xNextEvent (display, &event);

            if (event.type == keyPressEvent || event.type == KeyRelease)
                passOn (event);
        }
    }

    /** Sends the key to the first window above the plug-in's that some client
        takes such keys in, as X would have delivered it there; none, when a
        window on the way blocks them. */
    void passOn (XEvent& event)
    {
        const long mask = event.type == keyPressEvent ? KeyPressMask : KeyReleaseMask;

        for (auto from = window;;)
        {
            const auto to = parentOf (from);
            XWindowAttributes fromAttributes, toAttributes;

            if (to == 0
                || xlib().xGetWindowAttributes (display, from, &fromAttributes) == 0
                || (fromAttributes.do_not_propagate_mask & mask) != 0
                || xlib().xGetWindowAttributes (display, to, &toAttributes) == 0)
                return;

            if ((toAttributes.all_event_masks & mask) != 0)
            {
                ::Window child = 0;
                xlib().xTranslateCoordinates (display, window, to, event.xkey.x, event.xkey.y,
                                              &event.xkey.x, &event.xkey.y, &child);
                event.xkey.window = to;
                event.xkey.subwindow = from;
                xlib().xSendEvent (display, to, False, mask, &event);
                xlib().xFlush (display);
                return;
            }

            from = to;
        }
    }

    ::Window parentOf (::Window child) const
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int numChildren = 0;

        if (xlib().xQueryTree (display, child, &root, &parent, &children, &numChildren) == 0)
            return 0;

        if (children != nullptr)
            xlib().xFree (children);

        return parent;
    }

    const ::Window window;
    ::Display* display = nullptr;
};

KeysToHost::KeysToHost (juce::Component& content)
    : juce::ComponentMovementWatcher (&content)
{
}

KeysToHost::~KeysToHost() = default;

void KeysToHost::componentPeerChanged()
{
    connection.reset();

    // Only a window of the X server's takes keys.
    if (auto* peer = getComponent()->getPeer(); peer != nullptr && peer->getNativeHandle() != nullptr)
        connection = std::make_unique<Connection> ((::Window) (juce::pointer_sized_uint) peer->getNativeHandle());
}
#endif
