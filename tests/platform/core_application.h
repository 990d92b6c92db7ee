// The one QCoreApplication of a platform test run, made on first use.
#pragma once

#include <QCoreApplication>

inline QCoreApplication& testApplication()
{
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}
