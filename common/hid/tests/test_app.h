// The one QCoreApplication of the HID tests, for the tests that need the
// event loop's posted events.
#pragma once

#include <QCoreApplication>

namespace hid::testing {

inline QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "hid_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

}  // namespace hid::testing
