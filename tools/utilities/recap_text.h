// The on-screen recap of a user verb or user file: the lines of the code walker joined by "\n". A verb: its
// object lines (the count, then each object's name and prompt), an empty line, then its numbered source
// lines. A file: its description lines, an empty line, then the listing of its noun list.
#pragma once

#include <string>

struct FileHandle;
struct VocabItem;

// The recap text of an unpacked verb, and of an unpacked file.
std::string verb_recap_text(FileHandle* vocab, VocabItem* item);
std::string file_recap_text(FileHandle* vocab, VocabItem* item);
