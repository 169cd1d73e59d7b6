// Structure of a node: children, element lookup, key order and the key walk.

#include "PlistTestSupport.h"

#include "plist/plistText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using plisttest::readBody;

namespace {

// Checks how a plist node holds its children, how keys are looked up, listed and walked, and what
// is reported when a call is refused. Some tests use a bare node on the stack; those concerned
// with parents or errors take a shared root from ownedRoot, which hands a fresh error state to the
// reader so that a refusal can be read back in the test. The walk helper drives the cursor in the
// order it needs. The last part runs a table of texts through plistText::decodeEntities.
std::shared_ptr<plistDict> ownedRoot(std::shared_ptr<plistErrorState>& errors)
{
    errors = std::make_shared<plistErrorState>();
    return readBody("</dict>\n", errors);
}

TEST(plistNode, NewNodeIsAnEmptyDict)
{
    plistDict node;
    EXPECT_EQ(node.count(), 0);
    EXPECT_FALSE(node.Exists("a"));
    EXPECT_EQ(node.index(0), nullptr);
    EXPECT_FALSE(node.isArray());
    EXPECT_EQ(node.indexOf, -1);
    EXPECT_EQ(node.name(), "");
    EXPECT_EQ(node.GetType("a"), "");
}

// child() both finds and creates: the first call adds an empty dict under the spelling given, and
// later calls in any case return that same object, so the count stays at 1.
TEST(plistNode, ChildAddsOneEmptyDictFoundInAnyCase)
{
    std::shared_ptr<plistErrorState> errors;
    auto root = ownedRoot(errors);
    auto teams = root->child("Teams");
    ASSERT_NE(teams, nullptr);
    EXPECT_EQ(root->count(), 1);
    EXPECT_EQ(root->GetType("teams"), "dict");
    EXPECT_EQ(root->child("Teams"), teams);
    EXPECT_EQ(root->child("TEAMS"), teams);
    EXPECT_EQ(root->count(), 1);
    EXPECT_EQ(teams->name(), "Teams");
    EXPECT_EQ(teams->parent(), root);
    EXPECT_EQ(teams->errorState(), errors);
    EXPECT_FALSE(errors->error);
}

// Unlike child(), AddChild refuses a key already held, comparing without case: "teams" collides
// with "Teams", and the message carries the spelling of the refused call.
TEST(plistNode, AddChildOnExistingKeyIsRefused)
{
    std::shared_ptr<plistErrorState> errors;
    auto root = ownedRoot(errors);
    root->AddChild("Teams");
    root->AddChild("teams");
    EXPECT_TRUE(errors->error);
    EXPECT_EQ(errors->errorMessage, "Child exists: teams already exists");
    EXPECT_EQ(root->count(), 1);
    // A later call that succeeds clears the flag, so an error has to be looked at before the next
    // change.
    root->AddChild("Other");
    EXPECT_FALSE(errors->error);
}

TEST(plistNode, ChildOfPlainValueIsDetachedNodeAndTreeUnchanged)
{
    std::shared_ptr<plistErrorState> errors;
    auto root = ownedRoot(errors);
    root->SetString("k", "text");
    // child() does not turn a string into a container. It reports the error yet still returns a
    // usable node, so chained calls can go on without a null check.
    auto node = root->child("k");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(errors->error);
    EXPECT_EQ(errors->errorMessage, "Child exists: k already exists");
    EXPECT_EQ(root->GetType("k"), "string");
    EXPECT_EQ(root->count(), 1);
    // The detached node can be read and written without touching the tree.
    EXPECT_EQ(node->GetString("x", "d"), "d");
    EXPECT_EQ(errors->errorMessage, "Child exists: k already exists");
    EXPECT_EQ(root->GetValue("k"), "text");
}

TEST(plistNode, FindChildAndChildOrEmptyLeaveTreeAndErrorsAlone)
{
    std::shared_ptr<plistErrorState> errors;
    auto root = ownedRoot(errors);
    root->SetString("k", "text");
    auto teams = root->child("Teams");
    // An error is planted first because a lookup that cleared or replaced it would otherwise go
    // unnoticed.
    root->SetError(true, "earlier");
    EXPECT_EQ(root->findChild("TEAMS"), teams);
    EXPECT_EQ(root->childOrEmpty("teams"), teams);
    for (const char* key : {"k", "missing"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(root->findChild(key), nullptr);
        auto empty = root->childOrEmpty(key);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->count(), 0);
        EXPECT_EQ(empty->parent(), nullptr);
    }
    EXPECT_EQ(root->count(), 2);
    EXPECT_EQ(root->GetType("k"), "string");
    EXPECT_TRUE(errors->error);
    EXPECT_EQ(errors->errorMessage, "earlier");
}

TEST(plistNode, IndexFindsContainerElementsOnly)
{
    auto root = readBody("<key>a</key>\n<array>\n<string>s0</string>\n<string>s1</string>\n<dict>\n"
                         "<key>x</key><integer>1</integer>\n</dict>\n<string>s3</string>\n</array>\n</dict>\n");
    auto array = root->child("a");
    ASSERT_TRUE(array->isArray());
    ASSERT_NE(array->index(2), nullptr);
    EXPECT_EQ(array->index(2)->GetInteger("x"), 1);
    EXPECT_EQ(array->index(2)->name(), "2");
    // Element 1 exists but is a string, so index() gives null for it just as for numbers out of
    // range; count() still includes it.
    EXPECT_EQ(array->index(1), nullptr);
    EXPECT_EQ(array->index(-1), nullptr);
    EXPECT_EQ(array->index(9), nullptr);
    EXPECT_EQ(array->count(), 4);
    // Starting from -1, the lines of s0, s1, the dict's opening, s3 and the array's end tag raise
    // it to 4; the lines inside the dict are read by the dict itself.
    EXPECT_EQ(array->indexOf, 4); // one per line read, the end tag's line included
}

// Collects the keys with the node's own cursor, so a walk already under way on that node is lost.
// The key has to be taken before MoveNext. MoveFirst leaves eof false even on an empty node, which
// therefore yields one empty key.
std::vector<std::string> walk(plistDict& node)
{
    std::vector<std::string> keys;
    node.MoveFirst();
    while (!node.eof) {
        keys.push_back(node.CurrentKey());
        node.MoveNext();
    }
    return keys;
}

TEST(plistNode, WalkFollowsInsertionOrder)
{
    plistDict node;
    node.SetString("a", "1");
    node.AddChild("b");
    node.SetInteger("c", 3);
    EXPECT_EQ(walk(node), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(node.eof);
    EXPECT_EQ(node.currentIndex, 0);
}

TEST(plistNode, WalkOverEmptyNodeRunsOnceWithEmptyKey)
{
    plistDict node;
    EXPECT_EQ(walk(node), std::vector<std::string>{""});
    EXPECT_EQ(node.count(), 0);
}

TEST(plistNode, MoveLastThenNext)
{
    plistDict node;
    node.SetString("a", "1");
    node.SetString("b", "2");
    node.SetString("c", "3");
    node.MoveFirst();
    node.MoveLast();
    EXPECT_EQ(node.CurrentKey(), "c");
    EXPECT_FALSE(node.eof);
    node.MoveNext();
    EXPECT_TRUE(node.eof);

    plistDict empty;
    // On an empty node MoveLast sets eof at once, whereas MoveFirst leaves it false.
    empty.MoveLast();
    EXPECT_EQ(empty.CurrentKey(), "");
    EXPECT_TRUE(empty.eof);
}

TEST(plistNode, KeysFollowTheOrderAndLeaveAWalkInProgress)
{
    plistDict node;
    node.SetString("a", "1");
    node.AddChild("B");
    node.SetInteger("c", 3);
    node.MoveFirst();
    node.MoveNext();
    EXPECT_EQ(node.keys(), (std::vector<std::string>{"a", "B", "c"}));
    EXPECT_EQ(node.CurrentKey(), "B");
    EXPECT_FALSE(node.eof);

    // Unlike the walk, an empty node lists no key at all.
    plistDict empty;
    EXPECT_TRUE(empty.keys().empty());
    EXPECT_FALSE(empty.eof);
}

TEST(plistNode, GetTypeAndExistsCoverAllKinds)
{
    auto root = readBody("<key>d</key><dict/>\n<key>a</key><array/>\n<key>s</key><string>x</string>\n</dict>\n");
    EXPECT_EQ(root->GetType("d"), "dict");
    EXPECT_EQ(root->GetType("A"), "array");
    EXPECT_EQ(root->GetType("s"), "string");
    EXPECT_EQ(root->GetType("missing"), "");
    EXPECT_TRUE(root->Exists("d"));
    EXPECT_TRUE(root->Exists("S"));
    EXPECT_FALSE(root->Exists("missing"));
}

TEST(plistNode, ManyKeysKeepOrderAndCaseFolding)
{
    plistDict node;
    const int n = 2000;
    for (int i = 0; i < n; ++i)
        node.SetInteger("Key" + std::to_string(i), i);
    EXPECT_EQ(node.count(), n);
    EXPECT_EQ(node.GetInteger("KEY1234"), 1234);
    // Removing the first key and one in the middle must keep order and lookup in step: 1998 keys
    // are left, the walk starts at Key1 and key1999 still finds its own value.
    node.Remove("key0");
    node.Remove("KEY1000");
    EXPECT_EQ(node.count(), n - 2);
    EXPECT_FALSE(node.Exists("Key1000"));
    EXPECT_EQ(node.GetInteger("key1999"), 1999);
    node.MoveFirst();
    EXPECT_EQ(node.CurrentKey(), "Key1");
    node.MoveLast();
    EXPECT_EQ(node.CurrentKey(), "Key1999");
}

TEST(plistNode, ErrorsShownWhileDebugIsOn)
{
    std::shared_ptr<plistErrorState> errors;
    auto root = ownedRoot(errors);
    std::vector<std::string> shown;
    // The callback runs just while debug is set: the second AddChild below is refused silently,
    // the third passes its message on.
    errors->showMessage = [&shown](const std::string& m) { shown.push_back(m); };
    root->AddChild("a");
    root->AddChild("a");
    EXPECT_TRUE(shown.empty());
    errors->debug = true;
    root->AddChild("a");
    EXPECT_EQ(shown, std::vector<std::string>{"Child exists: a already exists"});
}

// --- decodeEntities ---------------------------------------------------------

struct DecodeCase {
    std::string in;
    std::string out;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << "text " << c.in;
}

class plistEntityDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(plistEntityDecode, Decodes)
{
    EXPECT_EQ(plistText::decodeEntities(GetParam().in), GetParam().out);
}

// The amp entity is replaced before lt: "&amp;lt;" first becomes "&lt;" and then "<". It is not
// applied to its own result, so "&amp;amp;" stops at "&amp;". Names are case-sensitive and need
// their semicolon, and the numeric reference stays as it is.
INSTANTIATE_TEST_SUITE_P(Entities, plistEntityDecode,
    ::testing::Values(DecodeCase{"a&amp;b", "a&b"}, DecodeCase{"&apos;x&apos;", "'x'"},
        DecodeCase{"say &quot;hi&quot;", "say \"hi\""}, DecodeCase{"1 &lt; 2 &gt; 0", "1 < 2 > 0"},
        DecodeCase{"&amp;lt;", "<"}, DecodeCase{"&amp;amp;", "&amp;"}, DecodeCase{"&AMP; &lt &#60;", "&AMP; &lt &#60;"},
        DecodeCase{"", ""}, DecodeCase{"plain text", "plain text"}));

} // namespace
