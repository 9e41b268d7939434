#include "tools/lists/standard_entries.h"

#include "core/records/vdf_engine.h"
#include "core/standards/standard_lookup.h"
#include "platform/base/codepage.h"

namespace {

constexpr LONG kLanguageStep = 100000;

// A language's texts begin with a character that is not shown and are in the OEM code page.
std::string language_text(const std::string& stored) {
    return to_ansi(OemText(stored.empty() ? stored : stored.substr(1))).Bytes();
}

} // namespace

StandardListing list_standards(int language) {
    StandardListing listing;
    for (LONG n = 0;; ++n) {
        int current = language;
        std::string name, abbreviation;
        int status = standards_read_record(n, current, &name, &abbreviation);
        if (status == VDF_NOT_FOUND && current != 0) {
            // A word the language lacks is listed in English; the language's numbering goes on.
            current = 0;
            status = standards_read_record(n, current, &name, &abbreviation);
        }
        if (status == VDF_NOT_FOUND) break;
        if (status != VDF_OK) {
            listing.errorStatus = status;
            listing.errorKey = LONG(current) * kLanguageStep + n;
            break;
        }
        StandardEntry entry;
        entry.number = n;
        entry.name = current ? language_text(name) : name;
        entry.abbreviation = current ? language_text(abbreviation) : abbreviation;
        listing.entries.push_back(entry);
    }
    return listing;
}

std::string standards_error_text(const StandardListing& listing) {
    return "Error.  File status = " + std::to_string(listing.errorStatus) + " Reference id " +
           std::to_string(listing.errorKey);
}

std::string standard_entry_text(const StandardEntry& entry, bool byName) {
    return byName ? entry.name + "\t" + entry.abbreviation : entry.abbreviation + "\t" + entry.name;
}
