#include "plist/plist.h"

#include "plist/PlistLineNormaliser.h"
#include "plist/plistBinary.h"
#include "plist/plistClipboard.h"
#include "plist/plistLineReader.h"
#include "plist/plistLineWriter.h"
#include "plist/plistProlog.h"
#include "plist/plistText.h"

#include "platform/FileReplacement.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;
using plistText::ieq;

namespace {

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
    : plist(file, fs::path())
{
}

plist::plist(const fs::path& file, const fs::path& fallback)
    : root(std::make_shared<plistDict>())
    , m_errors(std::make_shared<plistErrorState>())
{
    m_errors->showMessage = debugMessageBoxSlot();
    Load(file, fallback);
}

plist::plist(const fs::path& file, ReadBounds bounds)
    : root(std::make_shared<plistDict>())
    , m_errors(std::make_shared<plistErrorState>())
{
    m_errors->showMessage = debugMessageBoxSlot();
    m_errors->maxValues = bounds.maxValues;
    Load(file, fs::path());
}

plist::plist(Text text)
    : root(std::make_shared<plistDict>())
    , m_errors(std::make_shared<plistErrorState>())
{
    plistLineReader reader(text.bytes);
    readFrom(reader);
}

std::unique_ptr<plist> plist::readThroughTransientFile(const fs::path& file, std::string_view bytes, bool* fromMemory)
{
    std::unique_ptr<plist> data;
    if (!file.empty() &&
        platform::replaceFile(file, bytes, std::nullopt, platform::FileReplacement::Durability::Transient)) {
        data = std::make_unique<plist>(file);
        std::error_code ec;
        fs::remove(file, ec);
    }
    const bool inMemory = !data || data->error();
    if (inMemory)
        data = std::make_unique<plist>(Text{bytes});
    if (fromMemory)
        *fromMemory = inMemory;
    return data;
}

plist::~plist() = default;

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
    m_noRootLine = false;
    std::error_code ec;
    fs::path source = file;
    if (!fs::exists(file, ec) && !fallback.empty())
        source = fallback;

    if (!fs::exists(source, ec) && !ec) {
        // An empty tree named "root" behind the standard headers, so Save
        // writes a whole file.
        setError(true, absoluteText(source) + " does not exist");
        for (const std::string& line : standardHeaders())
            m_headers.push_back(line);
        root->Load(nullptr, "root", false, nullptr, m_errors, false);
        return;
    }
    // Never blocks on a pipe or a device put in the file's place.
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        setUnreadable(source, std::strerror(errno));
        return;
    }
    FileDescriptor guard(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        setUnreadable(source, std::strerror(errno));
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        setUnreadable(source, S_ISDIR(st.st_mode) ? "a folder" : "not a regular file");
        return;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    char magic[6] = {};
    ssize_t got = 0;
    do
        got = ::pread(fd, magic, sizeof magic, 0);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        setUnreadable(source, std::strerror(errno));
        return;
    }
    if (plistBinary::looksBinary(std::string_view(magic, static_cast<std::size_t>(got)))) {
        m_isBinary = true;
        m_org = file;
        m_savePath = file.parent_path() / (file.filename().string() + " temp");
        readBinary(fd, source);
        return;
    }
    plistLineReader reader(fd);
    readFrom(reader);
    if (reader.failed())
        setUnreadable(source, std::strerror(reader.error()));
    else if (m_noRootLine)
        readOtherLayout(fd, source, static_cast<int64_t>(st.st_size));
}

