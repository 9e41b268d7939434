// The message catalogue the build turns into the message file (data/messages.txt) as the tests read it:
// every message of language 0 by number, with its escapes turned into bytes.
#pragma once

#include <fstream>
#include <map>
#include <string>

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
