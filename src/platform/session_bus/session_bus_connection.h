// Zinpod's own connection to the session bus, and the one way it calls other programs
// there: never waiting, each call with its own bound.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <functional>

class QDBusPendingCallWatcher;
class QObject;

// The bus itself, which answers its own questions at once, and its word for a call that
// had no answer in time.
inline constexpr const char* kBusService = "org.freedesktop.DBus";
inline constexpr const char* kBusPath = "/org/freedesktop/DBus";
inline constexpr const char* kNoReply = "org.freedesktop.DBus.Error.NoReply";

// Not connected where the session has no bus that answers.
QDBusConnection ownSessionBus();

// Sends `call`; `answered` runs on `context`'s thread with the reply, or with an error
// when the call failed or had no answer within about a second, or by `answerBy` when
// that comes first. The watcher returned lets a caller wait for that, at most the
// call's bound, without running anything else of the event loop.
QDBusPendingCallWatcher* callWithin(const QDBusConnection& bus, const QDBusMessage& call,
                                    QObject* context,
                                    std::function<void(const QDBusMessage& answer)> answered,
                                    QDeadlineTimer answerBy = QDeadlineTimer::Forever);
