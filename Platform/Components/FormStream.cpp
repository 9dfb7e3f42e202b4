/*
 * Reads and writes the binary form format: a four-byte signature, then object headers and values,
 * each value led by one kind byte with its payload laid out little-endian whatever the host.
 * TFormReader pulls the stream through a 4096-byte buffer, and every read goes through PeekByte,
 * which refills that buffer when it is empty, so data that runs short raises EReadError wherever
 * it stops. A value is read by looking at its kind with NextValue (nothing consumed) or taking it
 * with ReadValue, then reading the payload; SkipValue passes over any value without interpreting
 * it. TFormWriter emits the same layout, picking the smallest integer kind and the short string
 * form where they fit.
 */
#include "FormStream.h"

#include "Exceptions.h"
#include "FormStreamStrings.h"
#include "RuntimeStrings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// ReadSignature compares the first four bytes of the stream with these byte for byte.
constexpr char kSignature[4] = {'T', 'P', 'F', '0'};
constexpr std::size_t kBufferSize = 4096;
// Lists and collections nest by recursion; damaged data must not exhaust the stack.
constexpr int kMaxDepth = 200;

// Int64 is left out, so ReadInteger refuses a 64-bit value rather than truncating it, and an
// integer that leads a collection item must be one of these three kinds.
bool IsIntegerKind(TValueKind kind) {
    return kind == TValueKind::Int8 || kind == TValueKind::Int16 || kind == TValueKind::Int32;
}

[[noreturn]] void InvalidValue() {
    throw EReadError(SInvalidPropertyValue);
}

// Assembles count bytes, lowest first, from the last byte down; for {0x34, 0x12} and count 2 the
// loop gives 0x12, then 0x1234.
std::uint64_t LittleEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Each pair of bytes is one UTF-16 unit, low byte first; the unit count is half the byte count.
WideString Utf16FromBytes(const std::string& bytes) {
    WideString text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return text;
}

} // namespace

namespace form {

// Decodes the 10-byte extended format: 8 mantissa bytes with an explicit integer bit, then the
// sign and 15-bit exponent. For 1.0 the mantissa is 2^63 and the exponent 16383, so ldexp gives
// 2^63 * 2^(16383 - 16383 - 63) = 1; values beyond double's range come out as infinity or zero
// through ldexp.
double ExtendedToDouble(const unsigned char bytes[10]) {
    std::uint64_t mantissa = LittleEndian(bytes, 8);
    unsigned top = static_cast<unsigned>(LittleEndian(bytes + 8, 2));
    bool negative = (top & 0x8000) != 0;
    int exponent = static_cast<int>(top & 0x7FFF);
    double value;
    // An all-ones exponent is infinity when only the integer bit may be set (the shift drops it),
    // and NaN when any lower mantissa bit is set.
    if (exponent == 0x7FFF)
        value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
    else
        // The integer bit is explicit: the value is the mantissa times 2^(exponent - bias - 63); a
        // denormal's exponent counts as 1.
        value = std::ldexp(static_cast<double>(mantissa), std::max(exponent, 1) - 16383 - 63);
    return negative ? -value : value;
}

// Encodes the inverse of ExtendedToDouble. For 1.0, frexp gives 0.5 and exponent 1, so the
// mantissa is 0.5 * 2^64 = 2^63 and the stored exponent 1 + 16382 = 16383. Zero leaves mantissa
// and exponent at 0 but keeps the sign bit, so -0.0 stays negative.
void DoubleToExtended(double value, unsigned char bytes[10]) {
    std::uint64_t mantissa = 0;
    unsigned top = std::signbit(value) ? 0x8000 : 0;
    if (std::isnan(value)) {
        // Integer bit plus the top fraction bit: the reader sees lower mantissa bits set and gives
        // back NaN.
        mantissa = 0xC000000000000000u;
        top |= 0x7FFF;
    } else if (std::isinf(value)) {
        mantissa = 0x8000000000000000u;
        top |= 0x7FFF;
    } else if (value != 0) {
        int exponent = 0;
        double fraction = std::frexp(std::fabs(value), &exponent); // in [0.5, 1)
        // A fraction in [0.5, 1) times 2^64 lies in [2^63, 2^64), so the integer bit is always set
        // and the 53 bits of the double convert exactly.
        mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
        top |= static_cast<unsigned>(exponent + 16382);
    }
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(mantissa >> (8 * i));
    bytes[8] = static_cast<unsigned char>(top);
    bytes[9] = static_cast<unsigned char>(top >> 8);
}

} // namespace form

