// The export of vocab texts: the entry point, the queue of the items that the exported code refers to,
// the writers of verb and file blocks and the scan of each statement line for the items it refers to.
//
// The blocks of one export are gathered in memory, one group for each kind of block, and joined when
// the queue is empty; only then is the output file touched, so two exports never mix their blocks and
// an export that fails leaves the file as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "core/base/message_box.h"
#include "core/util/convert.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/paths.h"
#include "runtime/walker/verb_code_walker.h"
#include "tools/vocabtext/vocab_text.h"
#include "tools/vocabtext/vocab_text_internal.h"

namespace {

// Standard words after which a line refers to nothing the export follows: the jump to a label, the
// three flow words and the comment word.
bool refers_to_nothing(LONG standardKind) {
    return (standardKind >= 0 && standardKind <= 5) || standardKind == 17;
}

// The kind of an item the export writes: a user verb, file or form; 0 for anything else (a noun, an
// event verb). Both mark bits of the kind word are ignored.
DWORD export_kind(DWORD kindWord) {
    if (kindWord & ITEM_EVENT_FLAG) return 0;
    const DWORD kind = item_kind(kindWord);
    return kind == ITEM_USER_VERB || kind == ITEM_USER_FILE || kind == ITEM_USER_FORM ? kind : 0;
}

// Gives each of the cells that holds an empty text a name "#" and a number that none of them holds, so
// that every label and object of a verb whose names were removed stays one of its own in the text.
void name_empty_cells(ValueCell* cells, DWORD count) {
    std::set<std::string> taken;
    for (DWORD i = 0; i < count; ++i)
        if (cells[i].length > 0) taken.insert(vocab_text_cell(cells[i]));
    DWORD next = 1;
    for (DWORD i = 0; i < count; ++i) {
        if (cells[i].length > 0) continue;
        std::string name;
        do {
            name = "#" + std::to_string(next++);
        } while (taken.count(name));
        value_set_text(&cells[i], name);
    }
}

// Names the labels and objects of a verb that have none (Remove Names takes them away); the object lines
// and the statement lines then give the same names.
void name_unnamed_texts(VerbItemPart* verb) {
    name_empty_cells(verb->labelNames, verb->labelCount);
    name_empty_cells(verb->objectNames, verb->objectCount);
}

} // namespace

std::string vocab_text_cell(const ValueCell& cell) {
    if (cell.type == VALUE_TEXT) return std::string(cell.buffer ? cell.buffer : "", cell.length);
    return CConvert().ValueToText(const_cast<ValueCell*>(&cell));
}

std::string vocab_text_object_lines(const ValueCell* names, const ValueCell* prompts, DWORD count) {
    CConvert convert;
    if (count == 0) return "number of objects=0\r\n";
    std::string text = "number of objects=" + convert.IntToText(int(count)) + "\r\n";
    for (DWORD i = 0; i < count; ++i) {
        const std::string n = convert.IntToText(int(i + 1));
        text +=
            "prompt for object " + n + "=" + to_ansi(OemText(vocab_text_cell(prompts[i]))).Bytes() + "\r\n";
        text += "name of object " + n + "=" + to_ansi(OemText(vocab_text_cell(names[i]))).Bytes() + "\r\n";
    }
    return text;
}

bool CVocabText::ExportQueue::Add(DWORD position) {
    if (!queued.insert(position).second) return false;
    positions.push_back(position);
    return true;
}

void CVocabText::ExportQueue::Clear() {
    positions.clear();
    queued.clear();
    taken = 0;
}

bool CVocabText::LookUp(FileHandle* vocab, const std::string& name, DWORD* position, DWORD* kindWord) {
    auto known = m_lookups.find(name);
    if (known == m_lookups.end()) {
        std::pair<DWORD, DWORD> found{0, 0};
        CVocab accessor;
        if (!name.empty() && name.size() <= VOCAB_TEXT_NAME_MAX && accessor.SearchItem(vocab, name))
            found = {accessor.m_words[1], accessor.m_words[4]};
        else if (const DWORD stripped = FindStrippedItem(vocab, name, &found.second))
            found.first = stripped;
        known = m_lookups.emplace(name, found).first;
    }
    *position = known->second.first;
    *kindWord = known->second.second;
    return *position != 0;
}

