// The import of vocab texts: cutting the text into blocks, key lookup, line splitting, and the
// readers of file and noun blocks.
#include <cstring>
#include <string_view>

#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/files/file_layer.h"
#include "core/standards/standard_lookup.h"
#include "core/util/convert.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_internal.h"
#include "core/vocab/vocab_write_run.h"
#include "forms/creator/item_creator.h"
#include "platform/base/codepage.h"
#include "tools/host/tool_host.h"
#include "tools/vocabtext/vocab_text.h"
#include "tools/vocabtext/vocab_text_internal.h"

namespace {

const char* const kHeads[] = {"file=", "verb=", "form=", "noun=", "element=", "eventverb="};
enum Head { HEAD_FILE, HEAD_VERB, HEAD_FORM, HEAD_NOUN, HEAD_ELEMENT, HEAD_EVENT_VERB, HEAD_NONE };

constexpr DWORD kFileNounKind = ITEM_USER_NOUN | INSTRUCTION_STATEMENT;

std::string upper(std::string text) {
    for (char& c : text)
        c = char(ansi_upper_char(BYTE(c)));
    return text;
}

// The block heads of a text, found from a moving start. Each head's next place is looked for once
// and again only when the start has passed it, so a text is read forward once whatever the number of
// its blocks (looking at the whole rest for every block made a long import quadratic).
class HeadFinder {
public:
    explicit HeadFinder(const std::string& text) : m_text(text) {
        for (int h = HEAD_FILE; h < HEAD_NONE; ++h)
            m_next[h] = m_text.find(kHeads[h]);
    }

    // The earliest head at or after `from`, and its place (npos with HEAD_NONE when there is none).
    // Of heads at one place the first of the list wins.
    Head Next(size_t from, size_t* position) {
        Head found = HEAD_NONE;
        *position = std::string::npos;
        for (int h = HEAD_FILE; h < HEAD_NONE; ++h) {
            if (m_next[h] < from) m_next[h] = m_text.find(kHeads[h], from);
            if (m_next[h] < *position) {
                *position = m_next[h];
                found = Head(h);
            }
        }
        return found;
    }

private:
    const std::string& m_text;
    size_t m_next[HEAD_NONE];
};

} // namespace

std::string vocab_text_name_problem(const std::string& what, const std::string& name) {
    if (name.empty()) return "A " + what + " must have a name.";
    if (name.size() > VOCAB_TEXT_NAME_MAX)
        return "The name " + to_ansi(OemText(name)).Bytes() + " is longer than 31 characters.";
    return std::string();
}

VocabItem* vocab_text_read_item(FileHandle* vocab, DWORD address) {
    DWORD length = 0;
    BYTE* record = ReadPackedItem(vocab, address, &length);
    return record ? UnpackVocabItem(record, length) : nullptr;
}

bool vocab_text_store_item(FileHandle* vocab, DWORD address, VocabItem* item) {
    DWORD length = 0;
    BYTE* record = PackVocabItem(item, &length);
    const int stored = record ? UpdateItemRecord(vocab, address, record, length) : 0;
    mem_free(record);
    return stored != 0;
}

CVocabText::CVocabText()
    : m_lastKey(0), m_lastKind(0), m_stepThrough(0), m_lineEnd("\r\n"), m_separator("\xFF"),
      m_result("not OK"), m_currentElement(0), m_exportOutcome(ExportOutcome::Nothing) {}

int CVocabText::Box(const std::string& text, UINT style) {
    // Nobody waits on the vocab while the box waits for the user, and what the import has read is in
    // the vocab by then.
    if (m_writeRun) {
        StorePendingForm();
        m_writeRun->Release();
    }
    return message_box_service().Show(std::string(), text, style);
}

bool CVocabText::ReportStoreFailure() {
    if (m_storeFailure.empty()) return false;
    const std::string failure = m_storeFailure;
    m_storeFailure.clear();
    Box(failure, BOX_ICON_ERROR | BOX_OK);
    return true;
}

