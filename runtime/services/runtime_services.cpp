/*
 * Holds the one set of service slots, built on first use.
 */
#include "runtime/services/runtime_services.h"

RuntimeServices& runtime_services() {
    static RuntimeServices services;
    return services;
}
