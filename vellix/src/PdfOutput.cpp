/*
 * Creates the output as a temporary file, collects text in buffer_ and writes it out in blocks,
 * then makes the finished file appear under the output's name. The constructor takes an unnamed
 * O_TMPFILE file when that is allowed and supported; otherwise OpenNamed makes a hidden file and
 * registers it in a process-wide slot table read by a signal handler. Append, EndLine and CopyFrom
 * feed the file through Flush and WriteAll. Commit must follow the last write, and Release, run by
 * the destructor, closes and removes whatever Commit did not finish. The slot table and the signal
 * bookkeeping are shared by all outputs and guarded by handlersMutex; the handler reads only the
 * atomic slots.
 */
#include "PdfOutput.h"

#include "PdfError.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vellix {

namespace {

// Read only by the constructor, so a change affects only outputs created afterwards.
std::atomic<bool> unnamedAllowed{true};

// "out/r.pdf" gives "out", "r.pdf" gives "." and "/r.pdf" gives "/"; this is the folder in which
// O_TMPFILE creates the file.
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "out/r.pdf" with suffix 0x1a2b gives "out/.r.pdf.00001a2b.part"; the file stays in the output's
// folder, so the final rename does not cross file systems.
std::string HiddenPathBeside(const std::string& path, unsigned suffix) {
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", suffix);
    return dir + "." + name + "." + hex + ".part";
}

// The hidden files being written, removed by the handler of a signal that ends the
// process. Plain pointers in atomics: all a signal handler may touch.
constexpr int kSlots = 64;
// Each slot holds the c_str of a registered output's hidden path; at most 64 outputs are covered,
// and an output that finds no free slot is not removed on a signal.
std::array<std::atomic<const char*>, kSlots> partFiles{};
constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGINT, SIGHUP};
std::mutex handlersMutex;
// Counts the registered slots; the handlers go in with the first registration and are put back
// after the last one ends.
int handlerUsers = 0;
// Records which signals this code took over, so only those are put back.
std::array<bool, kEndingSignals.size()> handlerInstalled{};

extern "C" void RemovePartFilesAndEnd(int signal) {
    // unlink may change errno, which the interrupted code could be reading.
    const int savedErrno = errno;
    for (auto& slot : partFiles) {
        if (const char* path = slot.load()) {
            ::unlink(path);
        }
    }
    errno = savedErrno;
    // SA_RESETHAND has put back the default action: the signal, pending until this handler
    // returns, ends the process as it would have without us.
    ::raise(signal);
}

// Registers a hidden file for removal on SIGTERM, SIGINT and SIGHUP. A signal whose
// action the host program has chosen (ignored or handled) is left alone.
int RegisterPartFile(const char* path) {
    // The lock keeps registration and unregistration from interleaving their sigaction calls and
    // counter updates.
    std::lock_guard lock(handlersMutex);
    int slot = -1;
    for (int i = 0; i < kSlots; ++i) {
        const char* expected = nullptr;
        // Claims an empty slot atomically, so the handler sees either nullptr or a complete
        // pointer.
        if (partFiles[i].compare_exchange_strong(expected, path)) {
            slot = i;
            break;
        }
    }
    // Only the first registration that gets a slot installs the handlers.
    if (slot >= 0 && handlerUsers++ == 0) {
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            struct sigaction current {};
            handlerInstalled[i] = false;
            if (::sigaction(kEndingSignals[i], nullptr, &current) != 0 ||
                current.sa_handler != SIG_DFL) {
                continue;
            }
            struct sigaction cleanup {};
            cleanup.sa_handler = RemovePartFilesAndEnd;
            cleanup.sa_flags = SA_RESETHAND;
            sigemptyset(&cleanup.sa_mask);
            handlerInstalled[i] = ::sigaction(kEndingSignals[i], &cleanup, nullptr) == 0;
        }
    }
    return slot;
}

void UnregisterPartFile(int slot) {
    if (slot < 0) {
        return;
    }
    std::lock_guard lock(handlersMutex);
    partFiles[slot].store(nullptr);
    if (--handlerUsers == 0) {
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            struct sigaction current {};
            // A signal is restored only if it still has this handler, so a handler the host
            // installed in the meantime is kept.
            if (handlerInstalled[i] && ::sigaction(kEndingSignals[i], nullptr, &current) == 0 &&
                current.sa_handler == RemovePartFilesAndEnd) {
                ::signal(kEndingSignals[i], SIG_DFL);
            }
            handlerInstalled[i] = false;
        }
    }
}

