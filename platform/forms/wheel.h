#pragma once
// The wheel's movement added up into the notches the toolkit's events carry.

namespace forms {

// A classic wheel reports whole notches; a touchpad many small fractions of
// one. Whole notches are handed on as they complete; the remainder waits for
// the next report in the same direction. Turning the other way starts
// afresh, so a reversal answers at once. Movement is counted in whatever unit
// the window system reports it in, so many of them to the notch.
class WheelAccumulator {
  public:
    explicit WheelAccumulator(double units_per_notch) : m_units_per_notch(units_per_notch) {}

    // `delta` positive away from the user; returns the whole notches
    // completed, positive away from the user. A report that is no number
    // changes nothing.
    int add(double delta);
    // Forgets a partial notch (a new gesture, the window lost the focus).
    void reset() { m_remainder = 0; }
    double remainder() const { return m_remainder; }

  private:
    double m_units_per_notch;
    double m_remainder = 0;
};

} // namespace forms
