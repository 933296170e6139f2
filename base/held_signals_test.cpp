#include "base/held_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace purs {
namespace {

volatile sig_atomic_t arrived = 0;

void Count(int) {
    arrived = arrived + 1;
}

class HeldSignalsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        arrived = 0;
        struct sigaction action {};
        action.sa_handler = Count;
        sigaction(SIGTERM, &action, &earlier_);
    }
    void TearDown() override { sigaction(SIGTERM, &earlier_, nullptr); }
    struct sigaction earlier_ {};
};

TEST_F(HeldSignalsTest, ASignalWaitsForTheLastHoldAndComesOnce) {
    {
        const HeldSignals outer;
        {
            const HeldSignals inner;
            raise(SIGTERM);
            raise(SIGTERM);
        }
        EXPECT_EQ(arrived, 0);  // the outer hold still stands
    }
    EXPECT_EQ(arrived, 1);
    raise(SIGTERM);
    EXPECT_EQ(arrived, 2);  // nothing held after it
}

TEST_F(HeldSignalsTest, AWaitInsideAHoldLetsItThroughAndHoldsAgainAfter) {
    const HeldSignals held;
    raise(SIGTERM);
    {
        const SignalsLetThrough waiting;
        EXPECT_EQ(arrived, 1);
        const SignalsLetThrough nested;  // changes nothing, nor does its end
    }
    raise(SIGTERM);
    EXPECT_EQ(arrived, 1);
}

TEST_F(HeldSignalsTest, OutsideAHoldLettingThroughChangesNothing) {
    { const SignalsLetThrough waiting; }
    raise(SIGTERM);
    EXPECT_EQ(arrived, 1);
}

}  // namespace
}  // namespace purs
