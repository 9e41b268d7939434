#include "core/config/runtime_config.h"

RuntimeConfiguration runtime_config;
