#pragma once

#include <filesystem>
#include <string>

// Converts property-list files between the binary and the XML format. The
// store reads and writes only XML; a binary file goes through this.
class plistConverter {
public:
    enum class Format { XML, Binary };

    virtual ~plistConverter() = default;
    // Writes the property list in `input` (either format) to `output` in
    // `format`. True when the tool succeeded and `output` was written.
    virtual bool convert(const std::filesystem::path& input, const std::filesystem::path& output, Format format) = 0;
};

// Runs Debian's plistutil (libplist-utils) with an argument list, never
// through a shell: plistutil -i <input> -o <output> -f xml|bin.
class plistutilConverter final : public plistConverter {
public:
    explicit plistutilConverter(std::string program = "plistutil");
    bool convert(const std::filesystem::path& input, const std::filesystem::path& output, Format format) override;

private:
    std::string m_program;
};
