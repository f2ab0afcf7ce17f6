#pragma once
// What the views hand to the window: the pupil's events, already in the
// state's units. The calls are direct, never through a pointer to a function:
// a press yields and a phase change refreshes, both of which can suspend the
// page, and the page finds the functions that can suspend by their direct
// calls (platform/web/CMakeLists.txt).

namespace kestavar {

class MoonWindow;

class WindowEvents {
  public:
    explicit WindowEvents(MoonWindow& window) : m_window(&window) {}

    void phase_moved(int value);
    // Positions in the small map's pixels.
    void map_moved(double column, double row);
    void map_pressed(double row);

  private:
    MoonWindow* m_window;
};

} // namespace kestavar
