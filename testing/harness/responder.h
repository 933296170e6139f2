// A display that answers the budget sheet's questions by reading the screen, the way a
// user would, and records the keys it gave. It is used once to find the key script of a
// whole creation run (for the benchmarks and the seeds), which is then replayed as plain
// scripted keys, so the program's flow can change without the script going stale.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "term/display.h"

namespace purs::harness {

// Thrown when the run reaches "Any changes? (Y/N)": the creation run is over.
struct CreationRunOver {};

struct UnknownQuestion : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CreationResponder : public Display {
  public:
    // items in all (the last is the closing item MISC), the first time_pay of them
    // time-payment accounts.
    CreationResponder(int items, int time_pay) : items_(items), time_pay_(time_pay) {}
    void Show(const Screen&) override {}
    std::string NextKey() override;
    std::string PollKey() override { return {}; }
    void SetNumLock(bool) override {}
    void Release() override {}
    const std::vector<std::string>& Keys() const { return keys_; }

  private:
    std::string Answer();
    int items_;
    int time_pay_;
    int codes_given_ = 0;
    int frequency_ = 0;
    std::string pending_;
    std::string last_screen_;
    int same_screen_ = 0;
    std::vector<std::string> keys_;
};

// The keys of a whole creation run of `items` items on a fresh budget (menu choice 1),
// found with CreationResponder. Empty when the run cannot be completed yet.
std::vector<std::string> CreationRunKeys(int items, int time_pay);

}  // namespace purs::harness
