// Serving a paste: the pasting program reads our selection from a pipe.
#pragma once

#include <QByteArray>

class QObject;

// Writes `data` to the pipe `fd` and closes it, without ever blocking or raising
// SIGPIPE: what the pipe cannot take now goes out as the reader makes room, and
// a reader that leaves only ends the write. The pending rest belongs to `owner`.
void sendToPipe(int fd, const QByteArray& data, QObject* owner);
