// What the ODBC driver manager lists: its drivers and its user and system data sources. Plain texts, so that
// the code that shows them need not see the driver manager's header.
#pragma once

#include <string>
#include <vector>

struct DriverManagerSource {
    std::string name;
    std::string type; // "User" or "System"
    std::string description;
};

struct DriverManagerLists {
    std::vector<std::string> drivers;
    std::vector<DriverManagerSource> sources;
};

// The lists, in the manager's order; empty when the manager cannot be loaded.
DriverManagerLists driver_manager_lists();
