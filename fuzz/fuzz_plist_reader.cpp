// Feeds arbitrary bytes to the property-list line reader, then writes, dumps,
// walks, reads typed values from and copies the tree it built. Nothing may
// crash, hang, leak or trip a sanitizer.

#include "plist/plistDict.h"
#include "plist/plistLineReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

void exercise(const std::shared_ptr<plistDict>& root)
{
    std::vector<std::shared_ptr<plistDict>> pending{root};
    std::size_t visited = 0;
    while (!pending.empty() && visited < 2000) {
        std::shared_ptr<plistDict> node = pending.back();
        pending.pop_back();
        ++visited;
        node->MoveFirst();
        while (!node->eof) {
            const std::string key = node->CurrentKey();
            const std::string type = node->GetType(key);
            if (type == "dict" || type == "array") {
                pending.push_back(node->child(key));
            } else if (!key.empty()) {
                (void)node->GetString(key);
                (void)node->GetInteger(key);
                (void)node->GetDouble(key);
                (void)node->GetDate(key, plistDate{});
                if (type == "boolean")
                    (void)node->GetBoolean(key);
            }
            node->MoveNext();
        }
        (void)node->AbsolutePath();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto errors = std::make_shared<plistErrorState>();
    auto root = std::make_shared<plistDict>();
    {
        plistLineReader in(text);
        root->Load(&in, "root", false, nullptr, errors, true);
    }

    // Write and read back what was written.
    const std::string written = root->WriteText(1);
    std::string dump;
    root->Dump(1, dump);
    auto again = std::make_shared<plistDict>();
    {
        plistLineReader in(written);
        again->Load(&in, "root", false, nullptr, errors, true);
    }

    // Copy every entry into a fresh tree, walk both with typed reads, then
    // edit the copy.
    auto copy = std::make_shared<plistDict>();
    for (int32_t i = 0; i < root->count() && i < 64; ++i) {
        root->MoveFirst();
        root->currentIndex = i;
        root->Copy(root->CurrentKey(), copy);
    }
    exercise(root);
    exercise(copy);
    if (copy->count() > 0) {
        copy->MoveFirst();
        const std::string key = copy->CurrentKey();
        copy->Rename(key, key + "_renamed");
        copy->Move(key + "_renamed", again);
    }
    for (int32_t i = 0; i < again->count() && i < 16; ++i) {
        again->MoveFirst();
        again->currentIndex = i;
        auto node = again->index(i);
        if (node && node->isArray() && node->count() > 0)
            node->Remove(0);
    }
    return 0;
}
