#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#if JUCE_LINUX
/** Makes the plug-in's window in a host on Linux pass every key on to the
    host's window, as JUCE's window hands the keys it does not use to its
    parent on Windows.

    JUCE's X11 window takes the X keyboard focus on every click, JUCE's own
    host gives it that focus outright, and keys typed with the pointer over it
    land there too; JUCE drops a key that nothing of the plug-in's uses. So the
    plug-in's own X connection stops taking keys in the window, and a
    connection of this object's takes each one that arrives there and sends
    it, unchanged but for where it is addressed, to the first window above
    that takes keys: the host's. Nothing in the plug-in's window sees a key,
    whatever has its focus; its menus and dialogs, windows of their own, keep
    theirs. */
class KeysToHost : private juce::ComponentMovementWatcher
{
public:
    /** Follows the window of the given component (the editor) as it comes and goes. */
    explicit KeysToHost (juce::Component& content);
    ~KeysToHost() override;

private:
    void componentPeerChanged() override;
    void componentMovedOrResized (bool, bool) override {}
    void componentVisibilityChanged() override {}
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    struct Connection;
    std::unique_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE (KeysToHost)
};
#endif
