#include "base/held_signals.h"

#include <signal.h>

namespace purs {

namespace {

// The signals another process or the terminal sends to end this one.
constexpr int kHeld[] = {SIGHUP,  SIGINT, SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2,
                         SIGALRM, SIGPWR, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO};

int depth = 0;        // holds alive
bool lifted = false;  // a SignalsLetThrough is alive inside them

sigset_t HeldSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : kHeld) sigaddset(&set, sig);
    return set;
}

void Mask(int how) {
    const sigset_t set = HeldSet();
    sigprocmask(how, &set, nullptr);
}

}  // namespace

HeldSignals::HeldSignals() {
    if (depth++ == 0) Mask(SIG_BLOCK);
}

HeldSignals::~HeldSignals() {
    if (--depth == 0 && !lifted) Mask(SIG_UNBLOCK);
}

SignalsLetThrough::SignalsLetThrough() {
    if (depth == 0 || lifted) return;
    lifted = lifted_ = true;
    Mask(SIG_UNBLOCK);
}

SignalsLetThrough::~SignalsLetThrough() {
    if (!lifted_) return;
    lifted = false;
    if (depth > 0) Mask(SIG_BLOCK);
}

}  // namespace purs
