// One QCoreApplication for the whole run of the text player tests.
#include "support/QtApplicationEnvironment.h"

VANTORO_QT_APPLICATION_ENVIRONMENT("test_text_players")