// A file that holds no root dictionary laid out one element per line may be
// a property list all the same, laid out otherwise (indented with blanks, on
// one line, as other tools write it): it is read rewritten one element per
// line, and the next Save writes it in the store's own layout. A key that a
// dict holds twice reads as in the store's own layout: the later value, and
// repeatedKey() says so. What is no well-formed property list with a
// dictionary at its root stays damaged, with the reason.
void plist::readOtherLayout(int fd, const fs::path& source, int64_t size)
{
    std::string text;
    std::string problem;
    try {
        const int copy = ::dup(fd);
        if (copy < 0 || ::lseek(copy, 0, SEEK_SET) != 0) {
            if (copy >= 0)
                ::close(copy);
            return;
        }
        std::FILE* in = ::fdopen(copy, "rb");
        if (!in) {
            ::close(copy);
            return;
        }
        // No element is larger than the file; the tree's own bound of values
        // is kept when the rewritten text is read.
        const int64_t maxElements = m_errors->maxValues > 0 ? 4 * m_errors->maxValues + 16
                                                            : std::numeric_limits<int64_t>::max();
        PlistLineNormaliser normaliser(
            [&text](std::string_view line) {
                text.append(line);
                text.push_back('\n');
                return true;
            },
            std::max<int64_t>(size, 1), maxElements, PlistLineNormaliser::RepeatedKeys::PassedOn);
        if (!normaliser.run(in))
            problem = normaliser.problem();
        std::fclose(in);
    } catch (const std::bad_alloc&) {
        setUnreadable(source, std::strerror(ENOMEM));
        return;
    }
    if (!problem.empty()) {
        setError(true, "Not a plist file: " + problem);
        return;
    }
    m_headers.clear();
    m_damaged = false;
    m_noRootLine = false;
    setError(false, std::string());
    root = std::make_shared<plistDict>();
    plistLineReader reader(text);
    readFrom(reader);
}

// Reads the whole binary file, converts it in memory and reads the XML text.
// The XML copy beside the file is written for Save; a folder that takes no
// copy does not keep the file from being read.
void plist::readBinary(int fd, const fs::path& source)
{
    std::error_code ec;
    // A copy left by an earlier run never stands for this file.
    fs::remove(m_savePath, ec);

    std::string bytes;
    try {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                setUnreadable(source, std::strerror(errno));
                return;
            }
            if (n == 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        setUnreadable(source, std::strerror(ENOMEM));
        return;
    }

    plistBinary::Conversion xml = plistBinary::toXml(bytes, plistDict::kMaxNestingDepth);
    bytes = std::string();
    const auto damaged = [this](const std::string& message) {
        m_binaryUnread = true;
        m_damaged = true;
        setError(true, message);
    };
    switch (xml.outcome) {
    case plistBinary::Outcome::Converted:
        break;
    case plistBinary::Outcome::NotAPropertyList:
        damaged("Not a plist file");
        return;
    case plistBinary::Outcome::TooDeep:
        damaged("Damaged file: nested deeper than " + std::to_string(plistDict::kMaxNestingDepth) + " levels");
        return;
    case plistBinary::Outcome::TooLarge:
        damaged("Damaged file: its containers repeat into a tree larger than the file");
        return;
    case plistBinary::Outcome::OutOfMemory:
        setUnreadable(source, std::strerror(ENOMEM));
        return;
    }

    const fs::perms privateToUser = fs::perms::owner_read | fs::perms::owner_write;
    platform::replaceFile(m_savePath, xml.text, privateToUser, platform::FileReplacement::Durability::Transient);
    plistLineReader reader(xml.text);
    readFrom(reader);
    // What was no property list leaves no copy standing for it.
    if (m_damaged)
        fs::remove(m_savePath, ec);
}

void plist::setUnreadable(const fs::path& file, const std::string& reason)
{
    const std::string message = absoluteText(file) + " could not be read: " + reason;
    m_unreadable = true;
    m_binaryUnread = m_isBinary;
    m_headers.clear();
    root = std::make_shared<plistDict>();
    root->Load(nullptr, "root", false, nullptr, m_errors, false);
    setError(true, message);
}

