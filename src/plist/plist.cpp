#include "plist/plist.h"

#include "plist/plistClipboard.h"
#include "plist/plistConverter.h"
#include "plist/plistLineReader.h"
#include "plist/plistLineWriter.h"
#include "plist/plistText.h"

#include "platform/FileReplacement.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;
using plistText::ieq;

namespace {

std::shared_ptr<plistConverter>& defaultConverterSlot()
{
    static std::shared_ptr<plistConverter> converter = std::make_shared<plistutilConverter>();
    return converter;
}

std::shared_ptr<plistClipboard>& clipboardSlot()
{
    static std::shared_ptr<plistClipboard> clipboard;
    return clipboard;
}

std::function<void(const std::string&)>& debugMessageBoxSlot()
{
    static std::function<void(const std::string&)> show;
    return show;
}

std::string absoluteText(const fs::path& file)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    return (ec ? file : absolute).string();
}

// Closes a file descriptor when it goes out of scope.
struct FileDescriptor {
    int fd = -1;
    explicit FileDescriptor(int d)
        : fd(d)
    {
    }
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
};

bool samePlace(const fs::path& a, const fs::path& b)
{
    std::error_code ec1, ec2;
    const fs::path ca = fs::weakly_canonical(a, ec1);
    const fs::path cb = fs::weakly_canonical(b, ec2);
    if (ec1 || ec2)
        return a == b;
    return ca == cb;
}

// Lists the file's name in its folder's ".hidden" file, which file managers
// read to hide files.
void hideFile(const fs::path& file)
{
    fs::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    const fs::path list = folder / ".hidden";
    const std::string name = file.filename().string();
    {
        std::ifstream in(list);
        std::string line;
        while (std::getline(in, line)) {
            if (line == name)
                return;
        }
    }
    std::ofstream out(list, std::ios::app);
    out << name << '\n';
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

plist::plist(const fs::path& file)
    : plist(file, fs::path(), nullptr)
{
}

plist::plist(const fs::path& file, const fs::path& fallback)
    : plist(file, fallback, nullptr)
{
}

plist::plist(const fs::path& file, ReadBounds bounds)
    : root(std::make_shared<plistDict>())
    , m_errors(std::make_shared<plistErrorState>())
    , m_converter(defaultConverter())
{
    m_errors->showMessage = debugMessageBoxSlot();
    m_errors->maxValues = bounds.maxValues;
    Load(file, fs::path());
}

plist::plist(const fs::path& file, const fs::path& fallback, std::shared_ptr<plistConverter> converter)
    : root(std::make_shared<plistDict>())
    , m_errors(std::make_shared<plistErrorState>())
    , m_converter(converter ? std::move(converter) : defaultConverter())
{
    m_errors->showMessage = debugMessageBoxSlot();
    Load(file, fallback);
}

plist::plist(Text text)
    : root(std::make_shared<plistDict>())
    , m_errors(std::make_shared<plistErrorState>())
    , m_converter(defaultConverter())
{
    plistLineReader reader(text.bytes);
    readFrom(reader);
}

plist::~plist() = default;

void plist::setDefaultConverter(std::shared_ptr<plistConverter> converter)
{
    defaultConverterSlot() = std::move(converter);
}

std::shared_ptr<plistConverter> plist::defaultConverter()
{
    return defaultConverterSlot();
}

void plist::setClipboard(std::shared_ptr<plistClipboard> clipboard)
{
    clipboardSlot() = std::move(clipboard);
}

void plist::setDebugMessageBox(std::function<void(const std::string&)> show)
{
    debugMessageBoxSlot() = std::move(show);
}

const std::vector<std::string>& plist::standardHeaders()
{
    static const std::vector<std::string> headers = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">",
        "<plist version=\"1.0\">",
        "<dict>",
    };
    return headers;
}

// ---------------------------------------------------------------------------
// Errors

bool plist::error() const
{
    return m_errors->error;
}

const std::string& plist::errorMessage() const
{
    return m_errors->errorMessage;
}

void plist::setDebug(bool on)
{
    m_errors->debug = on;
}

void plist::setError(bool failed, const std::string& message)
{
    m_errors->error = failed;
    m_errors->errorMessage = message;
}

