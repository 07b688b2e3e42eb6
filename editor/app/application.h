// Pardex's application object: no exception leaves an event handler; each
// one is shown in the error box (suite::GuardedApplication), asked of the
// dialogs it is given, and the program goes on.
#pragma once

#include "widgets/error_box.h"

class PardexApplication : public suite::GuardedApplication {
public:
    // `dialogs` (not owned) must outlive the application object.
    PardexApplication(int& argc, char** argv, suite::Dialogs& dialogs);
};