std::string CVocabText::ExportText(const std::string& name) {
    m_result = "OK";
    m_verbQueue.Clear();
    m_formQueue.Clear();
    m_fileQueue.Clear();
    m_formGroup.clear();
    m_eventGroup.clear();
    m_verbGroup.clear();
    m_fileGroup.clear();
    m_lookups.clear();
    m_currentForm.reset();
    m_currentElement = 0;

    FileHandle* vocab = vocab_handle();
    const std::string oemName = to_oem(AnsiText(name)).Bytes();
    DWORD position = 0, kindWord = 0;
    if (!vocab || !LookUp(vocab, oemName, &position, &kindWord)) {
        Box("Item not found", BOX_OK);
        m_exportOutcome = ExportOutcome::NotFound;
        return std::string();
    }
    m_exportOutcome = ExportOutcome::Nothing;
    // The first item stands in its queue as taken, so that a reference back to it does not write it
    // a second time.
    switch (export_kind(kindWord)) {
    case ITEM_USER_VERB:
        m_verbQueue.Add(position);
        m_verbQueue.taken = 1;
        ExportVerb(vocab, oemName, 0);
        break;
    case ITEM_USER_FILE:
        m_fileQueue.Add(position);
        m_fileQueue.taken = 1;
        ExportFile(vocab, oemName, 0);
        break;
    case ITEM_USER_FORM:
        m_formQueue.Add(position);
        m_formQueue.taken = 1;
        ExportForm(vocab, oemName, 0);
        break;
    default:
        Box("Item not supported", BOX_OK);
        return std::string();
    }
    ExportQueuedItems();
    return m_formGroup + m_fileGroup + m_verbGroup + m_eventGroup;
}

bool CVocabText::Export(const std::string& name, const std::string& output, ExportWrite how) {
    const std::string text = ExportText(name);
    if (m_exportOutcome == ExportOutcome::NotFound) return false;
    if (text.empty()) return true;
    m_exportOutcome = WriteOutput(output, text, how) ? ExportOutcome::Written : ExportOutcome::WriteFailed;
    return true;
}

bool CVocabText::ExportQueuedItems() {
    FileHandle* vocab = vocab_handle();
    // One loop over the three queues: after each item it starts again with the verbs, as the item
    // may have queued more.
    for (;;) {
        if (m_verbQueue.taken < m_verbQueue.positions.size()) {
            ExportVerb(vocab, std::string(), m_verbQueue.positions[m_verbQueue.taken++]);
        } else if (m_formQueue.taken < m_formQueue.positions.size()) {
            ExportForm(vocab, std::string(), m_formQueue.positions[m_formQueue.taken++]);
        } else if (m_fileQueue.taken < m_fileQueue.positions.size()) {
            ExportFile(vocab, std::string(), m_fileQueue.positions[m_fileQueue.taken++]);
        } else {
            return true;
        }
    }
}

ScopedVocabItem CVocabText::ItemToExport(FileHandle* vocab, const std::string& what, DWORD kind,
                                         const std::string& name, DWORD position, std::string* shownName,
                                         bool* found) {
    *found = true;
    if (!name.empty()) {
        DWORD kindWord = 0;
        *shownName = to_ansi(OemText(name)).Bytes();
        if (!LookUp(vocab, name, &position, &kindWord)) {
            Box("The " + what + " " + *shownName + " does not exist in the vocab", BOX_OK);
            *found = false;
            return nullptr;
        }
    } else {
        *shownName = CVocab().GetDisplayName(vocab, position);
    }
    ScopedVocabItem item(vocab_text_read_item(vocab, position));
    if (!item || item_kind(item->kind) != kind) {
        Box("The " + what + " " + *shownName + " cannot be read from the vocab", BOX_OK);
        return nullptr;
    }
    return item;
}

bool CVocabText::ExportVerb(FileHandle* vocab, const std::string& name, DWORD position) {
    std::string shownName;
    bool found = true;
    ScopedVocabItem item = ItemToExport(vocab, "verb", ITEM_USER_VERB, name, position, &shownName, &found);
    if (!item) return found;
    // A verb without a line (one that is called but was never given code) has no block: the import
    // refuses a verb block without lines, and the call that names it makes it again as the same empty
    // verb.
    if (!VerbCodeWalker::StatementAhead(item.get(), 0)) return true;
    VerbItemPart& v = item->verb;
    name_unnamed_texts(&v);
    std::string text = "verb=" + shownName + m_lineEnd;
    text += vocab_text_object_lines(v.objectNames, v.objectPrompts, v.objectCount);
    text += SourceLines(vocab, item.get(), nullptr, true);
    m_verbGroup += text + m_lineEnd;
    return true;
}

