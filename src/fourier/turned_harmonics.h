#pragma once
// The sine and cosine of 2 pi n r, n = 1, 2, ..., of an angle r in turns, one n after the other:
// what both coefficient engines (fourier/piece_integrals.h) multiply their pieces by, for the
// times, centres and half-widths of the pieces.
//
// Every 128th harmonic (and the first) comes from sincosl of n r reduced modulo 1, formed without
// losing the bits of r that n carries into the whole turns; the ones between follow by turning on
// (e^(j(n+1)x) = e^(jnx) e^(jx)), which is exact in theory and loses about two units of the 64-bit
// significand per step in practice (some 1e-17 of the value after 127 steps), while one call of
// sincosl takes the place of 128. Where n r is a whole number of quarter turns, the values are the
// exact 0, 1 or -1: a constant signal has exactly no harmonics, and a jump at t/T = 1/2 gives
// exact zeros where the mathematics does.
#include <cstddef>
#include <cstdint>

#include "runtime/extended.h"

// Where the harmonics n of an angle r in turns (|r| <= 1/2) land on whole quarter turns, 4 n r a
// whole number, and their exact sines and cosines there.
class QuarterTurns {
public:
    explicit QuarterTurns(Extended r);

    // Harmonic n (n >= 1) lands on a quarter turn.
    bool at(int n) const { return (n & (step_ - 1)) == 0; }  // a step of 0: n & -1 is n
    bool everywhere() const { return step_ == 1; }
    bool nowhere() const { return step_ == 0; }

    // The exact values at a harmonic n that lands on a quarter turn.
    void exact_values(int n, Extended& s, Extended& c) const {
        switch (((static_cast<std::int64_t>(n) >> shift_) * odd_) & 3) {  // -1 & 3 is 3
        case 0: s = 0, c = 1; break;
        case 1: s = 1, c = 0; break;
        case 2: s = 0, c = -1; break;
        default: s = -1, c = 0; break;
        }
    }

private:
    int step_ = 1;   // the n that may land on a quarter turn are its multiples; 0: none
    int shift_ = 0;  // 4 n r = (n >> shift_) odd_ at those n
    std::int64_t odd_ = 0;
};

class TurnedHarmonics {
public:
    // Stands at harmonic 1 of the angle `turns` (any whole turns in it drop out).
    explicit TurnedHarmonics(Extended turns);

    // Starts at harmonic first instead (a first harmonic that is itself anchored, 1 + 128 k, gives
    // the very values the walk from n = 1 gives).
    void start_at(int first);

    // The values of harmonics from ... to, handed to put(i, s, c) with i = n - from: from is the
    // harmonic it stands at or the one after, and from ... to lie within one anchored stretch of
    // 128 (anchored at its first harmonic) or continue one. Turned in local variables, so the
    // values stay in the processor's registers from step to step.
    template <class Put>
    void fill(int from, int to, Put&& put) {
        if (from != at_) step_to(from);
        Extended sn = s_, cn = c_;
        put(std::size_t{0}, sn, cn);
        std::size_t i = 1;
        if (quarters_.everywhere()) {  // every harmonic lands on a quarter turn: nothing to turn
            for (int n = from + 1; n <= to; ++n, ++i) {
                quarters_.exact_values(n, sn, cn);
                put(i, sn, cn);
            }
        } else if (quarters_.nowhere()) {
            const Extended s1 = s1_, c1 = c1_;
            for (int n = from + 1; n <= to; ++n, ++i) {
                turn(sn, cn, s1, c1);
                put(i, sn, cn);
            }
        } else {
            const Extended s1 = s1_, c1 = c1_;
            for (int n = from + 1; n <= to; ++n, ++i) {
                turn(sn, cn, s1, c1);
                if (quarters_.at(n)) quarters_.exact_values(n, sn, cn);
                put(i, sn, cn);
            }
        }
        s_ = sn, c_ = cn, at_ = to;
    }

    // One step on: the values (s, c) of harmonic n become those of n + 1, (s1, c1) the values of
    // harmonic 1.
    static void turn(Extended& s, Extended& c, Extended s1, Extended c1) {
        const Extended next_s = s * c1 + c * s1;
        c = c * c1 - s * s1;
        s = next_s;
    }

    // Every harmonic lands on a quarter turn (the values repeat with n modulo 4).
    bool exact_everywhere() const { return quarters_.everywhere(); }

private:
    // One step on to harmonic n = at_ + 1, or an anchor when n starts a stretch of 128.
    void step_to(int n);
    // The values of harmonic n from sincosl, formed afresh.
    void anchor(int n);
    // Snaps (s_, c_) to the exact values when 4 n r is a whole number.
    void exact_at_quarter_turns(int n) {
        if (quarters_.at(n)) quarters_.exact_values(n, s_, c_);
    }

    Extended r_, r_high_ = 0, r_low_ = 0;
    Extended s_ = 0, c_ = 1, s1_ = 0, c1_ = 1;
    QuarterTurns quarters_;
    int at_ = 1;  // the harmonic whose values s_, c_ hold
};

// Harmonic 1 of an angle in turns, the values TurnedHarmonics stands at when made, and where the
// harmonics land on quarter turns: all that turning on needs up to the first anchor after it
// (harmonic 129), without keeping the split of the angle that anchors need. The window's 20
// harmonics turn on from it alone, by TurnedHarmonics::turn.
struct FirstHarmonic {
    explicit FirstHarmonic(Extended turns);
    Extended s = 0, c = 1;
    QuarterTurns quarters;
};
