#include "plist/plist.h"

#include "plist/PlistLineNormaliser.h"
#include "plist/plistBinary.h"
#include "plist/plistClipboard.h"
#include "plist/plistLineReader.h"
#include "plist/plistLineWriter.h"
#include "plist/plistProlog.h"
#include "plist/plistText.h"

#include "platform/system/FileContents.h"
#include "platform/system/FileReplacement.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <cstring>
#include <fstream>
#include <new>
#include <system_error>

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

std::unique_ptr<plist> plist::readThroughTransientFile(const fs::path& file, std::string_view bytes, bool* fromMemory,
                                                       int* writeError)
{
    std::unique_ptr<plist> data;
    if (writeError)
        *writeError = 0;
    if (!file.empty()) {
        platform::FileReplacement transient(file);
        if (transient.write(bytes) && transient.commit(platform::FileReplacement::Durability::Transient)) {
            data = std::make_unique<plist>(file);
            std::error_code ec;
            fs::remove(file, ec);
        } else if (writeError) {
            *writeError = transient.error();
        }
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

    // The file is read whole before any of it is parsed: what fails from
    // then on is the text itself, so a file that could not be opened or
    // read (no descriptor left, a failing disk) is never taken as damaged.
    platform::FileContents contents = platform::FileContents::read(source);
    if (contents.state() == platform::FileContents::State::Missing) {
        // An empty tree named "root" behind the standard headers, so Save
        // writes a whole file.
        setError(true, absoluteText(source) + " does not exist");
        for (const std::string& line : standardHeaders())
            m_headers.push_back(line);
        root->Load(nullptr, "root", false, nullptr, m_errors, false);
        return;
    }
    if (!contents.wasRead()) {
        setUnreadable(source, contents);
        return;
    }
    const std::string& bytes = contents.bytes();
    if (plistBinary::looksBinary(std::string_view(bytes).substr(0, 6))) {
        m_isBinary = true;
        m_org = file;
        m_savePath = file.parent_path() / (file.filename().string() + " temp");
        readBinary(contents, source);
        return;
    }
    plistLineReader reader(bytes);
    readFrom(reader);
    if (m_noRootLine)
        readOtherLayout(contents, source);
}

// A file that holds no root dictionary laid out one element per line may be
// a property list all the same, laid out otherwise (indented with blanks, on
// one line, as other tools write it): it is read rewritten one element per
// line, and the next Save writes it in the store's own layout. A key that a
// dict holds twice reads as in the store's own layout: the later value, and
// repeatedKey() says so. What is no well-formed property list with a
// dictionary at its root stays damaged, with the reason.
void plist::readOtherLayout(platform::FileContents& contents, const fs::path& source)
{
    const std::string& bytes = contents.bytes();
    std::string text;
    std::string problem;
    try {
        // Read from memory: no descriptor is needed any more.
        std::FILE* in = ::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
        if (!in) {
            contents.ranOutOfMemory();
            setUnreadable(source, contents);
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
            std::max<int64_t>(static_cast<int64_t>(bytes.size()), 1), maxElements,
            PlistLineNormaliser::RepeatedKeys::PassedOn);
        if (!normaliser.run(in))
            problem = normaliser.problem();
        std::fclose(in);
    } catch (const std::bad_alloc&) {
        contents.ranOutOfMemory();
        setUnreadable(source, contents);
        return;
    }
    if (!problem.empty()) {
        refuse("Not a plist file: " + problem);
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

// Converts the whole binary file in memory and reads the XML text. The XML
// copy beside the file is written for Save; a folder that takes no copy does
// not keep the file from being read.
void plist::readBinary(platform::FileContents& contents, const fs::path& source)
{
    std::error_code ec;
    // A copy left by an earlier run never stands for this file.
    fs::remove(m_savePath, ec);

    plistBinary::Conversion xml = plistBinary::toXml(contents.bytes(), plistDict::kMaxNestingDepth);
    switch (xml.outcome) {
    case plistBinary::Outcome::Converted:
        break;
    case plistBinary::Outcome::NotAPropertyList:
        refuse("Not a plist file");
        return;
    case plistBinary::Outcome::TooDeep:
        refuse("Damaged file: nested deeper than " + std::to_string(plistDict::kMaxNestingDepth) + " levels");
        return;
    case plistBinary::Outcome::TooLarge:
        refuse("Damaged file: its containers repeat into a tree larger than the file");
        return;
    case plistBinary::Outcome::OutOfMemory:
        contents.ranOutOfMemory();
        setUnreadable(source, contents);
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

void plist::setUnreadable(const fs::path& file, const platform::FileContents& contents)
{
    const std::string message = absoluteText(file) + " could not be read: " + contents.reason();
    m_unreadable = true;
    m_readError = contents.error();
    m_binaryUnread = m_isBinary;
    // Whatever its text looked like so far, what it holds is not known.
    m_damaged = false;
    m_headers.clear();
    root = std::make_shared<plistDict>();
    root->Load(nullptr, "root", false, nullptr, m_errors, false);
    setError(true, message);
}

// Every refusal of the text comes here. The text is in memory, read whole
// (a file's through FileContents): what is refused is damaged.
void plist::refuse(const std::string& message)
{
    if (m_isBinary)
        m_binaryUnread = true;
    m_damaged = true;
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
    if (!dictFound) {
        m_noRootLine = true;
        refuse("Not a plist file");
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
        if (m_errors->pastMaxValues)
            refuse("Damaged file: more than " + std::to_string(m_errors->maxValues) + " values");
        else
            refuse("Damaged file: nested deeper than " + std::to_string(plistDict::kMaxNestingDepth) + " levels");
    } else if (m_errors->otherLayout) {
        // The lines ran out before the root's end tag, a value never saw its
        // own, or a line held what the writer never writes: a file cut short,
        // or one laid out otherwise than these lines show (a comment over
        // several lines, elements a blank apart, a CDATA section). Nothing of
        // what was read is used; a file is read again as another layout,
        // which tells one from the other.
        root = std::make_shared<plistDict>();
        m_noRootLine = true;
        refuse("Not a plist file");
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
    if (!file) {
        m_saveError = replacement.error();
        return false;
    }
    plistLineWriter out(file);
    writeLines(out);
    if (!out.finish()) {
        m_saveError = out.error();
        return false;
    }
    if (!replacement.commit()) {
        m_saveError = replacement.error();
        return false;
    }
    return true;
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
        m_saveError = ENOMEM;
        setError(true, "Could not open file for saving");
        return false;
    }
    const fs::perms privateToUser = fs::perms::owner_read | fs::perms::owner_write;
    platform::FileReplacement copy(m_savePath, privateToUser);
    if (!copy.write(text) || !copy.commit()) {
        m_saveError = copy.error();
        setError(true, "Could not open file for saving");
        return false;
    }
    const plistBinary::Conversion binary = plistBinary::fromXml(text);
    if (binary.outcome != plistBinary::Outcome::Converted) {
        setError(true, "Could not convert " + m_org.string() + " to the binary format");
        return false;
    }
    platform::FileReplacement original(m_org, m_permissions);
    if (!original.write(binary.text) || !original.commit()) {
        m_saveError = original.error();
        setError(true, "Could not convert " + m_org.string() + " to the binary format");
        return false;
    }
    return true;
}

void plist::Save(bool cleanup)
{
    m_saveFailed = true;
    m_saveError = 0;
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