// Errors that mean the kernel or the file system makes no unnamed files.
bool UnnamedUnsupported(int error) {
    // Any other error from the O_TMPFILE open is treated as a real failure, with no fallback.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

void PdfOutput::AllowUnnamed(bool allowed) {
    unnamedAllowed = allowed;
}

PdfOutput::PdfOutput(std::string path) : path_(std::move(path)) {
    // Reserves beyond kBlockSize because a flush happens only once a line end takes the buffer
    // past that size.
    buffer_.reserve(kBlockSize + 4096);
    struct stat existing {};
    // A directory at the path fails here, before any file is created; for an existing regular file
    // all its permission bits, setuid, setgid and sticky included, are kept for the new file.
    if (::stat(path_.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            Fail("Cannot write", EISDIR);
        }
        if (S_ISREG(existing.st_mode)) {
            keepMode_ = static_cast<int>(existing.st_mode & 07777);
        }
    }
    if (unnamedAllowed) {
        // O_TMPFILE opens the folder and returns a file with no name in it; the 0666 mode is still
        // reduced by the umask.
        fd_ = ::open(FolderOf(path_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ < 0 && !UnnamedUnsupported(errno)) {
            Fail("Cannot create", errno);
        }
        unnamed_ = fd_ >= 0;
    }
    if (fd_ < 0) {
        OpenNamed();
    }
    if (keepMode_ >= 0 && ::fchmod(fd_, static_cast<mode_t>(keepMode_)) != 0) {
        const int error = errno;
        // The constructor is throwing, so the destructor will not run; Release closes and removes
        // the file here instead.
        Release();
        Fail("Cannot write", error);
    }
}

void PdfOutput::OpenNamed() {
    std::random_device random;
    // O_EXCL never opens an existing file; on EEXIST a new random suffix is tried, up to 100
    // times, and any other error ends the loop.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath_ = HiddenPathBeside(path_, random());
        fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        const int error = errno;
        tempPath_.clear();
        Fail("Cannot create", error);
    }
    // Registered only after the file exists, so the handler removes only a name this output
    // created.
    cleanupSlot_ = RegisterPartFile(tempPath_.c_str());
}

PdfOutput::~PdfOutput() {
    Release();
}

void PdfOutput::Release() {
    // Release can run at any point, also after Commit, since each step resets what it handled.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
    UnregisterPartFile(cleanupSlot_);
    cleanupSlot_ = -1;
}

void PdfOutput::Append(std::int64_t number) {
    // 24 characters hold any int64, whose longest form is 20 characters including the sign.
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    buffer_.append(digits.data(), result.ptr);
}

void PdfOutput::Flush() {
    WriteAll(buffer_.data(), buffer_.size());
    // flushed_ grows only after the whole buffer is written, so Position() stays the written size
    // plus what is still buffered.
    flushed_ += buffer_.size();
    buffer_.clear();
}

void PdfOutput::WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
        // write may take fewer bytes than given, so the loop goes on from there; EINTR is retried.
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Cannot write", errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void PdfOutput::CopyFrom(int fd, std::uint64_t size) {
    // The buffer is written first, so the copied bytes follow everything appended before them.
    Flush();
    std::vector<char> block(1 << 16);
    std::uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, block.data(), block.size(), static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Reading zero bytes before size is reached means the source is shorter than promised,
        // which is reported as EIO.
        if (n <= 0) {
            Fail("Cannot write", n < 0 ? errno : EIO);
        }
        WriteAll(block.data(), static_cast<std::size_t>(n));
        done += static_cast<std::uint64_t>(n);
    }
    flushed_ += size;
}

// Gives the unnamed file the output's name: directly when the name is free, else under a
// hidden name that is then renamed over the earlier file in one step.
void PdfOutput::LinkIntoPlace() {
    // The /proc link names the open unnamed file, and AT_SYMLINK_FOLLOW makes linkat link that
    // file rather than the symlink.
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
    const auto link = [&](const std::string& to) {
        if (::linkat(AT_FDCWD, self, AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return 0;
        }
        // Without /proc, the file descriptor itself (needs CAP_DAC_READ_SEARCH).
        if (errno == ENOENT &&
            ::linkat(fd_, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) {
            return 0;
        }
        return errno;
    };
    int error = link(path_);
    if (error == 0) {
        return;
    }
    // EEXIST means an earlier file has the output's name, which linkat cannot replace; the file is
    // linked under a hidden name and renamed over it, which swaps the two in one step.
    if (error != EEXIST) {
        Fail("Cannot write", error);
    }
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath_ = HiddenPathBeside(path_, random());
        error = link(tempPath_);
        if (error != EEXIST) {
            break;
        }
    }
    // tempPath_ is cleared when no hidden name was linked, so Release does not unlink a name this
    // output never created.
    if (error != 0) {
        tempPath_.clear();
        Fail("Cannot write", error);
    }
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        Fail("Cannot write", errno); // the destructor removes the hidden name
    }
    tempPath_.clear();
}

void PdfOutput::Commit() {
    Flush();
    if (unnamed_) {
        // The file is linked while still open, so that /proc can name it.
        LinkIntoPlace();
    }
    // fd_ is cleared before close, so after a failed close Release does not close the descriptor a
    // second time.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        Fail("Cannot write", errno);
    }
    if (!unnamed_) {
        // The hidden file replaces the output in one rename; if the rename fails, tempPath_ stays
        // set and Release removes the hidden file.
        if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
            Fail("Cannot write", errno);
        }
        tempPath_.clear();
    }
}

void PdfOutput::Fail(const std::string& what, int error) {
    // Gives messages such as "Cannot write the file 'r.pdf': No space left on device."
    throw PdfError(what + " the file '" + path_ + "': " + std::strerror(error) + ".");
}

} // namespace vellix
