// Qt's plain-text editor shapes a block's text when it lays it out and, unless told to
// keep them, throws the glyphs away at once: placing the caret and each repaint shape
// the whole block again, which for the box's one long line of 2,000 units costs more
// than the edit itself. A change of the block's text still discards them.
//
// Checked on Qt 6.4.2 (Debian 12) and Qt 6.8.2 (Debian 13). bench/edit_benchmark
// measures what it saves; tests/platform/qt_workarounds/text_layout_cache_test.cpp
// shows whether it is still needed: its row "Qt alone" fails once Qt keeps them itself.
#include "platform/qt_workarounds/text_layout_cache.h"

#include <QTextBlock>
#include <QTextLayout>

void keepShapes(const QTextBlock& block)
{
    block.layout()->setCacheEnabled(true);
}