bool CVocabText::ExportFile(FileHandle* vocab, const std::string& name, DWORD position) {
    std::string shownName;
    bool found = true;
    ScopedVocabItem item = ItemToExport(vocab, "file", ITEM_USER_FILE, name, position, &shownName, &found);
    if (!item) return found;
    const FileItemPart& f = item->file;
    CConvert convert;
    std::string text = "file=" + shownName + m_lineEnd;
    text += "shortname=" + file_short_ansi_name(f).Bytes() + m_lineEnd;
    text += "btrieve open mode=" + convert.IntToText(int(static_cast<signed char>(f.handle.openMode))) +
            m_lineEnd;
    text += "pagesize=" + convert.IntToText(int(f.unitSize)) + m_lineEnd;
    text += "mock flag=" + convert.IntToText(int(f.handle.fileMode)) + m_lineEnd;
    text += "number of indexes=" + convert.IntToText(int(f.indexLengthCount)) + m_lineEnd;
    for (DWORD i = 0; i < f.indexLengthCount; ++i)
        text += "significant length of index " + convert.IntToText(int(i + 1)) + "=" +
                convert.IntToText(int(f.indexLengths[i])) + m_lineEnd;
    // The noun lines name the file's fields; they refer to nothing the export follows.
    text += SourceLines(vocab, item.get(), nullptr, false);
    m_fileGroup += text + m_lineEnd;
    return true;
}

std::string CVocabText::SourceLines(FileHandle* vocab, VocabItem* item, VocabItem* form, bool scan) {
    if (item_kind(item->kind) == ITEM_USER_VERB) name_unnamed_texts(&item->verb);
    VerbCodeWalker walker;
    std::string text;
    DWORD at = 0, counter = 1;
    while (VerbCodeWalker::StatementAhead(item, at)) {
        const std::string line = walker.VerbToText(vocab, item, form, &at, &counter);
        if (scan) QueueReferencedItems(line);
        text += line;
    }
    return text;
}

void CVocabText::QueueReferencedItems(const std::string& line) {
    FileHandle* vocab = vocab_handle();
    const size_t firstEnd = line.find(m_separator);
    const std::string first =
        firstEnd != std::string::npos ? line.substr(0, firstEnd) : line.substr(0, line.find(m_lineEnd));
    const std::string oemFirst = to_oem(AnsiText(first)).Bytes();
    DWORD position = 0, kindWord = 0;
    const LONG standardKind = StandardKind(oemFirst);
    if (standardKind < 0) {
        // A call of a user verb or a user form.
        if (!LookUp(vocab, oemFirst, &position, &kindWord)) return;
        const DWORD kind = export_kind(kindWord);
        if (kind == ITEM_USER_VERB)
            m_verbQueue.Add(position);
        else if (kind == ITEM_USER_FORM)
            m_formQueue.Add(position);
        return;
    }
    if (refers_to_nothing(standardKind) || firstEnd == std::string::npos) return;
    // The arguments of the statement's first line; what follows its line end (a "DO" line) is not
    // looked at.
    const size_t end = line.find(m_lineEnd, firstEnd);
    if (end == std::string::npos) return;
    size_t start = firstEnd + m_separator.size();
    while (start <= end) {
        size_t stop = line.find(m_separator, start);
        if (stop == std::string::npos || stop > end) stop = end;
        const std::string word = line.substr(start, stop - start);
        start = stop + m_separator.size();
        if (word.empty() || word[0] == '"') continue; // a text constant names nothing
        if (LookUp(vocab, to_oem(AnsiText(word)).Bytes(), &position, &kindWord) &&
            export_kind(kindWord) == ITEM_USER_FILE) {
            m_fileQueue.Add(position);
            return;
        }
    }
}

int vocab_text_write_file(const std::string& path, const std::string& text, bool append) {
    const std::string mapped = map_path(path);
    if (mapped.empty()) return ENOENT;
    struct stat before;
    const bool existed = stat(mapped.c_str(), &before) == 0;
    if (!append) {
        const int err = rewrite_file(mapped, true, 0666, [&](std::string* contents, bool) {
            *contents = text;
            return RewriteChoice::write;
        });
        if (err && !existed) unlink(mapped.c_str());
        return err;
    }
    if (existed && !S_ISREG(before.st_mode)) return EACCES;
    const int fd = open(mapped.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    struct stat held;
    if (fstat(fd, &held) != 0) {
        const int err = errno;
        close(fd);
        return err;
    }
    // The whole text in one write where the system allows it; what a failed write added is cut off.
    int err = 0;
    size_t done = 0;
    while (!err && done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            err = errno;
        else
            done += size_t(n);
    }
    if (err) {
        // Should the cut fail too, the write's own failure is the one reported.
        const int cut = ftruncate(fd, held.st_size);
        (void)cut;
    }
    if (close(fd) != 0 && !err) err = errno;
    if (err && !existed) unlink(mapped.c_str());
    return err;
}

bool CVocabText::WriteOutput(const std::string& output, const std::string& text, ExportWrite how) {
    const int err = vocab_text_write_file(output, text, how == ExportWrite::Append);
    if (err == 0) return true;
    Box("The vocab text could not be written to " + output + " (" + std::strerror(err) +
            ").  The file is as it was.",
        BOX_ICON_ERROR | BOX_OK);
    return false;
}