// ---- TFormReader ------------------------------------------------------------------------------------

TFormReader::TFormReader(TStream& stream) : stream_(stream), buffer_(kBufferSize) {}

// Refills only when the buffer is used up, and then from its start; a read that yields nothing (or
// a negative count, clamped to 0) means the stream has ended and raises EReadError.
std::uint8_t TFormReader::PeekByte() {
    if (start_ == end_) {
        start_ = 0;
        end_ = static_cast<std::size_t>(std::max<std::int64_t>(
            stream_.Read(buffer_.data(), static_cast<std::int64_t>(buffer_.size())), 0));
        if (end_ == 0)
            throw EReadError(SReadError);
    }
    return static_cast<std::uint8_t>(buffer_[start_]);
}

std::uint8_t TFormReader::ReadByte() {
    std::uint8_t b = PeekByte();
    ++start_;
    return b;
}

// Appends to out rather than replacing it; count may exceed the buffer, so the loop takes what is
// buffered and refills through PeekByte until count bytes are copied.
void TFormReader::ReadBytes(std::uint64_t count, std::string& out) {
    while (count > 0) {
        PeekByte();
        // The minimum is taken in 64 bits so a large count is not cut down before it is compared
        // with what is buffered.
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, end_ - start_));
        out.append(buffer_.data() + start_, n);
        start_ += n;
        count -= n;
    }
}

// Copies exactly count bytes into buffer, across refills; a shorter stream raises EReadError from
// PeekByte.
void TFormReader::Read(void* buffer, std::size_t count) {
    auto* out = static_cast<char*>(buffer);
    while (count > 0) {
        PeekByte();
        std::size_t n = std::min(count, end_ - start_);
        std::memcpy(out, buffer_.data() + start_, n);
        start_ += n;
        out += n;
        count -= n;
    }
}

void TFormReader::Skip(std::uint64_t count) {
    while (count > 0) {
        PeekByte();
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, end_ - start_));
        start_ += n;
        count -= n;
    }
}

std::uint32_t TFormReader::ReadUInt32() {
    unsigned char bytes[4];
    Read(bytes, 4);
    return static_cast<std::uint32_t>(LittleEndian(bytes, 4));
}

void TFormReader::ReadSignature() {
    char signature[4];
    Read(signature, 4);
    if (std::memcmp(signature, kSignature, 4) != 0)
        throw EReadError(SInvalidStreamFormat);
}

// A byte whose high four bits are all set is a prefix, with flags in its low four bits; any other
// byte is the class name's length and is left unread. E.g. 0xF3 gives flags 3, and a position
// integer follows only when ffChildPos is among them.
TObjectPrefix TFormReader::ReadPrefix() {
    TObjectPrefix prefix;
    std::uint8_t b = PeekByte();
    if ((b & 0xF0) != 0xF0)
        return prefix;
    ++start_;
    prefix.Flags = b & 0x0F;
    if (prefix.Flags & ffChildPos)
        prefix.Position = ReadInteger();
    return prefix;
}

// A short string: one length byte (0 to 255), then that many bytes.
AnsiString TFormReader::ReadStr() {
    AnsiString text;
    ReadBytes(ReadByte(), text);
    return text;
}

// Checks the kind without consuming it, so callers can choose how to read it; a byte above
// kMaxValueKind raises EReadError carrying its value.
TValueKind TFormReader::NextValue() {
    std::uint8_t b = PeekByte();
    if (b > kMaxValueKind)
        throw EReadError(SUnknownValueKind, {static_cast<int>(b)});
    return static_cast<TValueKind>(b);
}

TValueKind TFormReader::ReadValue() {
    TValueKind kind = NextValue();
    ++start_;
    return kind;
}

// A zero byte marks the end of a list, a set of properties or a collection; it is not consumed
// here.
bool TFormReader::EndOfList() {
    return PeekByte() == 0;
}

void TFormReader::Expect(TValueKind kind) {
    if (ReadValue() != kind)
        InvalidValue();
}

void TFormReader::ReadListBegin() {
    Expect(TValueKind::List);
}

// Consumes the end marker that EndOfList has seen; any other byte here means the list was not
// fully read.
void TFormReader::ReadListEnd() {
    if (ReadByte() != 0)
        InvalidValue();
}

