// Whether a window that the window manager reports minimised was minimised by the
// user. A user minimises a window seen on screen, and a minimised window is off the
// screen (an iconic window is unmapped, as the ICCCM has it). A window manager may
// report a minimise of a window no one has seen yet (mutter 48 keeps a new X11 window
// iconic until its frame is made) or of one still on screen: neither counts.
#pragma once

namespace user_minimise {

class Rule
{
public:
    // The program shows the window from hidden: it has not been seen since.
    void shown();
    // What the window system reports, at each change of either: true when this report
    // completes a minimise by the user, once for each.
    bool report(bool minimised, bool onScreen);

private:
    bool seen = false; // on screen, not minimised, since it was shown
};

} // namespace user_minimise
