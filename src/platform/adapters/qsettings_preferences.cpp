#include "platform/adapters/qsettings_preferences.h"
