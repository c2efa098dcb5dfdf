/*
 * Checks that a file is read back whole and unchanged, and that a failed read names its kind of
 * fault, gives a reason and hands over no bytes. Inputs are written to a temporary directory
 * first.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/files/AssetFile.h"
#include "platform/store/TempDir.h"
#include "support/TestFiles.h"

namespace rb::test {
namespace {

// Bytes of every value, longer than one read chunk.
std::string sampleBytes() {
    std::string bytes;
    // Because 7 is odd, its multiples modulo 256 pass through all byte values, zero and line
    // breaks included.
    for (int i = 0; i < 200'000; ++i) bytes.push_back(static_cast<char>((i * 7) & 0xff));
    return bytes;
}

TEST(AssetFile, ReadsAWholeFileByteForByte) {
    TempDir dir;
    const std::string bytes = sampleBytes();
    writeBytes(dir / "blob.bin", bytes);
    const AssetRead read = readAssetFile(dir / "blob.bin");
    ASSERT_TRUE(read.ok()) << read.why;
    EXPECT_EQ(read.bytes, bytes);
    // An empty file is a valid read, not a fault.
    writeBytes(dir / "empty.json", "");
    EXPECT_TRUE(readAssetFile(dir / "empty.json").ok());
}

TEST(AssetFile, FaultsSayWhichAndWhy) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    writeBytes(dir / "big.bin", sampleBytes());
    struct Case {
        std::filesystem::path path;
        std::size_t maxBytes;
        AssetRead::Fault fault;
    };
    // The file is exactly 200'000 bytes long, so the last two cases show that the limit itself is
    // still allowed.
    const Case cases[] = {
        {dir / "absent.json", 1000, AssetRead::Fault::Missing},
        {dir / "folder", 1000, AssetRead::Fault::Unreadable},
        {dir / "big.bin", 199'999, AssetRead::Fault::TooLarge},
        {dir / "big.bin", 200'000, AssetRead::Fault::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string() + " at most " + std::to_string(c.maxBytes));
        const AssetRead read = readAssetFile(c.path, c.maxBytes);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.why.empty(), c.fault == AssetRead::Fault::None) << read.why;
        if (!read.ok()) {
            EXPECT_TRUE(read.bytes.empty());
        }
    }
}

}  // namespace
}  // namespace rb::test
