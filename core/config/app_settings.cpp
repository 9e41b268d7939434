/*
 * Defines the single settings object, which starts with its in-class defaults.
 */
#include "core/config/app_settings.h"

AppSettings g_app_settings;