void plist::readFrom(plistLineReader& reader)
{
    std::string_view line;
    bool dictFound = false;
    while (reader.next(line)) {
        // What stands before the root dictionary is the XML prolog and the
        // plist start tag; an element of another kind there (an array at the
        // root) or text makes the file no property list of this layout.
        if (!plistProlog::mayPrecedeRoot(line) && !ieq(line, "<dict>") && !ieq(line, "<dict/>"))
            break;
        m_headers.emplace_back(line);
        if (ieq(line, "<dict>")) {
            dictFound = true;
            break;
        }
        if (ieq(line, "<dict/>")) {
            // A property list whose top dict is empty, as libplist writes
            // it: an empty tree, saved with an opening "<dict>".
            root->Load(nullptr, "root", false, nullptr, m_errors, false);
            return;
        }
    }
    if (reader.failed())
        return;
    if (!dictFound) {
        if (m_isBinary)
            m_binaryUnread = true;
        m_damaged = true;
        m_noRootLine = true;
        setError(true, "Not a plist file");
        return;
    }
    m_errors->repeatedKey = false;
    m_errors->firstRepeatedKey.clear();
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
    } else if (m_errors->otherLayout) {
        // The lines ran out before the root's end tag, a value never saw its
        // own, or a line held what the writer never writes: a file cut short,
        // or one laid out otherwise than these lines show (a comment over
        // several lines, elements a blank apart, a CDATA section). Nothing of
        // what was read is used; a file is read again as another layout,
        // which tells one from the other.
        root = std::make_shared<plistDict>();
        if (m_isBinary)
            m_binaryUnread = true;
        m_damaged = true;
        m_noRootLine = true;
        setError(true, "Not a plist file");
    }
}

// ---------------------------------------------------------------------------
// Writing

void plist::writeLines(plistLineWriter& out) const
{
    // The file's own lines before its root are kept when they make a
    // well-formed start of a plist document; otherwise (a file that was no
    // property list, a root without a plist element around it) the standard
    // ones take their place, so the file written is always one.
    const bool ownHeaders =
        !m_headers.empty() && (ieq(m_headers.back(), "<dict/>") || ieq(m_headers.back(), "<dict>"));
    std::vector<std::string> prolog;
    if (ownHeaders)
        prolog.assign(m_headers.begin(), m_headers.end() - 1);
    if (!ownHeaders || !plistProlog::isWellFormed(prolog)) {
        const std::vector<std::string>& standard = standardHeaders();
        prolog.assign(standard.begin(), standard.end() - 1);
    }
    for (const std::string& line : prolog)
        out.line(line);
    // The root is written as what it is.
    const bool arrayRoot = root->isArray();
    out.line(arrayRoot ? "<array>" : "<dict>");
    root->Write(out, 1);
    out.line(arrayRoot ? "</array>" : "</dict>");
    out.line("</plist>");
}

bool plist::writeTo(const fs::path& target)
{
    platform::FileReplacement replacement(target, m_permissions);
    std::FILE* file = replacement.stream();
    if (!file)
        return false;
    plistLineWriter out(file);
    writeLines(out);
    return out.finish() && replacement.commit();
}

// Writes the XML copy, then converts the same text to the binary format and
// replaces the original with it; every write is checked, so a full disk
// leaves the original as it was.
bool plist::saveBinary()
{
    std::string text;
    try {
        plistLineWriter out;
        writeLines(out);
        text = out.text();
    } catch (const std::bad_alloc&) {
        setError(true, "Could not open file for saving");
        return false;
    }
    const fs::perms privateToUser = fs::perms::owner_read | fs::perms::owner_write;
    if (!platform::replaceFile(m_savePath, text, privateToUser)) {
        setError(true, "Could not open file for saving");
        return false;
    }
    const plistBinary::Conversion binary = plistBinary::fromXml(text);
    if (binary.outcome != plistBinary::Outcome::Converted || !platform::replaceFile(m_org, binary.text, m_permissions)) {
        setError(true, "Could not convert " + m_org.string() + " to the binary format");
        return false;
    }
    return true;
}

void plist::Save(bool cleanup)
{
    m_saveFailed = true;
    if (m_unreadable) {
        // What could not be read is not known, so it is never replaced.
        setError(true, "Could not read " + (m_isBinary ? m_org : m_savePath).string() + "; not saved");
    } else if (m_isBinary && m_binaryUnread) {
        // Never replace a binary file by a copy that was not read.
        setError(true, "Could not read " + m_org.string() + "; not saved");
    } else if (m_isBinary) {
        m_saveFailed = !saveBinary();
    } else if (m_savePath.empty() || !writeTo(m_savePath)) {
        setError(true, "Could not open file for saving");
    } else {
        m_saveFailed = false;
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
