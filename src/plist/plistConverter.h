#pragma once

#include <filesystem>
#include <string>

// Converts property-list files between the binary and the XML format. The
// store reads and writes only XML; a binary file goes through this.
class plistConverter {
public:
    enum class Format { XML, Binary };

    virtual ~plistConverter() = default;
    // Writes the property list in `input` (either format) in `format` to the
    // open file `output` (not closed). True when the tool succeeded and wrote
    // something.
    virtual bool convert(const std::filesystem::path& input, int output, Format format) = 0;

    // Converts into a file, replaced whole (private to the user) only when the
    // conversion succeeded; `input` and `output` may be the same file.
    bool convertFile(const std::filesystem::path& input, const std::filesystem::path& output, Format format);
};

// Runs Debian's plistutil (libplist-utils) with an argument list, never
// through a shell: plistutil -i <input> -o - -f xml|bin, its standard output
// going to the output file.
class plistutilConverter final : public plistConverter {
public:
    explicit plistutilConverter(std::string program = "plistutil");
    bool convert(const std::filesystem::path& input, int output, Format format) override;

private:
    std::string m_program;
};
