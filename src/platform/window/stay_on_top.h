// Keeping a window above the others without re-creating it.
#pragma once

class QWidget;

// `mapped`: whether the window is on screen now, or about to be mapped.
void setStaysOnTop(QWidget* window, bool on, bool mapped);
// Whether the window is kept above the others, however it was set.
bool staysOnTop(const QWidget* window);