bool CVocabText::Import(std::string text) {
    m_result = "not OK";
    m_stepThrough = BYTE(tool_host().ImportStepThrough() ? 1 : 0);
    bool failed = false;
    FileHandle* vocab = vocab_handle();
    const std::string blockEnd = m_lineEnd + m_lineEnd;
    HeadFinder heads(text);
    VocabWriteRun run(vocab);
    m_writeRun = &run;
    // A block runs from its head to the first empty line (that line's end is not part of it), or
    // to the end of the text; the next head is looked for after it.
    size_t rest = 0;
    for (;;) {
        size_t position = 0;
        const Head head = heads.Next(rest, &position);
        if (head == HEAD_NONE) break;
        const size_t empty = text.find(blockEnd, position);
        rest = empty == std::string::npos ? text.size() : empty + m_lineEnd.size();
        const std::string block = text.substr(position, rest - position);

        int result = IMPORT_DONE;
        run.Enter();
        if (head != HEAD_ELEMENT) StorePendingForm();
        if (ReportStoreFailure()) failed = true;
        switch (head) {
        case HEAD_FILE:
            result = ImportFile(vocab, block);
            break;
        case HEAD_VERB:
            result = ImportVerb(vocab, block, 0, 0);
            break;
        case HEAD_NOUN: {
            const std::string name = GetOemParameter(block, "noun");
            const std::string problem = vocab_text_name_problem("noun", name);
            if (!problem.empty()) {
                m_result = problem + "  This noun will not be created";
                result = IMPORT_FAILED;
                break;
            }
            result = ImportNoun(vocab, name);
            if (result == IMPORT_NOUN_FAILED)
                m_result = "The noun " + to_ansi(OemText(name)).Bytes() + " could not be created";
            break;
        }
        case HEAD_FORM:
            result = ImportForm(vocab, block);
            // The blocks after a form that failed belong to it.
            if (result > IMPORT_EXISTS) rest = text.size();
            break;
        case HEAD_ELEMENT:
            result = ImportElement(vocab, block);
            break;
        case HEAD_EVENT_VERB:
            result = ImportEventVerb(vocab, block);
            break;
        case HEAD_NONE:
            break;
        }

        // A form's element blocks are one item of the run, which ends when the form is written.
        if (!m_pendingForm.item) run.Leave();
        if (ReportStoreFailure()) failed = true;
        if (result > IMPORT_EXISTS) {
            Box(m_result, BOX_ICON_ERROR | BOX_OK);
            failed = true;
        } else if (result == IMPORT_EXISTS && m_stepThrough && head != HEAD_NOUN) {
            Box(m_result, BOX_ICON_ERROR | BOX_OK);
        }
    }
    StorePendingForm();
    if (ReportStoreFailure()) failed = true;
    m_writeRun = nullptr;
    return failed;
}

std::string CVocabText::GetParameter(const std::string& block, const std::string& key) {
    std::string needle = key + "=";
    size_t at = block.find(needle);
    if (at == std::string::npos) {
        needle = upper(key) + "=";
        at = block.find(needle);
    }
    if (at == std::string::npos) {
        m_result = "Parameter " + upper(key) + "=" + " not found";
        return std::string();
    }
    const size_t valueStart = at + needle.size();
    const size_t end = block.find(m_lineEnd, valueStart);
    if (end == std::string::npos) {
        m_remainder = block.substr(0, at);
        return std::string();
    }
    m_remainder = block.substr(0, at) + block.substr(end + m_lineEnd.size());
    return block.substr(valueStart, end - valueStart);
}

std::string CVocabText::GetOemParameter(const std::string& block, const std::string& key) {
    return to_oem(AnsiText(GetParameter(block, key))).Bytes();
}

std::string CVocabText::GetParameterOr(const std::string& block, const std::string& key,
                                       const std::string& otherwise) {
    const std::string value = GetParameter(block, key);
    return value.empty() ? otherwise : value;
}

