// Helpers shared by the readers of vocab texts.
#pragma once

#include <string>

// What is wrong with a name (OEM) for a new item of `what` ("verb", "file", "noun"): empty, or longer
// than an item name can be; "" when it will do.
std::string vocab_text_name_problem(const std::string& what, const std::string& name);