// ---------------------------------------------------------------------------
// Reading

void plist::Load(const fs::path& file, const fs::path& fallback)
{
    root = std::make_shared<plistDict>();
    m_savePath = file;
    std::error_code ec;
    fs::path source = file;
    if (!fs::exists(file, ec) && !fallback.empty())
        source = fallback;

    // A file that is not there, or cannot be read as a file: an empty tree
    // named "root" behind the standard headers, so Save writes a whole file.
    auto startEmpty = [this](const std::string& message) {
        setError(true, message);
        for (const std::string& line : standardHeaders())
            m_headers.push_back(line);
        root->Load(nullptr, "root", false, nullptr, m_errors, false);
    };

    if (!fs::exists(source, ec)) {
        startEmpty(absoluteText(source) + " does not exist");
        return;
    }
    int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        startEmpty(absoluteText(source) + " could not be read");
        return;
    }

    char magic[6] = {};
    const ssize_t got = ::pread(fd, magic, sizeof magic, 0);
    if (got == static_cast<ssize_t>(sizeof magic) && ieq(std::string_view(magic, sizeof magic), "bplist")) {
        // Binary: read an XML copy beside the file to save, made by the
        // converter; Save converts it back over that file.
        ::close(fd);
        fd = -1;
        m_isBinary = true;
        m_org = file;
        m_savePath = file.parent_path() / (file.filename().string() + " temp");
        // A copy left by an earlier run never stands for this file.
        fs::remove(m_savePath, ec);
        if (!m_converter || !m_converter->convertFile(source, m_savePath, plistConverter::Format::XML)) {
            m_binaryUnread = true;
            m_damaged = true;
            setError(true, "Not a plist file");
            return;
        }
        fd = ::open(m_savePath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            m_binaryUnread = true;
            m_damaged = true;
            setError(true, "Not a plist file");
            return;
        }
    }

    FileDescriptor guard(fd);
    plistLineReader reader(fd);
    readFrom(reader);
}

void plist::readFrom(plistLineReader& reader)
{
    std::string_view line;
    bool dictFound = false;
    while (reader.next(line)) {
        m_headers.emplace_back(line);
        if (ieq(line, "<dict>")) {
            dictFound = true;
            break;
        }
        if (ieq(line, "<dict/>")) {
            // A property list whose top dict is empty, as the converter
            // writes it: an empty tree, saved with an opening "<dict>".
            root->Load(nullptr, "root", false, nullptr, m_errors, false);
            return;
        }
    }
    if (!dictFound) {
        if (m_isBinary)
            m_binaryUnread = true;
        m_damaged = true;
        setError(true, "Not a plist file");
        return;
    }
    m_errors->repeatedKey = false;
    m_errors->pastMaxValues = false;
    if (!root->Load(&reader, "root", false, nullptr, m_errors, true)) {
        // Nested deeper than any real file, or past the bound of values:
        // nothing of it is used.
        root = std::make_shared<plistDict>();
        root->Load(nullptr, "root", false, nullptr, m_errors, false);
        m_damaged = true;
        if (m_errors->pastMaxValues)
            setError(true, "Damaged file: more than " + std::to_string(m_errors->maxValues) + " values");
        else
            setError(true,
                     "Damaged file: nested deeper than " + std::to_string(plistDict::kMaxNestingDepth) + " levels");
    }
}

// ---------------------------------------------------------------------------
// Writing

bool plist::writeTo(const fs::path& target)
{
    platform::FileReplacement replacement(target, m_permissions);
    std::FILE* file = replacement.stream();
    if (!file)
        return false;
    plistLineWriter out(file);
    // A file that was no property list gets the standard headers, so the
    // file written is one.
    const bool emptyTop = !m_headers.empty() && ieq(m_headers.back(), "<dict/>");
    const bool ownHeaders = !m_headers.empty() && (emptyTop || ieq(m_headers.back(), "<dict>"));
    const std::vector<std::string>& headers = ownHeaders ? m_headers : standardHeaders();
    for (std::size_t i = 0; i < headers.size(); ++i)
        out.line(emptyTop && i + 1 == headers.size() ? std::string_view("<dict>") : std::string_view(headers[i]));
    root->Write(out, 1);
    out.line("</dict>");
    out.line("</plist>");
    return out.finish() && replacement.commit();
}

