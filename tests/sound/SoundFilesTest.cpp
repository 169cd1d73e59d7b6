// The sound files of the resources folder: every one is there under its
// exact name, decodes, lasts a few seconds, and comes out of its accessor.
#include "SoundTestSupport.h"

#include "resources/sounds/Sounds.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>

#include <set>

namespace fs = std::filesystem;

namespace {
// The variable is read at each call. When it is unset the path is empty, and file names joined to
// it resolve against the working directory.
fs::path resources()
{
    return fs::path(qEnvironmentVariable("VEREVU_RESOURCES_DIR").toStdString());
}

QByteArray digestOf(const fs::path& file)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(testsupport::readFile(file)),
                                    QCryptographicHash::Sha256);
}
} // namespace

TEST(SoundFiles, EveryFileIsAShortMp3ThatDecodesThroughItsAccessor)
{
    // Sets drop duplicates, so a file name or content listed twice leaves its set smaller than
    // kSoundFileCount, which the checks after the loop catch.
    std::set<std::string> names;
    std::set<QByteArray> digests;
    for (const sounds::SoundFile& file : sounds::kSoundFiles) {
        SCOPED_TRACE(file.fileName);
        names.insert(file.fileName);
        const fs::path path = resources() / file.fileName;
        ASSERT_TRUE(fs::is_regular_file(path));
        const std::string bytes = testsupport::readFile(path);
        // This has to end the test on failure, because the header check below reads bytes[0] and
        // bytes[1]. There the cast matters where char is signed: a raw 0xFF byte would compare as
        // -1, not 255. The mask needs none, as 0xFB & 0xE0 gives 0xE0 either way.
        ASSERT_GT(bytes.size(), 3u);
        // An ID3 tag or an MPEG audio frame header.
        const bool mpeg = bytes.compare(0, 3, "ID3") == 0 ||
                          (static_cast<unsigned char>(bytes[0]) == 0xFF && (bytes[1] & 0xE0) == 0xE0);
        EXPECT_TRUE(mpeg);
        EXPECT_LT(bytes.size(), 100u * 1024u);
        digests.insert(digestOf(path));

        const platform::SoundPtr sound = file.accessor();
        ASSERT_TRUE(sound) << platform::Sound::audioUnavailableReason().toStdString();
        // Compares pointers: a second call must hand back the kept object, not an equal one opened
        // anew.
        EXPECT_EQ(file.accessor(), sound);
        EXPECT_GT(sound->durationMs(), 1500);
        EXPECT_LT(sound->durationMs(), 11000);
    }
    EXPECT_EQ(names.size(), sounds::kSoundFileCount);
    EXPECT_EQ(digests.size(), sounds::kSoundFileCount) << "two sound files are the same";

    // The anthems must fill the first kTeamCount entries, in the order of kTeamCodes.
    for (std::size_t i = 0; i < sounds::kTeamCount; ++i)
        EXPECT_EQ(std::string(sounds::kSoundFiles[i].fileName),
                  std::string("anthem_") + sounds::kTeamCodes[i] + ".mp3");
    EXPECT_EQ(sounds::anthemOfTeam(QStringLiteral("GHA")), &anthem_GHA);
    EXPECT_EQ(sounds::anthemOfTeam(QStringLiteral("XYZ")), nullptr);
}

TEST(SoundFiles, TheGeneratorMakesTheSameFileAgain)
{
    // The generator writes here, so the resources folder is only read.
    testsupport::TempFolder temp;
    const fs::path source = testsupport::sourceDir() / "tools" / "sounds";
    for (const char* name : {"anthem_JPN", "effect_goal_3"}) {
        QProcess generator;
        generator.start(QStringLiteral("python3"),
                        {QString::fromStdString((source / "soundgen.py").string()), QStringLiteral("--list"),
                         QString::fromStdString((source / "sounds.txt").string()), QStringLiteral("--out"),
                         QString::fromStdString(temp.path().string()), QString::fromLatin1(name)});
        // Also false when python3 cannot be started; the exit code means something only after
        // this.
        ASSERT_TRUE(generator.waitForFinished(120000));
        ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
        const std::string file = std::string(name) + ".mp3";
        // Equal digests mean the same bytes, so output that varies between runs fails here.
        EXPECT_EQ(digestOf(temp / file), digestOf(resources() / file)) << file;
    }
}
