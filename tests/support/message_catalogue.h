// The message catalogue the build turns into the message file (data/messages.txt) as the tests read it:
// every message by its stored number (a language other than 0 stores its texts under number + language x
// 100000), with its escapes turned into bytes; the languages it holds, and a message's text in one of them.
#pragma once

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

inline const std::map<long, std::string>& message_catalogue() {
    static const std::map<long, std::string> texts = [] {
        std::map<long, std::string> all;
        std::ifstream in(test_source_dir() + "/data/messages.txt");
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.find('\t');
            if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
            std::string text;
            for (size_t i = tab + 1; i < line.size(); ++i) {
                if (line[i] != '\\' || i + 1 == line.size()) {
                    text += line[i];
                    continue;
                }
                const char c = line[++i];
                text += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            all[std::stol(line.substr(0, tab))] = text;
        }
        return all;
    }();
    return texts;
}

// Texts of a language other than 0 are stored under their number + language x 100000.
constexpr long kCatalogueLanguageStep = 100000;

// The languages the catalogue (and so the message file) holds texts of: 0, and each other whose texts it
// stores.
inline std::vector<int> catalogue_languages() {
    std::set<int> languages{0};
    for (const auto& [number, text] : message_catalogue())
        languages.insert(static_cast<int>(number / kCatalogueLanguageStep));
    return {languages.begin(), languages.end()};
}

// The text of message `number` in `language` as the message file gives it: a text the language lacks is
// language 0's.
inline std::string catalogue_text(long number, int language) {
    const auto& texts = message_catalogue();
    auto found = texts.find(number + language * kCatalogueLanguageStep);
    if (found == texts.end()) found = texts.find(number);
    return found == texts.end() ? std::string() : found->second;
}
