#include "engine/SampleBank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Its own program, so that nothing has loaded the bank before this test does.
TEST (SampleBankFirstUse, TwoThreadsAskingAtOnceGetOneBank)
{
    std::atomic<int> ready { 0 };
    const SampleBank* seen[2] {};
    const float* firstSamples[2] {};

    auto ask = [&] (int index)
    {
        ++ready;

        while (ready < 2)
            std::this_thread::yield();

        const auto& bank = getSampleBank();
        seen[index] = &bank;
        firstSamples[index] = bank.empty() ? nullptr : bank.front().samples.getReadPointer (0);
    };

    std::thread first (ask, 0), second (ask, 1);
    first.join();
    second.join();

    ASSERT_EQ (seen[0], seen[1]);
    EXPECT_EQ (seen[0]->size(), 66u);

    // Decoded once: both threads saw the very same samples, and they are still there.
    EXPECT_NE (firstSamples[0], nullptr);
    EXPECT_EQ (firstSamples[0], firstSamples[1]);
    EXPECT_EQ (getSampleBank().front().samples.getReadPointer (0), firstSamples[0]);
}
