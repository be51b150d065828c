// One QCoreApplication for the whole run of the worker tests.
#include "support/QtApplicationEnvironment.h"

VANTORO_QT_APPLICATION_ENVIRONMENT("test_play")
