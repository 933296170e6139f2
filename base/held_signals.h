// Work that must be done whole: while a HeldSignals lives, the signals that end the program
// from outside (a closed terminal's SIGHUP, SIGTERM, SIGINT, SIGQUIT and the like) wait, and
// they take effect, as they would have, once the last hold ends. A crash is never held.
#pragma once

namespace purs {

class HeldSignals {
  public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
};

// Inside a hold, lets the held signals through for as long as it lives: a wait for the user's
// key in the middle of held work (a disk prompt, the offer to try again), where the work done
// so far is whole and a stop must stay possible. Outside a hold it does nothing.
class SignalsLetThrough {
  public:
    SignalsLetThrough();
    ~SignalsLetThrough();
    SignalsLetThrough(const SignalsLetThrough&) = delete;
    SignalsLetThrough& operator=(const SignalsLetThrough&) = delete;

  private:
    bool lifted_ = false;  // this one lifted the hold
};

}  // namespace purs
