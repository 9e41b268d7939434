#include "core/config/app_settings.h"

AppSettings app_settings;