void plist::Save(bool cleanup)
{
    m_saveFailed = true;
    if (m_isBinary && m_binaryUnread) {
        // Never replace a binary file by a copy that was not read.
        setError(true, "Could not read " + m_org.string() + "; not saved");
    } else if (m_savePath.empty() || !writeTo(m_savePath)) {
        setError(true, "Could not open file for saving");
    } else if (!m_isBinary) {
        m_saveFailed = false;
    } else {
        platform::FileReplacement original(m_org, m_permissions);
        const bool ok = original.isOpen() && m_converter
            && m_converter->convert(m_savePath, original.descriptor(), plistConverter::Format::Binary)
            && original.commit();
        if (!ok)
            setError(true, "Could not convert " + m_org.string() + " to the binary format");
        m_saveFailed = !ok;
    }
    if (cleanup)
        Cleanup();
}

void plist::Cleanup()
{
    if (!m_isBinary)
        return;
    std::error_code ec;
    fs::remove(m_savePath, ec);
}

void plist::SaveAsInvisible(const fs::path& file, bool cleanup)
{
    const fs::path& saved = m_isBinary ? m_org : m_savePath;
    if (file.empty() || samePlace(file, m_savePath) || samePlace(file, saved)) {
        Save(false);
        if (fs::exists(saved))
            hideFile(saved);
    } else if (!writeTo(file)) {
        setError(true, "Could not open file for saving");
    } else {
        hideFile(file);
    }
    if (cleanup)
        Cleanup();
}

// ---------------------------------------------------------------------------
// Search

void plist::ClearSearch(const std::shared_ptr<plistDict>& node)
{
    if (!node)
        return;
    std::vector<plistDict*> pending{node.get()};
    while (!pending.empty()) {
        plistDict* current = pending.back();
        pending.pop_back();
        for (plistDict::Entry& e : current->m_entries) {
            if (e.isContainer()) {
                if (e.child)
                    pending.push_back(e.child.get());
            } else {
                e.searched = 0;
            }
        }
    }
}

// Depth first, in key order: the first leaf whose value holds the text and
// that the running search has not reported yet.
bool plist::readStructure(plistDict& top, const std::string& text)
{
    struct Frame {
        plistDict* node;
        std::size_t next;
    };
    std::vector<Frame> stack{{&top, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.node->m_entries.size()) {
            stack.pop_back();
            continue;
        }
        plistDict* node = f.node;
        plistDict::Entry& e = node->m_entries[f.next++];
        if (e.isContainer()) {
            // Empty containers hold nothing to find.
            if (e.child && !e.child->m_entries.empty())
                stack.push_back({e.child.get(), 0});
            continue;
        }
        const std::string_view value = e.hasValue ? std::string_view(e.value) : std::string_view();
        if (plistText::ifind(value, text) == std::string_view::npos || e.searched == 1)
            continue;
        foundDict = node->weak_from_this().lock();
        foundKey = e.key;
        foundType = std::string(e.typeName());
        foundValue = std::string(value);
        e.searched = 1;
        return true;
    }
    return false;
}

bool plist::Find(const std::string& text)
{
    foundDict.reset();
    foundKey.clear();
    foundValue.clear();
    foundType.clear();
    ClearSearch(root);
    m_lastSearch = text;
    return readStructure(*root, text);
}

bool plist::FindNext(const std::string& text)
{
    if (!ieq(text, m_lastSearch)) {
        ClearSearch(root);
        m_lastSearch = text;
    }
    return readStructure(*root, text);
}

// ---------------------------------------------------------------------------
// Dump

std::string plist::DumpText() const
{
    std::string text;
    for (const std::string& line : m_headers) {
        text += line;
        text += '\r';
    }
    root->Dump(1, text);
    text += "</dict>\r</plist>\r";
    return text;
}

void plist::Dump()
{
    if (const std::shared_ptr<plistClipboard>& clipboard = clipboardSlot())
        clipboard->setText(DumpText());
}
