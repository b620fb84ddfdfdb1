// From a quit signal sent to the process to the machine's quit request: how
// long the signal watcher takes to wake and pass it on.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include "core/host_interrupts.h"
#include "core/machine.h"
#include "host/signals.h"

namespace a2 {
namespace {

void BM_QuitSignalToQuitRequest(benchmark::State& state) {
    Machine m;
    QuitSignals signals(m);
    for (auto _ : state) {
        m.host.quitRequested = false;
        uint32_t seen = m.host.wakeups.load();
        ::kill(::getpid(), SIGUSR1);
        while (!m.host.quitRequested.load()) {
            m.host.wakeups.wait(seen);
            seen = m.host.wakeups.load();
        }
    }
}
BENCHMARK(BM_QuitSignalToQuitRequest)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace a2