void TFormReader::ReadCollectionBegin() {
    Expect(TValueKind::Collection);
}

void TFormReader::ReadNull() {
    Expect(TValueKind::Null);
}

void TFormReader::ReadNil() {
    Expect(TValueKind::Nil);
}

// Looks at the kind before ReadInt64 consumes it, so only 8-, 16- and 32-bit values are taken.
std::int32_t TFormReader::ReadInteger() {
    TValueKind kind = NextValue();
    if (!IsIntegerKind(kind))
        InvalidValue();
    return static_cast<std::int32_t>(ReadInt64());
}

std::int64_t TFormReader::ReadInt64() {
    unsigned char bytes[8];
    switch (ReadValue()) {
    case TValueKind::Int8:
        Read(bytes, 1);
        // Casting through the signed type sign-extends: a byte 0xFF gives -1, and 0xFFFE as Int16
        // gives -2.
        return static_cast<std::int8_t>(bytes[0]);
    case TValueKind::Int16:
        Read(bytes, 2);
        return static_cast<std::int16_t>(LittleEndian(bytes, 2));
    case TValueKind::Int32:
        Read(bytes, 4);
        return static_cast<std::int32_t>(LittleEndian(bytes, 4));
    case TValueKind::Int64:
        Read(bytes, 8);
        return static_cast<std::int64_t>(LittleEndian(bytes, 8));
    default:
        InvalidValue();
    }
}

double TFormReader::ReadFloat() {
    Expect(TValueKind::Extended);
    unsigned char bytes[10];
    Read(bytes, 10);
    return form::ExtendedToDouble(bytes);
}

