#pragma once

// Counts the plays started from the start window, so that what a play pays out (the win's
// coins, energy and progress) is paid once even if its window is opened again.
class PlaySession {
public:
    // The play under way (0 before the first start).
    static int current() { return s_current; }
    // A level really starts: a new play.
    static void begin() { ++s_current; }

private:
    static inline int s_current = 0;
};
