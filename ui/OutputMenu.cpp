/*
 * Builds the OUT selector from the built-in sounds and, in the standalone app, from the system's
 * MIDI outputs, then maps a chosen item back to an output key. fillOutputMenu fills the device
 * list that outputKeyForItem and midiOutputsChanged later read, so item 100 + i means devices[i]
 * only until the next refill. midiOutputsChanged tells whether that list still matches the
 * system's.
 */
#include "OutputMenu.h"

#include "engine/BuiltInSounds.h"

namespace ui
{
    namespace
    {
        constexpr int hostItemId = 50;
        constexpr int firstDeviceItemId = 100;
    }

    void fillOutputMenu (juce::ComboBox& box, bool standalone, bool builtInSoundActive,
                         const juce::String& currentKey, juce::Array<juce::MidiDeviceInfo>& devices)
    {
        box.clear (juce::dontSendNotification);

        if (! standalone)
            box.addItem ("MIDI to DAW", hostItemId);

        // Two passes, one per sound category, so each category's sounds come under its own heading
        // whatever their order in the built-in list.
        for (int category = 0; category < 2; ++category)
        {
            box.addSectionHeading (soundCategoryName (category));

            for (const auto& sound : getBuiltInSounds())
                if (sound.category == category)
                    box.addItem (sound.displayName, sound.id + 1);
        }

        // Also cleared in the plug-in, so there no device items exist and outputKeyForItem maps no
        // id of 100 or more to a device.
        devices.clearQuick();

        if (standalone)
        {
            devices = juce::MidiOutput::getAvailableDevices();

            if (! devices.isEmpty())
            {
                box.addSectionHeading ("MIDI");

                for (int i = 0; i < devices.size(); ++i)
                    box.addItem (devices.getReference (i).name, firstDeviceItemId + i);
            }
        }

        // Each setSelectedId overrides the one before it, so the checks run from weakest to
        // strongest: the default (item 1 standalone, the host item in the plug-in), then a
        // matching built-in sound if one is active, then a device whose identifier equals the key.
        // For example, a key matching devices[2] ends on item 102.
        box.setSelectedId (standalone ? 1 : hostItemId, juce::dontSendNotification);

        const auto soundId = soundIdForKey (currentKey);

        if (soundId >= 0 && builtInSoundActive)
            box.setSelectedId (soundId + 1, juce::dontSendNotification);

        // The last device with this identifier wins.
        for (int i = 0; i < devices.size(); ++i)
            if (devices.getReference (i).identifier == currentKey)
                box.setSelectedId (firstDeviceItemId + i, juce::dontSendNotification);
    }

    juce::String outputKeyForItem (int itemId, const juce::Array<juce::MidiDeviceInfo>& devices)
    {
        if (itemId >= 1 && itemId <= 10)
            return soundKeyForId (itemId - 1);

        // The offset must also be below the list's size, so an id left over from an earlier,
        // longer list gives the empty key.
        if (itemId >= firstDeviceItemId && itemId - firstDeviceItemId < devices.size())
            return devices.getReference (itemId - firstDeviceItemId).identifier;

        // Item 50 falls through both ranges and so gives the empty host key.
        return {};
    }

    bool midiOutputsChanged (const juce::Array<juce::MidiDeviceInfo>& devices)
    {
        const auto current = juce::MidiOutput::getAvailableDevices();

        if (current.size() != devices.size())
            return true;

        for (int i = 0; i < current.size(); ++i)
            if (current.getReference (i).identifier != devices.getReference (i).identifier)
                return true;

        return false;
    }
}
