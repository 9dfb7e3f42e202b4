/*
 * Checks the runtime's streams: file streams that create, read, seek and report their size and
 * raise open or create errors, a growing memory stream, a read-only stream over a block it does
 * not own, and a stream over a module resource. Each file test writes into the temporary directory
 * that TempDirTest gives through Path. Resources come from the executable's module on Windows and
 * from an in-process module table elsewhere, so the same resource tests run on both.
 */
#include "Streams.h"
#include "Exceptions.h"

#ifndef _WIN32
#include "InProcModule.h"
#endif

#include "TempDirTest.h"

#include <gtest/gtest.h>

namespace {

using FileStreamTest = TempDirTest;

// The stream is a local, so it is gone before the caller reads or reopens the file.
void WriteText(const std::string& path, std::string_view text) {
    TFileStream out(path, os::FileMode::Create);
    out.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

TEST_F(FileStreamTest, CreateReplacesAnExistingFile) {
    WriteText(Path("a.txt"), "a longer first content");
    // The second text is shorter, 5 bytes after 22, so reading back exactly "short" shows that
    // Create empties the file rather than writing over its start.
    WriteText(Path("a.txt"), "short");
    const rtl::TByteBuffer bytes = rtl::ReadWholeFile(Path("a.txt"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "short");
}

TEST_F(FileStreamTest, ReadsSeeksAndReportsSize) {
    WriteText(Path("b.bin"), "0123456789");
    TFileStream in(Path("b.bin"), os::FileMode::ReadDenyWrite);
    EXPECT_EQ(in.Size(), 10);
    in.SetPosition(4);
    char buf[3];
    in.ReadBuffer(buf, 3);
    EXPECT_EQ(std::string(buf, 3), "456");
    EXPECT_EQ(in.Position(), 7);
    // After 3 bytes read from position 4 the position is 7 of 10, so only 3 bytes remain; asking
    // ReadBuffer for 4 must raise EReadError rather than give a short read.
    EXPECT_THROW(in.ReadBuffer(buf, 4), EReadError);
}

TEST_F(FileStreamTest, MissingFileRaisesTheOpenErrorNamingIt) {
    const std::string path = Path("missing.txt");
    try {
        TFileStream in(path, os::FileMode::ReadDenyWrite);
        FAIL();
    } catch (const EFOpenError& e) {
        // rfind starting at 0 can only match at index 0, so this checks that the message begins
        // with the quoted path and a period and leaves the rest free.
        EXPECT_EQ(e.Message().rfind("Cannot open file \"" + path + "\". ", 0), 0u) << e.Message();
    }
}

TEST_F(FileStreamTest, UncreatableFileRaisesTheCreateError) {
    // The directory does not exist, so creating fails and must come out as EFCreateError, not as
    // the open error.
    EXPECT_THROW(TFileStream(Path("no-such-dir/x.txt"), os::FileMode::Create), EFCreateError);
}

#ifdef _WIN32
TEST_F(FileStreamTest, OthersCannotWriteAFileWhileItIsReadOpen) {
    WriteText(Path("c.txt"), "x");
    TFileStream in(Path("c.txt"), os::FileMode::ReadDenyWrite);
    EXPECT_THROW(TFileStream(Path("c.txt"), os::FileMode::Create), EFCreateError);
    TFileStream second(Path("c.txt"), os::FileMode::ReadDenyWrite); // reading alongside is allowed
    EXPECT_EQ(second.Size(), 1);
}
#endif

TEST(MemoryStream, GrowsOnWriteAndReadsBack) {
    TMemoryStream m;
    m.WriteBuffer("abc", 3);
    m.SetPosition(1);
    // Writing 3 bytes at position 1 of a 3-byte stream overwrites two bytes and appends one,
    // giving 4 bytes.
    m.WriteBuffer("XYZ", 3);
    EXPECT_EQ(std::string(m.Bytes().begin(), m.Bytes().end()), "aXYZ");
    m.SetPosition(0);
    char buf[8] = {};
    // Read returns the count it actually read, 4 and then 0 at the end, where ReadBuffer raises
    // instead.
    EXPECT_EQ(m.Read(buf, 8), 4);
    EXPECT_EQ(m.Read(buf, 8), 0);
}

TEST(CustomMemoryStream, ReadsABlockItDoesNotOwnAndRefusesWrites) {
    static const char block[] = "block";
    // The size is 5, so the terminating zero of block is left out.
    TCustomMemoryStream s(block, 5);
    char buf[5];
    s.ReadBuffer(buf, 5);
    EXPECT_EQ(std::string(buf, 5), "block");
    s.SetPosition(0);
    EXPECT_THROW(s.WriteBuffer("x", 1), EWriteError);
    // Seeking -2 from the end of 5 bytes lands at 3, and Seek returns that new position.
    EXPECT_EQ(s.Seek(-2, os::SeekOrigin::End), 3);
}

#ifdef _WIN32
os::ModuleHandle TestModule() {
    return HInstance;
}
#else
// Seven bytes with zeros among them, so the read-back also shows that bytes after a zero are kept.
const unsigned char kData[] = {'d', 'a', 't', 'a', 0, 1, 2};
const os::InProcResource kResources[] = {{"TESTDATA", kData, sizeof kData}};
os::InProcModule testModule{nullptr, 0, kResources, 1};
os::ModuleHandle TestModule() {
    return &testModule;
}
#endif

TEST(ResourceStream, ReadsAnRcdataResourceOfTheModule) {
    // The name is asked for in lower case while the resource is declared as TESTDATA, so the
    // lookup has to ignore case.
    TResourceStream s(TestModule(), "testdata");
    ASSERT_EQ(s.Size(), 7);
    char buf[7];
    s.ReadBuffer(buf, 7);
    EXPECT_EQ(std::string(buf, 7), std::string("data\0\1\2", 7));
}

TEST(ResourceStream, MissingResourceRaisesResNotFound) {
    try {
        TResourceStream s(TestModule(), "NOSUCH");
        FAIL();
    } catch (const EResNotFound& e) {
        // The message names the resource as it was asked for.
        EXPECT_EQ(e.Message(), "Resource NOSUCH not found");
    }
}

} // namespace
