/*
 * Reads whole files through the file table and splits them into lines. TextFileWriter gathers
 * bytes in m_pending and hands them to the table in large writes. Open chooses, per mode, which
 * file is written and how a failure is undone, and Fail keeps only the first failing step. Close
 * flushes, syncs in Replace mode and closes, then either renames the temporary file into place or
 * rolls back.
 */
#include "platform/text_file.h"

#include <exception>

bool ReadFileBytes(const Text& path, Text& content) {
    content.clear();
    if (path.empty()) return false;
    return Files().ReadAll(path, content);
}

bool ReadTextLines(const Text& path, TextList& lines) {
    lines.clear();
    Text content;
    if (!ReadFileBytes(path, content)) return false;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        if (end == Text::npos) {
            lines.push_back(content.substr(pos));
            break;
        }
        size_t stop = end;
        // Only a CR directly before the LF is dropped. A final line without an LF is kept, and a
        // trailing LF adds no empty line.
        if (stop > pos && content[stop - 1] == '\r') --stop;
        lines.push_back(content.substr(pos, stop - pos));
        pos = end + 1;
    }
    return true;
}

namespace {
constexpr size_t kFlushAt = 64 * 1024;
}

TextFileWriter::~TextFileWriter() {
    if (m_file == kNoFile) return;
    // Comparing with the count saved at Open separates an exception thrown since Open from one
    // already in flight when the writer was made.
    if (m_mode == Mode::Replace && std::uncaught_exceptions() > m_unwinding)
        Abandon();
    else
        Close();
}

bool TextFileWriter::Open(const Text& path, Mode mode) {
    Close();
    m_step = Step::None;
    m_error.clear();
    m_mode = mode;
    m_path = path;
    m_writing = path;
    m_undo = Undo::Nothing;
    m_sizeBefore = 0;
    m_unwinding = std::uncaught_exceptions();
    if (path.empty()) {
        m_step = Step::Open;
        m_error = "no file name";
        return false;
    }
    FileTable& files = Files();
    FileFacts facts;
    const bool known = files.Facts(path, facts);
    // When Facts fails, m_undo stays Nothing, so a failed append is not rolled back.
    if (mode == Mode::Append && known) {
        if (!facts.exists) m_undo = Undo::Remove;
        else if (facts.regular) m_undo = Undo::CutBack, m_sizeBefore = facts.size;
    } else if (mode == Mode::Replace) {
        // A folder or a device in the target's place cannot be replaced.
        if (known && facts.exists && !facts.regular) m_mode = Mode::Truncate;
        else m_writing = path + ".tmp";
    }
    // Only Append appends. The other modes truncate, which in Replace empties only the .tmp file,
    // unless the target was not a plain file.
    m_file = files.OpenForWriting(m_writing, mode == Mode::Append);
    if (m_file == kNoFile) Fail(Step::Open);
    return m_file != kNoFile;
}

void TextFileWriter::Fail(Step step) {
    if (m_step != Step::None) return;  // the first failure's reason is kept
    m_step = step;
    m_error = Files().LastErrorText();
}

void TextFileWriter::Flush() {
    if (m_file == kNoFile || m_pending.empty()) return;
    // After a failure, pending bytes are dropped unwritten, so later writes send nothing more.
    if (m_step == Step::None && !Files().Write(m_file, m_pending.data(), m_pending.size())) Fail(Step::Write);
    m_pending.clear();
}

void TextFileWriter::Write(const Text& bytes) {
    if (m_file == kNoFile || bytes.empty()) return;
    m_pending += bytes;
    if (m_pending.size() >= kFlushAt) Flush();
}

void TextFileWriter::WriteLine(const Text& line) {
    if (m_file == kNoFile) return;
    m_pending += line;  // the line and its end go out in one write
    Write("\r\n");
}

void TextFileWriter::Abandon() {
    FileTable& files = Files();
    files.Close(m_file);
    m_file = kNoFile;
    m_pending.clear();
    if (m_writing != m_path) files.Remove(m_writing);
}

bool TextFileWriter::Close() {
    if (m_file == kNoFile) return false;
    FileTable& files = Files();
    Flush();
    // The sync comes before the rename, so the new content is on disk before it takes the target's
    // name.
    if (m_mode == Mode::Replace && m_step == Step::None && !files.Sync(m_file)) Fail(Step::Write);
    if (!files.Close(m_file)) Fail(Step::Write);
    m_file = kNoFile;
    m_pending.clear();
    m_pending.shrink_to_fit();
    if (m_writing != m_path) {
        // Replace: the whole new file takes the target's place, or nothing does.
        if (m_step == Step::None && !files.Replace(m_writing, m_path)) Fail(Step::Replace);
        // The temporary file is removed whenever any step failed, the rename included, so the
        // target keeps its old content.
        if (m_step != Step::None) files.Remove(m_writing);
    } else if (m_step != Step::None && m_step != Step::Open) {
        // Append: undo a line that went out in part.
        if (m_undo == Undo::CutBack) files.TruncateTo(m_path, m_sizeBefore);
        else if (m_undo == Undo::Remove) files.Remove(m_path);
    }
    return m_step == Step::None;
}
