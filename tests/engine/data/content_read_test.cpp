// Reading content files from disk: the whole file however its size compares
// with the read buffer, and at most one byte past the size limit.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/content.h"

namespace islet::testing {
namespace {

namespace fs = std::filesystem;

class ContentReadTest : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() / ("islet_content_read_test_" + std::to_string(::getpid()));
    ContentSource source;

    void SetUp() override {
        fs::create_directories(folder);
        source.root = folder;
    }
    void TearDown() override { fs::remove_all(folder); }

    // A file of the given size whose bytes differ from place to place, so a lost or repeated piece shows.
    std::string Write(const std::string& name, std::size_t size) {
        std::string text(size, ' ');
        for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
        std::ofstream(folder / name, std::ios::binary) << text;
        return text;
    }
};

TEST_F(ContentReadTest, ReadsTheWholeFileUpToTheLimitAndOneBytePast) {
    source.limits.maxFileBytes = 300 * 1024;
    struct Case {
        const char* what;
        std::size_t size;
        std::size_t read;
    } cases[] = {
        {"empty file", 0, 0},
        {"small file", 100, 100},
        {"larger than one read of 64 KiB", 200 * 1024 + 3, 200 * 1024 + 3},
        {"exactly at the limit", 300 * 1024, 300 * 1024},
        {"one byte over the limit", 300 * 1024 + 1, 300 * 1024 + 1},
        {"far over the limit", 900 * 1024, 300 * 1024 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string written = Write("file.yaml", c.size);
        std::optional<std::string> text = source.Read("file.yaml");
        ASSERT_TRUE(text);
        ASSERT_EQ(text->size(), c.read);
        EXPECT_TRUE(*text == written.substr(0, c.read));
    }
    EXPECT_FALSE(source.Read("missing.yaml"));
}

// Only plain files are content: a folder or a pipe of that name is no file, and a pipe with no
// writer is refused rather than waited on.
TEST_F(ContentReadTest, FoldersAndPipesAreNoFiles) {
    fs::create_directories(folder / "folder.yaml");
    EXPECT_FALSE(source.Read("folder.yaml"));
    ASSERT_EQ(::mkfifo((folder / "pipe.yaml").c_str(), 0600), 0);
    EXPECT_FALSE(source.Read("pipe.yaml"));
}

TEST_F(ContentReadTest, ASceneFileOverTheLimitIsRefusedWithItsSize) {
    source.limits.maxFileBytes = 1000;
    std::ofstream(folder / "big.yaml") << "objects:\n" << std::string(2000, '#') << "\n";
    std::ofstream(folder / "small.yaml") << "objects:\n  - name: Crate\n";
    Scene scene;
    ContentErrors errors;
    EXPECT_FALSE(LoadSceneFile(scene, source, "big.yaml", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.Format().find("file larger than 1000 bytes"), std::string::npos) << errors.Format();
    EXPECT_TRUE(LoadSceneFile(scene, source, "small.yaml", errors));
    EXPECT_NE(scene.FindByPath("/Crate"), nullptr);
}

}  // namespace
}  // namespace islet::testing
