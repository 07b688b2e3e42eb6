// Pardex's application object: no exception leaves an event handler; each
// one is shown in the error box (suite::GuardedApplication) and the program
// goes on.
#pragma once

#include "widgets/error_box.h"

class PardexApplication : public suite::GuardedApplication {
public:
    PardexApplication(int& argc, char** argv);
};
