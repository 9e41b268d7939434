/*
 * Holds the one process-wide service table, whose slots start out null.
 */
#include "core/base/core_services.h"

CoreServices& core_services() {
    static CoreServices services;
    return services;
}
