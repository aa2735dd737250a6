#pragma once

#include "TransportRig.h"

#include "engine/MidiOutputHolder.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <numeric>
#include <thread>
#include <vector>

/** Where a device dropped what it had queued. */
inline const Event queueCleared { -2, 0, 0, 0 };

/** What a message does to the notes that a device holds on. */
inline void play (const Event& e, std::bitset<128>& sounding)
{
    const auto kind = e.status & 0xf0;

    if (kind == 0x90 && e.data2 > 0)
        sounding.set ((size_t) e.data1);
    else if (kind == 0x80 || kind == 0x90)
        sounding.reset ((size_t) e.data1);
    else if (kind == 0xb0 && e.data1 == 123)
        sounding.reset();
}

/** What a stand-in device received, kept outside it because the holder owns the device. */
struct DeviceLog
{
    /** Every message in the order it arrived; offset -1 for one sent at once. */
    std::vector<Event> events;

    /** The time stamp of each event: when the device plays it. */
    std::vector<double> stamps;

    /** The device's clock in milliseconds, moved by the test as callbacks come and go. */
    double clock = 1000.0;

    /** The notes left on once the device has played everything it was given in stamp
        order; among equal stamps, in the order they came, as JUCE's queue does. */
    std::bitset<128> soundingByStamp() const
    {
        std::vector<size_t> order (events.size());
        std::iota (order.begin(), order.end(), size_t { 0 });
        std::stable_sort (order.begin(), order.end(), [this] (size_t a, size_t b) { return stamps[a] < stamps[b]; });

        std::bitset<128> sounding;

        for (const auto i : order)
            play (events[i], sounding);

        return sounding;
    }
};

/** Stands in for a MIDI device: it logs what reaches it and stamps each event as
    JUCE's queue does, on the log's clock. */
class DeviceStandIn : public MidiOutputHolder::Device
{
public:
    explicit DeviceStandIn (DeviceLog& deviceLog) : log (deviceLog) {}

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        const auto* d = message.getRawData();
        add ({ -1, d[0], d[1], d[2] }, log.clock);
    }

    void sendBlockOfMessages (const juce::MidiBuffer& midi, double startMillis, double sampleRate) override
    {
        const auto msPerSample = 1000.0 / sampleRate;

        for (const auto& e : TransportRig::events (midi))
            add (e, startMillis + msPerSample * e.offset);
    }

    void clearAllPendingMessages() override { add (queueCleared, log.clock); }

    double getMillisecondCounter() override { return log.clock; }

private:
    void add (const Event& e, double stamp)
    {
        log.events.push_back (e);
        log.stamps.push_back (stamp);
    }

    DeviceLog& log;
};

/** Another thread that takes the lock and lets it go when asked, as the message
    thread does while it reads the device's identifier for a saved state or a menu.
    It stays ready, so that a test can take the lock across thousands of spans. */
class LockTaker
{
public:
    explicit LockTaker (juce::CriticalSection& lock)
        : thread ([this, &lock]
                  {
                      while (! quit)
                      {
                          if (wanted == holding)
                          {
                              std::this_thread::yield();
                              continue;
                          }

                          if (wanted)
                              lock.enter();
                          else
                              lock.exit();

                          holding = wanted.load();
                      }

                      if (holding)
                          lock.exit();
                  })
    {
    }

    ~LockTaker()
    {
        quit = true;
        thread.join();
    }

    /** Returns once the other thread holds the lock. */
    void take()
    {
        wanted = true;

        while (! holding)
            std::this_thread::yield();
    }

    /** Returns once the other thread has let the lock go. */
    void letGo()
    {
        wanted = false;

        while (holding)
            std::this_thread::yield();
    }

    bool holds() const { return holding; }

private:
    std::atomic<bool> wanted { false }, holding { false }, quit { false };
    std::thread thread;
};

/** The notes that the processor itself counts as sounding. */
inline std::bitset<128> engineSounding (const ChordsProcessor& p)
{
    std::bitset<128> sounding;

    for (int i = 0; i < p.numSoundingNotes; ++i)
        sounding.set ((size_t) p.soundingNotes[i]);

    return sounding;
}
