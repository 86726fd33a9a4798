#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellix {

// The output file as it is being written. Lines are collected in a buffer and appended to
// a temporary file in blocks of 32001 bytes or more; Commit() puts the finished file in
// place of the output in one step, so a failure leaves neither a partial file nor loses an
// earlier file of that name. The temporary file has no name at all while it is written
// (O_TMPFILE in the output's folder, given its name by linkat at the end), so nothing is
// left behind even when the process is killed. Where the file system cannot make unnamed
// files, it is a hidden file beside the output (".NAME.XXXXXXXX.part") that is removed
// on every way out, SIGTERM, SIGINT and SIGHUP included. A file that replaces an earlier
// one keeps that file's permissions. Every failure throws PdfError.
class PdfOutput {
public:
    static constexpr std::size_t kBlockSize = 32001;

    explicit PdfOutput(std::string path);
    ~PdfOutput();
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    // Adds text to the current line.
    void Append(std::string_view text) { buffer_.append(text); }
    void Append(std::int64_t number);
    // Ends the current line with a carriage return.
    void EndLine() {
        buffer_.push_back('\r');
        if (buffer_.size() >= kBlockSize) {
            Flush();
        }
    }
    // Ends the current line with CR LF, as the line of the keyword "stream" needs.
    void EndLineCrLf() {
        buffer_.append("\r\n");
        if (buffer_.size() >= kBlockSize) {
            Flush();
        }
    }
    void Line(std::string_view text) {
        Append(text);
        EndLine();
    }
    // Sends the buffer out when it holds a block, also in the middle of a line.
    void FlushIfFull() {
        if (buffer_.size() >= kBlockSize) {
            Flush();
        }
    }
    // Appends size bytes read from the start of the file fd.
    void CopyFrom(int fd, std::uint64_t size);

    // Bytes written so far, buffered ones included.
    std::uint64_t Position() const { return flushed_ + buffer_.size(); }

    void Commit();

    // Whether this output is an unnamed file (false: the hidden .part file).
    bool Unnamed() const { return unnamed_; }
    // Tests take the named way, as on a file system without unnamed files.
    static void AllowUnnamed(bool allowed);

private:
    void Flush();
    void WriteAll(const char* data, std::size_t size);
    void OpenNamed();
    void Release();
    void LinkIntoPlace();
    [[noreturn]] void Fail(const std::string& what, int error);

    std::string path_;
    std::string tempPath_;
    int fd_ = -1;
    bool unnamed_ = false;
    int cleanupSlot_ = -1;
    // The permissions of the file being replaced; -1 for a new file.
    int keepMode_ = -1;
    std::string buffer_;
    std::uint64_t flushed_ = 0;
};

} // namespace vellix
