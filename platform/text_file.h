// Line-based text files.
//
// Files are read and written byte for byte: every line written ends with
// CR LF; a line read loses its LF and a CR just before it, nothing else.
// Files are opened with no sharing restriction and never held open beyond
// the object's life. Every call goes through the file table (file_table.h).
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/file_table.h"
#include "platform/text.h"

// Reads every line of a file. False when it cannot be opened or read.
bool ReadTextLines(const Text& path, TextList& lines);

// Reads a whole file as bytes. False when it cannot be opened or read.
bool ReadFileBytes(const Text& path, Text& content);

// Writes a file. The bytes are gathered in memory and handed to the system in
// one write when the writer closes (or whenever 64 KiB have gathered), so a
// short file such as one appended line reaches the disk whole, in one call.
// The file is opened shared for reading, writing and deletion.
//
// Modes:
// - Truncate: the file is emptied and written in place.
// - Append: every write lands at the end. When a write fails, the file is cut
//   back to what it held before (or removed when the writer made it), so no
//   half-written line stays behind.
// - Replace: the bytes go to a temporary file beside the target (its name and
//   ".tmp"), which Close puts in the target's place in one step once every
//   write has reached the disk. On any failure the temporary file goes and
//   the target keeps what it held; at no moment is it empty or cut. A target
//   that exists but is no plain file (a folder, a device) is written in place,
//   as Truncate does.
class TextFileWriter {
public:
    enum class Mode { Truncate, Append, Replace };
    // The step that failed first.
    enum class Step { None, Open, Write, Replace };

    TextFileWriter() = default;
    TextFileWriter(const Text& path, Mode mode) { Open(path, mode); }
    // A Replace writer that was not closed by the time an exception unwinds
    // past it leaves the target as it was; otherwise it closes.
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    bool Open(const Text& path, Mode mode);
    bool IsOpen() const { return m_file != kNoFile; }
    // Writes the text and a CR LF. Nothing happens when the file is not open.
    void WriteLine(const Text& line);
    // Writes bytes as they are.
    void Write(const Text& bytes);
    // Closes the file (and in Replace mode puts it in place); false when
    // anything failed.
    bool Close();
    // The system's reason for the first failure of Open, a write, Close or
    // the replacement ("" while nothing failed).
    const Text& ErrorText() const { return m_error; }
    Step FailedStep() const { return m_step; }

private:
    void Flush();
    void Fail(Step step);
    void Abandon();

    FileHandle m_file = kNoFile;
    Mode m_mode = Mode::Truncate;
    Text m_path;       // the target
    Text m_writing;    // the file written: the target or its temporary file
    // Append: how a failed write is undone.
    enum class Undo { Nothing, CutBack, Remove };
    Undo m_undo = Undo::Nothing;
    uint64_t m_sizeBefore = 0;  // CutBack: the size the target had
    int m_unwinding = 0;       // exceptions in flight at Open
    Text m_pending;
    Step m_step = Step::None;
    Text m_error;
};
