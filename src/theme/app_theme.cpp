#include "theme/app_theme.h"
