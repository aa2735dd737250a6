/*
 * Tests the output menu helpers. fillOutputMenu builds a ComboBox from the sound list, a host
 * entry and MIDI devices; outputKeyForItem maps item ids back to output keys; and
 * midiOutputsChanged compares a device list with the system's. describe flattens a menu to text,
 * so a whole menu can be checked with one expectation. The cases pin the id scheme: 1–10 for
 * sounds, 50 for the host and 100 upward for devices.
 */
#include "support/Waiting.h"
#include "ui/OutputMenu.h"

#include <gtest/gtest.h>

namespace
{
    /** The menu as text: items as "name=id", headings in brackets. */
    juce::String describe (juce::ComboBox& box)
    {
        juce::StringArray entries;

        // The iterator walks the root menu's items in order, section headings included, so the
        // headings appear in the text as well.
        for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
        {
            const auto& item = it.getItem();
            entries.add (item.isSectionHeader ? "[" + item.text + "]" : item.text + "=" + juce::String (item.itemID));
        }

        return entries.joinIntoString ("|");
    }

    // Synth sounds take ids 1–4 and instruments take 5–10, each group under its own heading.
    const juce::String soundItems = "[SYNTH]|Warm Pad=1|Soft Saw=2|Pure Sine=3|Triangle=4|"
                                    "[INSTRUMENT]|Piano=5|E-Piano=6|Organ=7|Strings=8|Pluck=9|Bells=10";

    juce::Array<juce::MidiDeviceInfo> twoDevices()
    {
        return { juce::MidiDeviceInfo ("Port A", "seq-1-0"), juce::MidiDeviceInfo ("Port B", "seq-2-0") };
    }
}

TEST (OutputMenu, ListsTheSoundsAndTheHostOrTheDevices)
{
    // This machine has no MIDI outputs, so the standalone shows no "MIDI" heading.
    juce::ComboBox box;
    auto devices = twoDevices();

    // devices is both input and output: the plug-in call (standalone false) empties it, and the
    // standalone call replaces it with the system's MIDI outputs.
    ui::fillOutputMenu (box, false, false, {}, devices);
    EXPECT_EQ (describe (box), "MIDI to DAW=50|" + soundItems);
    EXPECT_EQ (box.getSelectedId(), 50);
    EXPECT_TRUE (devices.isEmpty());

    devices = twoDevices();
    ui::fillOutputMenu (box, true, true, "piano", devices);
    // The standalone menu has no "MIDI to DAW" item, only the sounds.
    EXPECT_EQ (describe (box), soundItems);
    EXPECT_EQ (devices, juce::MidiOutput::getAvailableDevices());
}

TEST (OutputMenu, SelectsTheCurrentOutputWithoutNotifying)
{
    // Keys are case-sensitive: "Piano" matches nothing and falls back to 1 in the standalone, as
    // an unlisted device does. When the built-in sound is inactive, the key does not count: the
    // standalone selects 1 and the plug-in selects 50.
    const std::tuple<bool, bool, const char*, int> cases[] {
        // standalone, built-in sound active, current key, selected id
        { true, true, "synth:organ", 7 },
        { true, true, "synth:bells", 10 },
        { false, true, "piano", 5 },
        { true, false, "piano", 1 },
        { false, false, "piano", 50 },
        { true, true, "Piano", 1 },
        { true, false, "seq-9-0", 1 },  // a device that is no longer listed
        { false, false, "", 50 },
    };

    for (const auto& [standalone, builtIn, key, selected] : cases)
    {
        juce::ComboBox box;
        int changes = 0;
        box.onChange = [&] { ++changes; };
        juce::Array<juce::MidiDeviceInfo> devices;

        ui::fillOutputMenu (box, standalone, builtIn, key, devices);
        // The selection and the changes count are checked only after settle returns, so a change
        // notification that is not delivered at once would still be caught.
        testing_support::settle();

        EXPECT_EQ (box.getSelectedId(), selected) << key << (standalone ? " standalone" : " plug-in");
        EXPECT_EQ (changes, 0);
    }
}

TEST (OutputMenu, MapsItemsBackToOutputKeys)
{
    const auto devices = twoDevices();
    // Item 1 maps to plain "synth", not a particular sound. Ids outside the scheme give an empty
    // key: 102 past the last device, 50 for the host, 0, 11, 99 and negative ids.
    const std::pair<int, const char*> cases[] {
        { 1, "synth" }, { 5, "piano" }, { 10, "synth:bells" },
        { 100, "seq-1-0" }, { 101, "seq-2-0" },
        { 102, "" }, { 50, "" }, { 0, "" }, { 11, "" }, { 99, "" }, { -1, "" }, { -100, "" },
    };

    for (const auto& [itemId, key] : cases)
        EXPECT_EQ (ui::outputKeyForItem (itemId, devices), key) << itemId;
}

TEST (OutputMenu, NoticesWhenTheDeviceListDiffers)
{
    // The system's own list counts as unchanged, and adding a single device is enough to make it
    // differ.
    EXPECT_FALSE (ui::midiOutputsChanged (juce::MidiOutput::getAvailableDevices()));

    auto oneMore = juce::MidiOutput::getAvailableDevices();
    oneMore.add (juce::MidiDeviceInfo ("Port X", "seq-7-0"));
    EXPECT_TRUE (ui::midiOutputsChanged (oneMore));
}
