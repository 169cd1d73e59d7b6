// Array building, removing, moving, copying, renaming and paths.

#include "PlistTestSupport.h"

#include <gtest/gtest.h>

using plisttest::describe;
using plisttest::readBody;

namespace {

// Drives edits on an in-memory tree and checks the result as describe's one-line text together
// with the last errorMessage. Each test starts from a fresh root, parsed from a body that holds
// nothing but the closing dict tag, and one error state reached by the root and by the children
// taken from it. The array helper adds an array to the root and returns the child to fill. Refused
// edits are checked twice, for their message and for a tree left as it was.
struct plistFixture : ::testing::Test {
    std::shared_ptr<plistErrorState> errors = std::make_shared<plistErrorState>();
    std::shared_ptr<plistDict> root = readBody("</dict>\n", errors);

    std::shared_ptr<plistDict> array(const std::string& key)
    {
        root->AddArray(key);
        return root->child(key);
    }
};

using plistArrays = plistFixture;

TEST_F(plistArrays, AppendsNumberElementsInOrder)
{
    // One append of each kind. An element's key is its position written as text, so the eight
    // calls yield the keys 0 to 7.
    auto a = array("a");
    a->AppendString("x");
    a->AppendInteger(-3);
    a->AppendBoolean(false);
    a->AppendDouble(1.5);
    a->AppendData("QUJD");
    a->AppendDate(plistDate{2014, 6, 5, 9, 5, 0, 2.0});
    a->AppendDict();
    a->AppendArray();
    EXPECT_EQ(describe(*a), "0:string=x 1:integer=-3 2:boolean=false 3:real=1.5 4:data=QUJD "
                            "5:date=2014-06-05T09:05:00Z 6:dict{} 7:array{}");
    // indexOf holds the last number given out, not the count: 7 after eight appends. The next
    // append takes indexOf plus one.
    EXPECT_EQ(a->indexOf, 7);
    EXPECT_EQ(a->count(), 8);
    EXPECT_DOUBLE_EQ(a->GetReal("3"), 1.5);
    // The stored text has no place for the last field of plistDate, so the 2.0 that was appended
    // reads back as 0.0.
    const plistDate d = a->GetDate("5");
    EXPECT_EQ(d, (plistDate{2014, 6, 5, 9, 5, 0, 0.0}));
    auto dictElement = a->index(6);
    ASSERT_NE(dictElement, nullptr);
    EXPECT_EQ(dictElement->name(), "6");
    EXPECT_FALSE(dictElement->isArray());
    EXPECT_EQ(dictElement->parent(), a);
    a->index(7)->AppendString("inner");
    EXPECT_FALSE(errors->error);
    // Element 6 is a dict, so the append is refused. The message names the element by its number
    // and lands in the state shared with the root.
    dictElement->AppendString("refused");
    EXPECT_EQ(errors->errorMessage, "6 is not an array");
    EXPECT_EQ(dictElement->count(), 0);
}

TEST_F(plistArrays, AppendAfterFileElementsTakesNextNumber)
{
    // Elements that come from parsed text must advance the numbering too. Five are read as 0 to 4,
    // so the append has to land on 5.
    auto r = readBody("<key>a</key>\n<array>\n<integer>0</integer>\n<integer>1</integer>\n<integer>2</integer>\n"
                      "<integer>3</integer>\n<integer>4</integer>\n</array>\n</dict>\n");
    auto a = r->child("a");
    a->AppendString("five");
    EXPECT_EQ(a->GetValue("5"), "five");
}

TEST_F(plistArrays, AppendAfterGapNeverReplacesAnElement)
{
    auto a = array("a");
    a->AppendString("a0");
    a->AppendString("a1");
    a->AppendString("a2");
    a->Remove(std::string("1")); // by key: no renumbering
    // Two elements remain, under 0 and 2. Numbering by count would choose 2 and overwrite a2;
    // numbering after the highest key gives 3.
    a->AppendString("new");
    EXPECT_EQ(describe(*a), "0:string=a0 2:string=a2 3:string=new");
}

TEST_F(plistArrays, DictRefusesAppendsAndAddArrayRefusesExistingKey)
{
    root->AppendString("x");
    EXPECT_EQ(errors->errorMessage, "root is not an array");
    EXPECT_FALSE(root->CheckArray());
    EXPECT_EQ(root->count(), 0);
    EXPECT_TRUE(root->AddArray("list"));
    // The refusal of the append above no longer shows once AddArray has succeeded.
    EXPECT_FALSE(errors->error);
    // Keys are compared without regard to letter case, so LIST collides with list. The message
    // repeats the key as the caller spelled it.
    EXPECT_FALSE(root->AddArray("LIST"));
    EXPECT_EQ(errors->errorMessage, "Array exists: LIST already exists");
    EXPECT_EQ(root->count(), 1);
    EXPECT_TRUE(root->child("list")->CheckArray());
}

using plistEditing = plistFixture;

TEST_F(plistEditing, RemoveElementRenumbers)
{
    // Parses a new tree on each call, so one removal cannot influence the next. Only the array is
    // held; the root around it is a temporary.
    auto build = [this] {
        auto a = readBody("<key>a</key>\n<array>\n<string>A</string>\n<dict>\n<key>x</key><integer>1</integer>\n"
                          "</dict>\n<string>B</string>\n</array>\n</dict>\n",
            errors)
                     ->child("a");
        return a;
    };
    auto a = build();
    // The integer overload removes by position and closes the gap: 1 becomes 0 and 2 becomes 1. A
    // container that shifts must have its own name changed as well, not just its key.
    a->Remove(0);
    EXPECT_EQ(describe(*a), "0:dict{x:integer=1} 1:string=B");
    ASSERT_NE(a->index(0), nullptr);
    EXPECT_EQ(a->index(0)->name(), "0");

    a = build();
    a->Remove(1);
    EXPECT_EQ(describe(*a), "0:string=A 1:string=B");
    // Position 1 now holds the plain string B, and index returns containers only, so the result is
    // null although the element exists.
    EXPECT_EQ(a->index(1), nullptr);

    a->Remove(3);
    EXPECT_EQ(errors->errorMessage, "Subscript out of range");
    a->Remove(-1);
    EXPECT_EQ(errors->errorMessage, "Subscript out of range");
    EXPECT_EQ(a->count(), 2);

    root->SetString("s", "x");
    // Removal by position is for arrays; the dict refuses it even though it holds one entry.
    root->Remove(0);
    EXPECT_EQ(errors->errorMessage, "root is not an array");
    EXPECT_TRUE(root->Exists("s"));
}

TEST_F(plistEditing, RemoveKeyDropsChild)
{
    auto teams = root->child("Teams");
    teams->SetString("x", "1");
    root->Remove("teams");
    EXPECT_FALSE(root->Exists("Teams"));
    // child creates a dict where the key is absent, so this call puts an empty Teams back. That is
    // why the count below is 1 and not 0.
    EXPECT_EQ(root->child("Teams")->count(), 0);
    root->Remove("nothing");
    EXPECT_EQ(root->count(), 1);
}

TEST_F(plistEditing, AbsolutePath)
{
    auto matches = root->child("Matches");
    matches->AddChild("12");
    EXPECT_EQ(root->AbsolutePath(), ":root");
    EXPECT_EQ(matches->child("12")->AbsolutePath(), ":root:Matches:12");
    // A node named root, letter case aside, ends the walk upwards. The path of x therefore starts
    // afresh at :root instead of running through Matches and 12.
    auto upper = matches->child("12")->child("Root");
    EXPECT_EQ(upper->child("x")->AbsolutePath(), ":root:x");
    plistDict loose;
    EXPECT_EQ(loose.AbsolutePath(), ":");
}

TEST_F(plistEditing, CopyIsDeepAndKeepsOrderAndKinds)
{
    auto teams = root->child("Teams");
    teams->SetString("b", "2");
    teams->child("inner")->SetInteger("n", 5);
    teams->AddArray("list");
    teams->child("list")->AppendString("p");
    teams->child("list")->AppendDict();
    teams->SetString("a", "1");
    teams->SetDouble("r", 3.14159); // stored "3.1"
    auto other = readBody("<key>pi</key><real>3.14159265</real>\n</dict>\n");
    // Copying takes the stored text and not a parsed number. Passing through SetDouble would cut
    // 3.14159265 to 3.1, as happens to r above.
    other->Copy("pi", root);
    EXPECT_EQ(root->GetValue("pi"), "3.14159265"); // numbers keep their text

    auto target = std::make_shared<plistDict>();
    root->Copy("Teams", target);
    EXPECT_EQ(describe(*target->child("Teams")), describe(*teams));
    EXPECT_EQ(describe(*teams), "b:string=2 inner:dict{n:integer=5} list:array{0:string=p 1:dict{}} a:string=1 r:real=3.1");
    EXPECT_NE(target->child("Teams"), teams);
    EXPECT_TRUE(root->Exists("Teams"));
}

TEST_F(plistEditing, MoveIntoArrayAppendsAndRemovesSource)
{
    auto a = array("a");
    a->AppendString("first");
    root->child("d")->SetString("k", "v");
    // An array destination ignores the source key: d arrives under the next number, 1, after the
    // element already there.
    root->Move("d", a);
    EXPECT_FALSE(root->Exists("d"));
    EXPECT_EQ(describe(*a), "0:string=first 1:dict{k:string=v}");
}

TEST_F(plistEditing, MovedTextsArriveDecoded)
{
    // SetString keeps the entity as literal text; the move to another tree resolves it to a plain
    // ampersand.
    root->SetString("s", "a &amp; b");
    auto target = std::make_shared<plistDict>();
    root->Move("s", target);
    EXPECT_EQ(target->GetValue("s"), "a & b");
    EXPECT_FALSE(root->Exists("s"));
}

TEST_F(plistEditing, MoveFromArraySourceRenumbers)
{
    auto a = array("a");
    a->AppendString("x");
    a->AppendString("y");
    a->AppendString("z");
    auto target = std::make_shared<plistDict>();
    // The fourth argument names the key in the target. Taking an element out of an array by a move
    // closes the gap, unlike Remove with a string key.
    a->Move("0", target, true, "moved");
    EXPECT_EQ(target->GetValue("moved"), "x");
    EXPECT_EQ(describe(*a), "0:string=y 1:string=z");
}

TEST_F(plistEditing, RenameMovesEntryToTheEnd)
{
    root->SetString("old", "v");
    root->SetString("other", "w");
    // The value is entered under the new key behind the existing entries, so new follows other
    // although old came first.
    root->Rename("old", "new");
    EXPECT_EQ(describe(*root), "other:string=w new:string=v");
    root->Rename("new", "OTHER");
    EXPECT_EQ(errors->errorMessage, "Key OTHER already exists.");
    EXPECT_EQ(describe(*root), "other:string=w new:string=v");
    root->Rename("new", ""); // onto its own key: kept
    EXPECT_EQ(describe(*root), "other:string=w new:string=v");
}

TEST_F(plistEditing, RefusedMovesKeepTheSource)
{
    // Destination missing, source missing.
    root->SetString("s", "x");
    root->Move("s", nullptr);
    EXPECT_EQ(errors->errorMessage, "Destination is nil");
    root->Move("missing", root);
    EXPECT_EQ(errors->errorMessage, "Source does not exist.");

    // A plain value onto a key of another type.
    auto target = readBody("<key>s</key><integer>1</integer>\n</dict>\n", errors);
    root->Move("s", target);
    EXPECT_EQ(errors->errorMessage, "Type Mismatch: s is a integer");
    // The source may be dropped only after the destination has accepted the value; otherwise a
    // refusal would lose it from both trees.
    EXPECT_EQ(root->GetValue("s"), "x");
    EXPECT_EQ(target->GetValue("s"), "1");

    // A container onto a plain value.
    root->child("d")->SetString("k", "v");
    auto plain = readBody("<key>d</key><string>text</string>\n</dict>\n", errors);
    root->Move("d", plain);
    EXPECT_EQ(errors->errorMessage, "Child exists: d already exists");
    EXPECT_EQ(plain->GetValue("d"), "text");
    EXPECT_EQ(root->child("d")->GetValue("k"), "v");
}

TEST_F(plistEditing, ContainerIntoItselfOrDescendantIsRefused)
{
    auto d = root->child("d");
    d->child("inner")->SetString("k", "v");
    // A dict moved into itself would be its own ancestor and no longer reachable from the root.
    // The copy below is refused for a destination further down as well.
    root->Move("d", d);
    EXPECT_EQ(errors->errorMessage, "Destination is inside d");
    root->Copy("d", d->child("inner"));
    EXPECT_EQ(errors->errorMessage, "Destination is inside d");
    EXPECT_EQ(describe(*root), "d:dict{inner:dict{k:string=v}}");
}

TEST_F(plistEditing, MergeIntoAncestorThatHoldsSourceIsRefused)
{
    // root.a.a: copying the inner "a" up onto root's "a" would merge it into
    // its own parent and then into itself.
    auto outer = root->child("a");
    auto inner = outer->child("a");
    inner->child("a")->SetString("k", "v");
    // The root is not inside the source, so testing the destination alone would let this pass. The
    // key a that the merge would go into is the source's own parent.
    outer->Copy("a", root);
    EXPECT_EQ(errors->errorMessage, "Destination is inside a");
}

TEST_F(plistEditing, MoveOntoOwnKeyDoesNothing)
{
    root->child("d")->SetString("k", "v");
    root->SetString("s", "x &amp; y");
    // Writing and then removing the source would delete the entry when both are the same key. The
    // entity left in s shows that the text was not decoded either.
    root->Move("d", root);
    root->Move("s", root);
    root->Copy("s", root);
    EXPECT_EQ(describe(*root), "d:dict{k:string=v} s:string=x &amp; y");
}

TEST_F(plistEditing, CopyIntoExistingContainerMergesKeys)
{
    root->child("d")->SetString("a", "1");
    auto target = std::make_shared<plistDict>();
    target->child("d")->SetString("b", "2");
    // The dict already under d is kept and filled up: b stays in front and a is added after it.
    root->Copy("d", target);
    EXPECT_EQ(describe(*target), "d:dict{b:string=2 a:string=1}");
}

TEST_F(plistEditing, CopySkipsEmptyContainersWithoutAddingKeys)
{
    root->AddChild("empty");
    root->AddArray("none");
    auto target = std::make_shared<plistDict>();
    // An empty dict and an empty array both arrive, each with its kind, and nothing is put inside
    // either of them.
    root->Copy("empty", target);
    root->Copy("none", target);
    EXPECT_EQ(describe(*target), "empty:dict{} none:array{}");
    EXPECT_EQ(root->child("empty")->count(), 0);
}

} // namespace
