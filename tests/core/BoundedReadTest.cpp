// The file a user names is read once, never beyond its limit, and never waits at the open for
// a writer that is not there. Both the window's import and veltrano-cli read through it.
#include "shell/BoundedRead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#endif

namespace veltrano::testing {
namespace {

namespace fs = std::filesystem;
using Outcome = BoundedRead::Outcome;

constexpr std::size_t kLimit = 1024 * 1024;

class BoundedReadTest : public ::testing::Test {
protected:
    BoundedReadTest() {
        std::random_device seed;
        folder_ = fs::temp_directory_path() / ("bounded-read-" + std::to_string(seed()));
        fs::create_directories(folder_);
    }
    ~BoundedReadTest() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path Write(const std::string& name, const std::string& content) const {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    fs::path folder_;
};

#ifndef _WIN32
// The bytes this process has taken from read calls so far, as the kernel counts them; nothing
// where the system does not say.
std::optional<long long> BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return std::nullopt;
}

// Bytes a pipe still holds, unread.
int Unread(int fd) {
    int count = -1;
    ::ioctl(fd, FIONREAD, &count);
    return count;
}
#endif

TEST_F(BoundedReadTest, AFileWithinTheLimitIsReadWhole) {
    const std::string table = "physical_floor,display_floor,height_dm\n0,1,0\n";
    const BoundedRead read = ReadFileWithin(Write("table.csv", table), kLimit);
    EXPECT_EQ(read.outcome, Outcome::Read) << read.error;
    EXPECT_EQ(read.content, table);

    const BoundedRead exact = ReadFileWithin(Write("exact.csv", std::string(kLimit, 'x')), kLimit);
    EXPECT_EQ(exact.outcome, Outcome::Read);
    EXPECT_EQ(exact.content.size(), kLimit);

    EXPECT_EQ(ReadFileWithin(Write("empty.csv", ""), kLimit).outcome, Outcome::Read);
}

TEST_F(BoundedReadTest, WhatCannotBeOpenedSaysWhy) {
    const BoundedRead missing = ReadFileWithin(folder_ / "missing.csv", kLimit);
    EXPECT_EQ(missing.outcome, Outcome::Failed);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_TRUE(missing.content.empty());
#ifndef _WIN32
    EXPECT_EQ(ReadFileWithin(folder_, kLimit).outcome, Outcome::Failed);
#endif
}

TEST_F(BoundedReadTest, ALargerFileIsNotRead) {
    const fs::path large = Write("large.csv", std::string(3 * kLimit, '0'));
#ifndef _WIN32
    const auto before = BytesReadByThisProcess();
#endif
    const BoundedRead read = ReadFileWithin(large, kLimit);
    EXPECT_EQ(read.outcome, Outcome::TooLarge);
    EXPECT_TRUE(read.content.empty());
#ifndef _WIN32
    const auto after = BytesReadByThisProcess();
    if (!before || !after)
        GTEST_SKIP() << "the system does not count the bytes a process reads";
    // Reading the count itself takes a few hundred bytes.
    EXPECT_LE(*after - *before, static_cast<long long>(kLimit + 1 + 4096))
        << "bytes read of a file three times the limit";
#endif
}

#ifndef _WIN32

// A device that never ends is read to one byte beyond the limit, and no further.
TEST_F(BoundedReadTest, AnEndlessDeviceIsCutOneBytePastTheLimit) {
    const auto before = BytesReadByThisProcess();
    const BoundedRead read = ReadFileWithin("/dev/zero", kLimit);
    const auto after = BytesReadByThisProcess();
    EXPECT_EQ(read.outcome, Outcome::TooLarge);
    EXPECT_TRUE(read.content.empty());
    if (before && after) {
        EXPECT_GE(*after - *before, static_cast<long long>(kLimit + 1));
        EXPECT_LE(*after - *before, static_cast<long long>(kLimit + 1 + 4096));
    }
}

class NamedPipeTest : public BoundedReadTest {
protected:
    NamedPipeTest() : fifo_(folder_ / "table.fifo") { EXPECT_EQ(::mkfifo(fifo_.c_str(), 0600), 0); }
    ~NamedPipeTest() override {
        for (const int fd : {keeper_, writer_})
            if (fd >= 0)
                ::close(fd);
    }

    // A reader that reads nothing keeps the pipe's bytes in it, and lets a writer open.
    void OpenWriter() {
        keeper_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(keeper_, 0);
        writer_ = ::open(fifo_.c_str(), O_WRONLY);
        ASSERT_GE(writer_, 0);
    }
    void CloseWriter() {
        ::close(writer_);
        writer_ = -1;
    }

    fs::path fifo_;
    int keeper_ = -1;
    int writer_ = -1;
};

TEST_F(NamedPipeTest, WithoutAWriterItIsRefusedAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    const BoundedRead read = ReadFileWithin(fifo_, kLimit);
    EXPECT_EQ(read.outcome, Outcome::NoWriter);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(NamedPipeTest, AWritersBytesAreReadUntilItCloses) {
    OpenWriter();
    const std::string table = "physical_floor,display_floor,height_dm\n0,1,0\n";
    // Written while the reader may already wait, or before it opens: the same bytes either way.
    std::thread writer([&] {
        ASSERT_EQ(::write(writer_, table.data(), table.size()), static_cast<ssize_t>(table.size()));
        CloseWriter();
    });
    const BoundedRead read = ReadFileWithin(fifo_, kLimit);
    writer.join();
    EXPECT_EQ(read.outcome, Outcome::Read) << read.error;
    EXPECT_EQ(read.content, table);
}

// Of a pipe, the reader takes the limit and one byte more; the rest stays in the pipe.
TEST_F(NamedPipeTest, NoMoreThanOneBytePastTheLimitIsTaken) {
    OpenWriter();
    const std::string bytes(3000, 'x');
    ASSERT_EQ(::write(writer_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    CloseWriter();
    const BoundedRead read = ReadFileWithin(fifo_, 1000);
    EXPECT_EQ(read.outcome, Outcome::TooLarge);
    EXPECT_EQ(Unread(keeper_), 3000 - 1001);
}

// Standard input, a pipe here, the same way.
TEST(StandardInputTest, IsReadOnceWithinTheLimit) {
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int savedInput = ::dup(STDIN_FILENO);
    ASSERT_GE(::dup2(pipeEnds[0], STDIN_FILENO), 0);

    const std::string bytes(3000, 'y');
    ASSERT_EQ(::write(pipeEnds[1], bytes.data(), bytes.size()), 3000);
    const BoundedRead tooMuch = ReadStandardInputWithin(1000);
    const int unread = Unread(pipeEnds[0]);
    ASSERT_EQ(::write(pipeEnds[1], "0,1,0\n", 6), 6);
    ::close(pipeEnds[1]);

    EXPECT_EQ(tooMuch.outcome, Outcome::TooLarge);
    EXPECT_EQ(unread, 3000 - 1001);
    const BoundedRead rest = ReadStandardInputWithin(4000);
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    ::close(pipeEnds[0]);
    EXPECT_EQ(rest.outcome, Outcome::Read);
    std::string expected(3000 - 1001, 'y');
    expected += "0,1,0\n";
    EXPECT_EQ(rest.content, expected);
}

#endif

} // namespace
} // namespace veltrano::testing
