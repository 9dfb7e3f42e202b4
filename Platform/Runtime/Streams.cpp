/*
 * Implements the stream classes: TStream builds Size, ReadBuffer and WriteBuffer on the three
 * virtual calls Read, Write and Seek, which the file, borrowed-block, owned-vector and resource
 * streams supply. File access goes through the os layer. A failure to open, to find a resource or
 * to move every byte asked for becomes a library exception with a runtime string message. Both
 * memory streams seek with one rule that clamps at zero but not at the end.
 */
#include "Streams.h"

#include "Exceptions.h"
#include "RuntimeStrings.h"

#include <algorithm>
#include <cstring>

// Seeking to the end returns the length; the old position is then put back, so asking for the size
// leaves the stream where it was.
std::int64_t TStream::Size() {
    std::int64_t position = Position();
    std::int64_t size = Seek(0, os::SeekOrigin::End);
    SetPosition(position);
    return size;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
    // A zero count succeeds without calling Read at all. A short read, such as 10 bytes asked with
    // 4 left, raises instead of returning the part.
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError(SWriteError);
}

// ---- TFileStream -----------------------------------------------------------------------------------

TFileStream::TFileStream(const AnsiString& fileName, os::FileMode mode)
    : fileName_(fileName), handle_(os::OpenFile(fileName, mode)) {
    // Throwing from the constructor means the destructor never runs, so CloseFile is never given
    // the invalid handle. The system error is read first, before anything can overwrite it.
    if (handle_ != os::InvalidFile)
        return;
    AnsiString reason = os::SysErrorMessage(os::LastError());
    if (mode == os::FileMode::Create)
        throw EFCreateError(SFCreateError, {fileName, reason});
    throw EFOpenError(SFOpenError, {fileName, reason});
}

TFileStream::~TFileStream() {
    os::CloseFile(handle_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
    std::int64_t n = os::ReadFile(handle_, buffer, count);
    // A negative result (an os error) is reported as 0 bytes, like the end of the file, so
    // ReadBuffer turns it into EReadError.
    return n < 0 ? 0 : n;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
    std::int64_t n = os::WriteFile(handle_, buffer, count);
    // An error counts as nothing written, so WriteBuffer raises EWriteError.
    return n < 0 ? 0 : n;
}

std::int64_t TFileStream::Seek(std::int64_t offset, os::SeekOrigin origin) {
    return os::SeekFile(handle_, offset, origin);
}

// ---- Memory streams ---------------------------------------------------------------------------------

namespace {
// Begin counts from 0, Current from the current position, End from the size. Below 0 is clamped to
// 0, but past the end is kept: size 10, End, offset 5 gives 15.
std::int64_t NewPosition(std::int64_t current, std::int64_t size, std::int64_t offset,
                         os::SeekOrigin origin) {
    std::int64_t base = origin == os::SeekOrigin::Begin     ? 0
                        : origin == os::SeekOrigin::Current ? current
                                                            : size;
    return std::max<std::int64_t>(0, base + offset);
}
} // namespace

std::int64_t TCustomMemoryStream::Read(void* buffer, std::int64_t count) {
    // The bytes left, clamped to 0..count: at position 12 of a 10-byte block, or with a negative
    // count, n is 0, so nothing is copied and the position stays.
    std::int64_t n = std::clamp<std::int64_t>(size_ - position_, 0, std::max<std::int64_t>(count, 0));
    if (n > 0)
        std::memcpy(buffer, data_ + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

std::int64_t TCustomMemoryStream::Write(const void*, std::int64_t) {
    return 0;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, os::SeekOrigin origin) {
    position_ = NewPosition(position_, size_, offset, origin);
    return position_;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
    auto size = static_cast<std::int64_t>(bytes_.size());
    std::int64_t n = std::clamp<std::int64_t>(size - position_, 0, std::max<std::int64_t>(count, 0));
    if (n > 0)
        std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0)
        return 0;
    // Writing past the end grows the vector to position plus count, and resize zero-fills any gap
    // left by a seek beyond the end: size 4, position 8, count 2 gives 10 bytes with 4..7 zero.
    auto end = static_cast<std::size_t>(position_ + count);
    if (end > bytes_.size())
        bytes_.resize(end);
    std::memcpy(bytes_.data() + position_, buffer, static_cast<std::size_t>(count));
    position_ += count;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, os::SeekOrigin origin) {
    position_ = NewPosition(position_, static_cast<std::int64_t>(bytes_.size()), offset, origin);
    return position_;
}

// ---- TResourceStream --------------------------------------------------------------------------------

TResourceStream::TResourceStream(os::ModuleHandle module, const AnsiString& resourceName)
    : TCustomMemoryStream(nullptr, 0) {
    const void* data = nullptr;
    std::size_t size = 0;
    if (!os::FindRCData(module, resourceName, data, size))
        throw EResNotFound(SResNotFound, {resourceName});
    // The base is built empty and given the module's block only once it is found; the stream never
    // owns it.
    SetBlock(static_cast<const char*>(data), static_cast<std::int64_t>(size));
}

namespace rtl {

TByteBuffer ReadWholeFile(const AnsiString& fileName, std::size_t spare) {
    TFileStream file(fileName, os::FileMode::ReadDenyWrite);
    const auto size = static_cast<std::size_t>(file.Size());
    TByteBuffer bytes;
    // Reserving size plus spare lets the caller append spare bytes without a reallocation. The
    // allocator leaves the bytes unzeroed, since ReadBuffer fills them all. A file that shrinks
    // after Size makes ReadBuffer raise EReadError.
    bytes.reserve(size + spare);
    bytes.resize(size);
    file.ReadBuffer(bytes.data(), static_cast<std::int64_t>(size));
    return bytes;
}

} // namespace rtl