bool CVocabText::SplitLines(const std::string& body) {
    m_result = "Lines OK";
    m_words.clear();
    m_firstWords.clear();
    m_consumed.clear();
    m_elseOf.clear();
    m_endIfOf.clear();
    m_doOf.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = body.find(m_lineEnd, start);
        if (end == std::string::npos || end == start) break;
        std::string_view line(body.data() + start, end - start);
        start = end + m_lineEnd.size();
        bool first = true;
        for (;;) {
            // A separator at the start of what is left is no split point: the rest is one word.
            const size_t at = line.find(m_separator);
            if (at == std::string_view::npos || at == 0) {
                m_words.emplace_back(line);
                m_firstWords.push_back(first);
                break;
            }
            m_words.emplace_back(line.substr(0, at));
            m_firstWords.push_back(first);
            first = false;
            line.remove_prefix(at + m_separator.size());
        }
    }
    return true;
}

int CVocabText::ImportNoun(FileHandle* vocab, const std::string& name) {
    CVocab accessor;
    if (accessor.SearchItem(vocab, name)) {
        m_lastKey = accessor.m_words[1];
        m_lastKind = item_kind(accessor.m_words[4]);
        return IMPORT_EXISTS;
    }
    CStandardLookup standards;
    if (standards.SearchByName(name)) {
        m_lastKey = 0;
        m_lastKind = 0;
        return IMPORT_EXISTS;
    }
    if (m_stepThrough) Box("Creating noun " + to_ansi(OemText(name)).Bytes(), BOX_OK);
    m_lastKey = CItemCreator().CreateUserNoun(vocab, name);
    m_lastKind = ITEM_USER_NOUN;
    return m_lastKey > 0 ? IMPORT_DONE : IMPORT_NOUN_FAILED;
}

// The name a noun of a file block takes: while its name belongs to an item that is not a noun (or
// to a standard word, or to the file itself), "!" goes in front.
std::string CVocabText::FileNounName(FileHandle* vocab, std::string name, const std::string& fileName,
                                     int* renames) {
    *renames = 0;
    for (;;) {
        bool taken = name == fileName;
        if (!taken) {
            CVocab accessor;
            if (accessor.SearchItem(vocab, name))
                taken = item_kind(accessor.m_words[4]) != ITEM_USER_NOUN;
            else
                taken = CStandardLookup().SearchByName(name);
        }
        if (!taken || name.size() > VOCAB_TEXT_NAME_MAX) return name;
        name = "!" + name;
        ++*renames;
    }
}