float TFormReader::ReadSingle() {
    Expect(TValueKind::Single);
    unsigned char bytes[4];
    Read(bytes, 4);
    auto bits = static_cast<std::uint32_t>(LittleEndian(bytes, 4));
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

std::int64_t TFormReader::ReadCurrency() {
    Expect(TValueKind::Currency);
    unsigned char bytes[8];
    Read(bytes, 8);
    return static_cast<std::int64_t>(LittleEndian(bytes, 8));
}

// The eight bytes are the double's bit pattern, reassembled little-endian and copied into place.
double TFormReader::ReadDate() {
    Expect(TValueKind::Date);
    unsigned char bytes[8];
    Read(bytes, 8);
    std::uint64_t bits = LittleEndian(bytes, 8);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

bool TFormReader::ReadBoolean() {
    switch (ReadValue()) {
    case TValueKind::False:
        return false;
    case TValueKind::True:
        return true;
    default:
        InvalidValue();
    }
}

// The False, True, Nil and Null kinds stand for identifiers of those names, so a Boolean written
// by WriteBoolean comes back as "True" or "False", which GetEnumValue matches against the Boolean
// names.
AnsiString TFormReader::ReadIdent() {
    switch (ReadValue()) {
    case TValueKind::Ident:
        return ReadStr();
    case TValueKind::False:
        return "False";
    case TValueKind::True:
        return "True";
    case TValueKind::Nil:
        return "nil";
    case TValueKind::Null:
        return "Null";
    default:
        InvalidValue();
    }
}

// Short and long strings are consumed here as raw bytes; any other kind is left for
// ReadWideString, which consumes it, and its text is converted back to AnsiString.
AnsiString TFormReader::ReadString() {
    TValueKind kind = NextValue();
    if (kind == TValueKind::String || kind == TValueKind::LString) {
        ++start_;
        if (kind == TValueKind::String)
            return ReadStr();
        AnsiString text;
        ReadBytes(ReadUInt32(), text);
        return text;
    }
    return rtl::WideToAnsi(ReadWideString());
}

WideString TFormReader::ReadWideString() {
    std::string bytes;
    switch (ReadValue()) {
    case TValueKind::String:
        return rtl::AnsiToWide(ReadStr());
    case TValueKind::LString:
        ReadBytes(ReadUInt32(), bytes);
        return rtl::AnsiToWide(bytes);
    case TValueKind::WString:
        // The length counts UTF-16 units, so the byte count is doubled, in 64 bits so it cannot
        // wrap.
        ReadBytes(2 * static_cast<std::uint64_t>(ReadUInt32()), bytes);
        return Utf16FromBytes(bytes);
    case TValueKind::Utf8String:
        ReadBytes(ReadUInt32(), bytes);
        return rtl::Utf8ToWide(bytes);
    default:
        InvalidValue();
    }
}

std::vector<char> TFormReader::ReadBinary() {
    Expect(TValueKind::Binary);
    std::string bytes;
    ReadBytes(ReadUInt32(), bytes);
    return {bytes.begin(), bytes.end()};
}

// Names are short strings up to an empty one, which ends the set and is not returned.
std::vector<AnsiString> TFormReader::ReadSet() {
    Expect(TValueKind::Set);
    std::vector<AnsiString> names;
    for (AnsiString name = ReadStr(); !name.empty(); name = ReadStr())
        names.push_back(std::move(name));
    return names;
}

void TFormReader::SkipValue() {
    SkipValue(0);
}

// Each kind's payload size decides how much is skipped; lists and collections recurse, and depth
// beyond kMaxDepth raises EReadError instead of recursing further.
void TFormReader::SkipValue(int depth) {
    if (depth > kMaxDepth)
        throw EReadError(SFormNestedTooDeeply);
    switch (ReadValue()) {
    case TValueKind::Null:
    case TValueKind::False:
    case TValueKind::True:
    case TValueKind::Nil:
        return;
    case TValueKind::List:
        while (!EndOfList())
            SkipValue(depth + 1);
        // Consumes the zero byte that ended the list.
        ++start_;
        return;
    case TValueKind::Int8:
        return Skip(1);
    case TValueKind::Int16:
        return Skip(2);
    case TValueKind::Int32:
    case TValueKind::Single:
        return Skip(4);
    case TValueKind::Extended:
        return Skip(10);
    case TValueKind::String:
    case TValueKind::Ident:
        return Skip(ReadByte());
    case TValueKind::Binary:
    case TValueKind::LString:
    case TValueKind::Utf8String:
        return Skip(ReadUInt32());
    case TValueKind::WString:
        return Skip(2 * static_cast<std::uint64_t>(ReadUInt32()));
    case TValueKind::Set:
        for (std::uint8_t length = ReadByte(); length != 0; length = ReadByte())
            Skip(length);
        return;
    // Each item may start with an integer value, then holds name and value pairs up to a zero
    // byte; a further zero byte ends the collection.
    case TValueKind::Collection:
        while (!EndOfList()) {
            if (IsIntegerKind(NextValue()))
                SkipValue(depth + 1);
            ReadListBegin();
            while (!EndOfList()) {
                Skip(ReadByte());
                SkipValue(depth + 1);
            }
            ++start_;
        }
        ++start_;
        return;
    case TValueKind::Currency:
    case TValueKind::Date:
    case TValueKind::Int64:
        return Skip(8);
    }
}

// ---- TFormWriter ------------------------------------------------------------------------------------

void TFormWriter::Write(const void* data, std::size_t size) {
    stream_.WriteBuffer(data, static_cast<std::int64_t>(size));
}

void TFormWriter::WriteKind(TValueKind kind) {
    auto b = static_cast<std::uint8_t>(kind);
    Write(&b, 1);
}

// The length fields of the format are 32 bits, so a larger size raises EWriteError before anything
// of the value is written.
void TFormWriter::WriteUInt32(std::size_t value) {
    if (value > std::numeric_limits<std::uint32_t>::max())
        throw EWriteError(SWriteError);
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    Write(bytes, 4);
}

void TFormWriter::WriteSignature() {
    Write(kSignature, 4);
}

// A prefix byte is written only when flags are set, as 0xF0 plus the low four flag bits, which is
// the form ReadPrefix recognises.
void TFormWriter::WriteObjectHeader(const TObjectPrefix& prefix, std::string_view className,
                                    std::string_view objectName) {
    if (prefix.Flags != 0) {
        auto b = static_cast<std::uint8_t>(0xF0 | (prefix.Flags & 0x0F));
        Write(&b, 1);
        if (prefix.Flags & ffChildPos)
            WriteInteger(prefix.Position);
    }
    // A length byte of 0xF0 or more would be read as a prefix.
    if (className.size() >= 0xF0)
        throw EWriteError(SShortStringTooLong, {static_cast<std::int64_t>(className.size())});
    WriteStr(className);
    WriteStr(objectName);
}

// A text longer than 255 bytes cannot fit the length byte and raises EWriteError.
void TFormWriter::WriteStr(std::string_view text) {
    if (text.size() > 255)
        throw EWriteError(SShortStringTooLong, {static_cast<std::int64_t>(text.size())});
    auto length = static_cast<std::uint8_t>(text.size());
    Write(&length, 1);
    Write(text.data(), text.size());
}

void TFormWriter::WriteListBegin() {
    WriteKind(TValueKind::List);
}

void TFormWriter::WriteListEnd() {
    WriteKind(TValueKind::Null);
}

void TFormWriter::WriteCollectionBegin() {
    WriteKind(TValueKind::Collection);
}

void TFormWriter::WriteNull() {
    WriteKind(TValueKind::Null);
}

void TFormWriter::WriteNil() {
    WriteKind(TValueKind::Nil);
}

namespace {
// Writes the low sizeof(T) bytes, lowest first; a signed value is sign-extended by the cast, so an
// int16 of -2 gives 0xFE, 0xFF.
template <typename T> void WriteLittleEndian(TFormWriter& writer, T value) {
    unsigned char bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(value) >> (8 * i));
    writer.Write(bytes, sizeof(T));
}
} // namespace

// Picks the smallest kind that holds value: 127 becomes Int8, 300 and -129 Int16, 70000 Int32, and
// anything outside 32 bits Int64.
void TFormWriter::WriteInteger(std::int64_t value) {
    if (value >= -128 && value <= 127) {
        WriteKind(TValueKind::Int8);
        WriteLittleEndian(*this, static_cast<std::int8_t>(value));
    } else if (value >= -32768 && value <= 32767) {
        WriteKind(TValueKind::Int16);
        WriteLittleEndian(*this, static_cast<std::int16_t>(value));
    } else if (value >= std::numeric_limits<std::int32_t>::min() &&
               value <= std::numeric_limits<std::int32_t>::max()) {
        WriteKind(TValueKind::Int32);
        WriteLittleEndian(*this, static_cast<std::int32_t>(value));
    } else {
        WriteInt64(value);
    }
}

void TFormWriter::WriteInt64(std::int64_t value) {
    WriteKind(TValueKind::Int64);
    WriteLittleEndian(*this, value);
}

void TFormWriter::WriteFloat(double value) {
    WriteKind(TValueKind::Extended);
    unsigned char bytes[10];
    form::DoubleToExtended(value, bytes);
    Write(bytes, 10);
}

void TFormWriter::WriteSingle(float value) {
    WriteKind(TValueKind::Single);
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteLittleEndian(*this, bits);
}

void TFormWriter::WriteCurrency(std::int64_t scaled) {
    WriteKind(TValueKind::Currency);
    WriteLittleEndian(*this, scaled);
}

void TFormWriter::WriteDate(double value) {
    WriteKind(TValueKind::Date);
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    WriteLittleEndian(*this, bits);
}

void TFormWriter::WriteBoolean(bool value) {
    WriteKind(value ? TValueKind::True : TValueKind::False);
}

void TFormWriter::WriteIdent(std::string_view name) {
    WriteKind(TValueKind::Ident);
    WriteStr(name);
}

// Up to 255 bytes go as a short string with a length byte; longer text as a long string with a
// 32-bit length.
void TFormWriter::WriteString(std::string_view bytes) {
    if (bytes.size() <= 255) {
        WriteKind(TValueKind::String);
        WriteStr(bytes);
        return;
    }
    WriteKind(TValueKind::LString);
    WriteUInt32(bytes.size());
    Write(bytes.data(), bytes.size());
}

// The count is in UTF-16 units, each written low byte first, matching what ReadWideString doubles
// into a byte count.
void TFormWriter::WriteWideString(std::u16string_view text) {
    WriteKind(TValueKind::WString);
    WriteUInt32(text.size());
    for (char16_t unit : text)
        WriteLittleEndian(*this, static_cast<std::uint16_t>(unit));
}

void TFormWriter::WriteUtf8String(std::string_view utf8) {
    WriteKind(TValueKind::Utf8String);
    WriteUInt32(utf8.size());
    Write(utf8.data(), utf8.size());
}

void TFormWriter::WriteBinary(const void* data, std::size_t size) {
    WriteKind(TValueKind::Binary);
    WriteUInt32(size);
    Write(data, size);
}

// Names go out as short strings, then an empty one marks the end.
void TFormWriter::WriteSet(const std::vector<AnsiString>& names) {
    WriteKind(TValueKind::Set);
    for (const AnsiString& name : names) {
        // An empty name would end the set.
        if (name.empty())
            throw EWriteError(SWriteError);
        WriteStr(name);
    }
    WriteStr("");
}
