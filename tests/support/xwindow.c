/* Finds and closes top-level X windows by title, the way a window manager's
   close button does (WM_DELETE_WINDOW), so tests can quit an application
   through its window without a window manager running.
   "prepare" creates the window-manager atoms, as a running window manager
   would have: applications look them up only if they exist when they start. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* True only when the property holds 8-bit data of exactly the text's bytes; up to 1024 32-bit
   units (4096 bytes) of any type are read. */
static int propertyEquals (Display* display, Window window, const char* property, const char* text)
{
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = NULL;
    int equal = 0;

    /* JUCE stores WM_NAME as UTF8_STRING, which XFetchName would not return. */
    if (XGetWindowProperty (display, window, XInternAtom (display, property, False), 0, 1024, False,
                            AnyPropertyType, &type, &format, &count, &remaining, &data) == Success
        && data != NULL)
    {
        /* The data is compared by its count, not as a C string, so a title that only begins with
           the text does not match. */
        equal = format == 8 && strlen (text) == count && memcmp (data, text, count) == 0;
        XFree (data);
    }

    return equal;
}

static int titleMatches (Display* display, Window window, const char* title)
{
    /* _NET_WM_NAME is tried first; WM_NAME covers windows that set only the older property. */
    return propertyEquals (display, window, "_NET_WM_NAME", title)
        || propertyEquals (display, window, "WM_NAME", title);
}

/* Searches depth-first from parent and returns the first viewable window whose title matches, or
   0. */
static Window findWindow (Display* display, Window parent, const char* title)
{
    Window root, parentOut, *children = NULL;
    unsigned int count = 0;
    Window found = 0;

    if (titleMatches (display, parent, title))
    {
        XWindowAttributes attributes;

        /* A matching window that is unmapped, or has an unmapped ancestor, is not viewable, so the
           search goes on into its children. */
        if (XGetWindowAttributes (display, parent, &attributes) && attributes.map_state == IsViewable)
            return parent;
    }

    /* A window that vanished during the search makes XQueryTree fail, and that branch counts as
       not found. */
    if (! XQueryTree (display, parent, &root, &parentOut, &children, &count))
        return 0;

    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = findWindow (display, children[i], title);

    if (children != NULL)
        XFree (children);

    return found;
}

int main (int argc, char** argv)
{
    const int prepare = argc == 2 && strcmp (argv[1], "prepare") == 0;

    /* Usage errors and display failures exit with 2, so callers can tell them from "not found",
       which exits with 1. */
    if (! prepare && (argc != 3 || (strcmp (argv[1], "find") != 0 && strcmp (argv[1], "close") != 0)))
    {
        fprintf (stderr, "usage: %s prepare | find <window title> | close <window title>\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (NULL);

    if (display == NULL)
    {
        fprintf (stderr, "cannot open display\n");
        return 2;
    }

    if (prepare)
    {
        /* Passing False makes the server create each atom if it does not exist yet. */
        XInternAtom (display, "WM_PROTOCOLS", False);
        XInternAtom (display, "WM_DELETE_WINDOW", False);
        XInternAtom (display, "WM_TAKE_FOCUS", False);
        XCloseDisplay (display);
        return 0;
    }

    Window window = findWindow (display, DefaultRootWindow (display), argv[2]);

    if (window == 0)
    {
        XCloseDisplay (display);
        return 1;
    }

    if (strcmp (argv[1], "find") == 0)
    {
        XWindowAttributes attributes;
        XGetWindowAttributes (display, window, &attributes);
        /* Prints the id in hex and the size, such as "0x1a00003 1000x726". */
        printf ("0x%lx %dx%d\n", (unsigned long) window, attributes.width, attributes.height);
    }
    else
    {
        XEvent event;
        memset (&event, 0, sizeof (event));
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[1] = CurrentTime;
        /* With no event mask the server delivers the event to the client that created the window,
           as a window manager's close request reaches it. */
        XSendEvent (display, window, False, NoEventMask, &event);
        /* Pushes the queued event to the server before the connection closes. */
        XFlush (display);
    }

    XCloseDisplay (display);
    return 0;
}
