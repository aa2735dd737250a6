#include "Timing.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <psapi.h>
#else
 #include <sys/resource.h>
#endif

namespace benchmarking
{
    double pageFaults()
    {
       #if JUCE_WINDOWS
        PROCESS_MEMORY_COUNTERS counters {};
        counters.cb = sizeof (counters);
        return GetProcessMemoryInfo (GetCurrentProcess(), &counters, sizeof (counters)) ? (double) counters.PageFaultCount : 0.0;
       #else
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) (usage.ru_minflt + usage.ru_majflt);
       #endif
    }

    bool countsPageFaults()
    {
        // A running process has faulted long before this: Wine leaves the
        // Windows count at zero.
        static const auto counted = pageFaults() > 0.0;
        return counted;
    }
}