int CVocabText::ImportFile(FileHandle* vocab, std::string block) {
    const std::string name = GetOemParameter(block, "file");
    block = m_remainder;
    const std::string ansiName = to_ansi(OemText(name)).Bytes();
    const std::string problem = vocab_text_name_problem("file", name);
    if (!problem.empty()) {
        m_result = problem + "  This file will not be created";
        return IMPORT_FAILED;
    }
    if (m_stepThrough) Box("Creating file " + ansiName, BOX_OK);
    {
        CVocab accessor;
        if (accessor.SearchItem(vocab, name)) {
            m_result = "The item " + ansiName + " exists in the Vocab";
            return IMPORT_EXISTS;
        }
    }

    // Everything the block says is read and checked before anything is written. The short name is
    // kept as written, cut to its field, unless it is no plain file name of the data folder; an empty one
    // (no key line, or one in mixed case that is not found) is kept empty.
    const std::string shortName = GetOemParameter(block, "shortname").substr(0, FILE_SHORT_NAME_SIZE);
    block = m_remainder;
    CConvert convert;
    const int pageSize = convert.TextToInt(GetParameter(block, "pagesize"));
    block = m_remainder;
    const int mockFlag = convert.TextToInt(GetParameter(block, "mock flag"));
    block = m_remainder;
    const int openMode = convert.TextToInt(GetParameter(block, "btrieve open mode"));
    block = m_remainder;
    const int indexCount = convert.TextToInt(GetParameter(block, "number of indexes"));
    block = m_remainder;
    if (indexCount < 0 || indexCount > VOCAB_TEXT_COUNT_MAX) {
        m_result = "The number of indexes of the file " + ansiName +
                   " is out of range.  This file will not be created";
        return IMPORT_FAILED;
    }
    std::vector<DWORD> lengths;
    for (int i = 1; i <= indexCount; ++i) {
        lengths.push_back(DWORD(
            convert.TextToInt(GetParameter(block, "significant length of index " + std::to_string(i)))));
        block = m_remainder;
    }
    SplitLines(block);
    if (m_words.size() < 2) {
        m_result = "A file must have at least two nouns.  Aborting";
        return IMPORT_FAILED;
    }
    std::vector<std::string> nouns;
    for (const std::string& word : m_words) {
        int renames = 0;
        const std::string noun = FileNounName(vocab, to_oem(AnsiText(word)).Bytes(), name, &renames);
        const std::string nounProblem = vocab_text_name_problem("noun", noun);
        if (!nounProblem.empty()) {
            m_result = nounProblem + "  This file will not be created";
            return IMPORT_FAILED;
        }
        nouns.push_back(to_oem(AnsiText(word)).Bytes());
    }

    if (!shortName.empty() && !file_short_name_is_plain(shortName)) {
        m_result = "The short name \"" + to_ansi(OemText(shortName)).Bytes() + "\" of the file " + ansiName +
                   " is no plain file name.  This file will not be created";
        return IMPORT_FAILED;
    }

    const DWORD address = CItemCreator().CreateUserFile(vocab, name);
    VocabItem* item = vocab_text_read_item(vocab, address);
    if (!item) {
        m_result = "The file " + ansiName + " cannot be read back from the vocab";
        return IMPORT_FAILED;
    }
    FileItemPart& f = item->file;
    std::memset(f.shortName, 0, sizeof f.shortName);
    std::memcpy(f.shortName, shortName.data(), shortName.size());
    f.handle.fileNameCell.length = DWORD(shortName.size());
    f.unitSize = DWORD(pageSize);
    f.handle.fileMode = BYTE(mockFlag);
    f.handle.openMode = BYTE(openMode);
    item_array_free(f.indexLengths);
    f.indexLengths = item_array<DWORD>(DWORD(lengths.size()));
    f.indexLengthCount = DWORD(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i)
        f.indexLengths[i] = lengths[i];

    // The nouns, each made when it does not exist.
    item_array_free(f.operands);
    f.operands = item_array<VerbInstruction>(DWORD(nouns.size()));
    f.operandCount = DWORD(nouns.size());
    cell_array_free(f.literals, f.literalCount);
    f.literals = cell_array_new(0);
    f.literalCount = 0;
    for (size_t i = 0; i < nouns.size(); ++i) {
        std::string noun = nouns[i];
        int result = ImportNoun(vocab, noun);
        while (result == IMPORT_EXISTS && m_lastKind != ITEM_USER_NOUN) {
            const std::string shown = to_ansi(OemText(noun)).Bytes();
            m_result = "An item (not a noun) with the name " + shown + " already exists.  The name !" +
                       shown + " will be created instead.";
            Box(m_result, BOX_ICON_WARNING | BOX_OK);
            noun = "!" + noun;
            result = ImportNoun(vocab, noun);
        }
        if (result == IMPORT_NOUN_FAILED) {
            FreeVocabItem(item);
            m_result = "The noun " + to_ansi(OemText(noun)).Bytes() + " could not be created";
            return IMPORT_FAILED;
        }
        f.operands[i].kind = kFileNounKind;
        f.operands[i].operand = m_lastKey;
    }

    if (!vocab_text_store_item(vocab, address, item)) {
        m_result = "The file " + ansiName + " could not be stored in the vocab";
        return IMPORT_FAILED;
    }
    m_result = "File creation OK";
    return IMPORT_DONE;
}
