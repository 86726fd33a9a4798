#include "PdfOutput.h"

#include "PdfError.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <vector>

namespace vellix {

namespace {

std::string TempPathBeside(const std::string& path, unsigned suffix) {
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", suffix);
    return dir + "." + name + "." + hex + ".part";
}

} // namespace

PdfOutput::PdfOutput(std::string path) : path_(std::move(path)) {
    buffer_.reserve(kBlockSize + 4096);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath_ = TempPathBeside(path_, random());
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
}

PdfOutput::~PdfOutput() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
    }
}

void PdfOutput::Append(std::int64_t number) {
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    buffer_.append(digits.data(), result.ptr);
}

void PdfOutput::Flush() {
    WriteAll(buffer_.data(), buffer_.size());
    flushed_ += buffer_.size();
    buffer_.clear();
}

void PdfOutput::WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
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
    Flush();
    std::vector<char> block(1 << 16);
    std::uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, block.data(), block.size(), static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Fail("Cannot write", n < 0 ? errno : EIO);
        }
        WriteAll(block.data(), static_cast<std::size_t>(n));
        done += static_cast<std::uint64_t>(n);
    }
    flushed_ += size;
}

void PdfOutput::Commit() {
    Flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        Fail("Cannot write", errno);
    }
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        Fail("Cannot write", errno);
    }
    tempPath_.clear();
}

void PdfOutput::Fail(const std::string& what, int error) {
    throw PdfError(what + " the file '" + path_ + "': " + std::strerror(error) + ".");
}

} // namespace vellix
