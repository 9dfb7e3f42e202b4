// Ownership and names of components, collections and string lists.
#include "TestComponents.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The message of the EListError that call raises.
std::string ListError(const std::function<void()>& call) {
    // Runs call and returns the message of the EListError it raises; a call that raises nothing
    // gives "no error", which no index message equals, and any other exception passes out and
    // fails the test.
    try {
        call();
    } catch (const EListError& e) {
        return e.Message();
    }
    return "no error";
}

// Counts its destructions.
class TCountedComponent : public TComponent {
public:
    // Keeps a pointer to the test's counter, so the counter must outlive the component; the owner
    // goes to TComponent, which is how the owner comes to count it and later free it.
    TCountedComponent(TComponent* owner, int& destroyed) : TComponent(owner), destroyed_(&destroyed) {}
    ~TCountedComponent() override { ++*destroyed_; }

private:
    int* destroyed_;
};

} // namespace

// Form owns a and one more component, and a owns the third; ComponentCount counts direct children
// only, giving 2 and 1, and freeing form at the end of the block reaches the grandchild through a,
// for a total of 3.
TEST(Components, TheOwnerFreesWhatItOwns) {
    int destroyed = 0;
    {
        TForm form(nullptr);
        auto* a = new TCountedComponent(&form, destroyed);
        new TCountedComponent(a, destroyed);
        new TCountedComponent(&form, destroyed);
        EXPECT_EQ(form.ComponentCount(), 2);
        EXPECT_EQ(a->ComponentCount(), 1);
        EXPECT_EQ(a->Owner(), &form);
    }
    EXPECT_EQ(destroyed, 3);
}

TEST(Components, DeletingAnOwnedComponentTakesItOutOfItsOwner) {
    TForm form(nullptr);
    auto* first = new TTestLabel(&form);
    auto* second = new TTestLabel(&form);
    // Deleting first takes it out of form's list, or form would free it again when the test ends;
    // second then moves to index 0.
    delete first;
    ASSERT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), second);
}

TEST(Components, FindComponentSearchesTheOwnedByNameWithoutRegardToCase) {
    TForm form(nullptr);
    form.SetName("MainForm");
    auto* button = new TTestLabel(&form);
    button->SetName("LanguagesBTN");
    auto* inner = new TTestLabel(button);
    inner->SetName("Inner");

    EXPECT_EQ(form.FindComponent("languagesbtn"), button);
    EXPECT_EQ(form.FindComponent("LanguagesBTN"), button);
    // Lookup covers only what form owns directly: Inner belongs to button, and form's own name is
    // not among its components either.
    EXPECT_EQ(form.FindComponent("Inner"), nullptr);
    EXPECT_EQ(form.FindComponent("MainForm"), nullptr);
    EXPECT_EQ(form.FindComponent(""), nullptr);
    // Names are compared whole: a trailing space gives no match, and an empty name matches
    // nothing.
    EXPECT_EQ(form.FindComponent("LanguagesBTN "), nullptr);
}

TEST(Components, FindComponentFollowsRenamesAndDeparturesOfTheOwned) {
    TForm form(nullptr);
    auto* label = new TTestLabel(&form);
    label->SetName("Label1");
    // Changing only the case of a name keeps the component findable under any case of the new
    // spelling.
    label->SetName("LABEL1");
    EXPECT_EQ(form.FindComponent("label1"), label);
    label->SetName("Caption2");
    EXPECT_EQ(form.FindComponent("Label1"), nullptr);
    EXPECT_EQ(form.FindComponent("caption2"), label);
    // The old name is free again.
    auto* other = new TTestLabel(&form);
    other->SetName("Label1");
    EXPECT_EQ(form.FindComponent("Label1"), other);
    // An empty name takes label out of name lookup but, as the last checks show, leaves it in
    // form's list.
    label->SetName("");
    EXPECT_EQ(form.FindComponent("Caption2"), nullptr);
    delete other;
    EXPECT_EQ(form.FindComponent("Label1"), nullptr);
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), label);
}

TEST(Components, NamesAreIdentifiersUniqueAmongTheOwned) {
    TForm form(nullptr);
    auto* a = new TTestLabel(&form);
    auto* b = new TTestLabel(&form);
    a->SetName("Label1");
    // Re-casing a's own name is no clash with itself; a clash is only with another component of
    // the same owner, compared without regard to case, as the first case shows.
    a->SetName("LABEL1");
    b->SetName("_Label2");
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"label1", "A component named label1 already exists"},
        {"1Label", "'1Label' is not a valid component name"},
        {"Label 3", "'Label 3' is not a valid component name"},
        {"Label.3", "'Label.3' is not a valid component name"},
    };
    // Each case must raise EComponentError; one that does not is reported by its name and the loop
    // goes on. A leading digit, a space and a dot are refused, while the leading underscore of
    // "_Label2" passed.
    for (const Case& c : cases) {
        try {
            b->SetName(c.name);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // None of the refused names took effect.
    EXPECT_EQ(b->Name(), "_Label2");
    b->SetName("");
    EXPECT_EQ(b->Name(), "");
}

TEST(Components, IndexErrorsAndTheTag) {
    TForm form(nullptr);
    new TTestLabel(&form);
    // With one component only index 0 is valid; both sides out of range raise, and the message
    // carries the index as passed.
    EXPECT_EQ(ListError([&] { form.Components(1); }), "List index out of bounds (1)");
    EXPECT_EQ(ListError([&] { form.Components(-1); }), "List index out of bounds (-1)");
    // Tag is set through its published property record rather than through a setter, and Tag()
    // reads the same value back.
    SetOrdProp(form, *GetPropInfo(&form, "Tag"), 42);
    EXPECT_EQ(form.Tag(), 42);
}

TEST(Components, AReferenceToADeletedSiblingIsCleared) {
    TForm form(nullptr);
    auto* kinds = new TTestKinds(&form);
    auto* buddy = new TTestLabel(&form);
    kinds->Buddy = buddy;
    // No FreeNotification was made, yet deleting buddy reaches the Notification of kinds, its
    // sibling under form, which clears Buddy.
    delete buddy;
    EXPECT_EQ(kinds->Buddy, nullptr);
}

// Keeps the components that it was told of.
class TWatcher : public TComponent {
public:
    using TComponent::TComponent;
    // Every component this watcher was told was removed, in order; the pointers may point at freed
    // memory and are only compared.
    std::vector<TComponent*> removed;

protected:
    // The base handling runs first, then only removals are recorded; other operations pass
    // through.
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == TOperation::opRemove)
            removed.push_back(component);
    }
};

TEST(Components, FreeNotificationTellsOfADestructionAcrossOwners) {
    // Watcher and watched have different owners, so only FreeNotification links them.
    TForm one(nullptr), other(nullptr);
    auto* watcher = new TWatcher(&one);
    auto* watched = new TTestLabel(&other);
    auto* forgotten = new TTestLabel(&other);
    watched->FreeNotification(watcher);
    watched->FreeNotification(watcher); // once is enough
    forgotten->FreeNotification(watcher);
    // RemoveFreeNotification undoes the link, so deleting forgotten below is silent.
    forgotten->RemoveFreeNotification(watcher);
    delete forgotten;
    EXPECT_TRUE(watcher->removed.empty());
    delete watched;
    // A single entry shows the repeated registration added no second notice.
    EXPECT_EQ(watcher->removed, std::vector<TComponent*>{watched});
}

TEST(Components, AFreeNotificationBindsBothWays) {
    TForm form(nullptr);
    auto* watched = new TWatcher(&form);
    {
        TWatcher watcher(nullptr);
        watched->FreeNotification(&watcher);
    }
    // The watcher's end is told to the watched one, which forgets it: deleting the watched one now
    // tells nobody (a dead watcher would be a use after free under the sanitizer).
    EXPECT_EQ(watched->removed.size(), 1u);
    // Freed by hand before form; a delete unlinks a component from its owner, so form won't free
    // it again.
    delete watched;
}

TEST(Collections, AddMakesItemsOfTheItemClass) {
    TTestHeader header(nullptr);
    TCollection* sections = header.Sections();
    EXPECT_EQ(&sections->ItemClass(), &TTestSection::ClassInfo);
    TCollectionItem* first = sections->Add();
    TCollectionItem* second = sections->Add();
    ASSERT_EQ(sections->Count(), 2);
    // Add made the item of the collection's item class, so the casts to TTestSection below match
    // the objects.
    EXPECT_STREQ(second->ClassName(), "TTestSection");
    EXPECT_EQ(sections->Items(0), first);
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(second->Collection(), sections);

    // Items publish their own properties.
    SetStrProp(*second, *GetPropInfo(second, "TEXT"), "Name");
    EXPECT_EQ(static_cast<TTestSection*>(second)->Text(), "Name");

    // Deleting an item takes it out of its collection and moves later items down: second goes from
    // index 1 to 0.
    delete first;
    EXPECT_EQ(sections->Count(), 1);
    EXPECT_EQ(second->Index(), 0);
}

TEST(Collections, IndexErrors) {
    TTestSections sections;
    sections.Add();
    EXPECT_EQ(ListError([&] { sections.Items(1); }), "List index out of bounds (1)");
    EXPECT_EQ(ListError([&] { sections.Items(-1); }), "List index out of bounds (-1)");
}

TEST(Collections, ChangesOfItemsReachTheUpdateHook) {
    TTestSections sections;
    auto* item = static_cast<TTestSection*>(sections.Add());
    // Add may call the hook more than once, so later counts are taken relative to this one.
    int afterAdd = sections.Updates;
    EXPECT_GE(afterAdd, 1);
    item->SetWidth(80);
    EXPECT_EQ(sections.Updates, afterAdd + 1);
    // Clearing the one item counts as a single update.
    sections.Clear();
    EXPECT_EQ(sections.Updates, afterAdd + 2);
    EXPECT_EQ(sections.Count(), 0);
}

TEST(Collections, AssignCopiesTheItems) {
    TTestSections source;
    static_cast<TTestSection*>(source.Add())->SetText("one");
    static_cast<TTestSection*>(source.Add())->SetText("two");
    TTestHeader header(nullptr);
    // An item present before the assignment; a count of 2 afterwards, not 3, shows the items are
    // replaced rather than appended to.
    header.Sections()->Add();
    // The property's setter, SetSections, calls Assign on the header's own collection, which takes
    // source's items in order, as "two" at index 1 shows.
    SetObjectProp(header, *GetPropInfo(&header, "Sections"), &source);
    ASSERT_EQ(header.Sections()->Count(), 2);
    EXPECT_EQ(static_cast<TTestSection*>(header.Sections()->Items(1))->Text(), "two");
}

TEST(Collections, AssigningAnotherClassRaisesTheAssignError) {
    TTestSections sections;
    TFont font;
    try {
        sections.Assign(font);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // The message names TCollection, not TTestSections.
        EXPECT_EQ(e.Message(), "Cannot assign a TFont to a TCollection");
    }
}

namespace {

class StringListTest : public ::testing::Test {
protected:
    void SetUp() override {
        lines.AddObject("one", &tagA);
        lines.Add("two");
        lines.AddObject("three", &tagB);
    }

    // Declared before lines, so lines is destroyed first and never holds a pointer to a destroyed
    // form.
    TForm tagA{nullptr};
    TForm tagB{nullptr};
    TStringList lines;
};

} // namespace

TEST_F(StringListTest, LinesWithTheirObjects) {
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Strings(2), "three");
    EXPECT_EQ(lines.Objects(0), &tagA);
    EXPECT_EQ(lines.Objects(1), nullptr);
    // IndexOf ignores case and gives -1 when no line matches.
    EXPECT_EQ(lines.IndexOf("TWO"), 1);
    EXPECT_EQ(lines.IndexOf("four"), -1);
}

TEST_F(StringListTest, ReplacingALineKeepsItsObject) {
    // SetStrings changes only the text of a line; its object stays, and SetObjects likewise leaves
    // the text.
    lines.SetStrings(2, "drei");
    EXPECT_EQ(lines.Strings(2), "drei");
    EXPECT_EQ(lines.Objects(2), &tagB);
    lines.SetObjects(2, nullptr);
    EXPECT_EQ(lines.Strings(2), "drei");
}

TEST_F(StringListTest, IndexErrors) {
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // For Strings, Objects, SetStrings, SetObjects and Delete the valid range is 0 to Count - 1,
    // here 0 to 2; Insert also takes Count itself, so 3 would append and 4 is the first failing
    // index.
    const Case cases[] = {
        {[&] { lines.Strings(3); }, "List index out of bounds (3)"},
        {[&] { lines.Strings(-1); }, "List index out of bounds (-1)"},
        {[&] { lines.Objects(3); }, "List index out of bounds (3)"},
        {[&] { lines.SetStrings(3, "x"); }, "List index out of bounds (3)"},
        {[&] { lines.SetStrings(-2, "x"); }, "List index out of bounds (-2)"},
        {[&] { lines.SetObjects(-1, nullptr); }, "List index out of bounds (-1)"},
        {[&] { lines.Insert(4, "x"); }, "List index out of bounds (4)"},
        {[&] { lines.Delete(3); }, "List index out of bounds (3)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListError(c.call), c.message);
    // No failing call changed the list.
    EXPECT_EQ(lines.Count(), 3);
}

TEST_F(StringListTest, InsertAndDelete) {
    // Inserting at Count appends: one, two, three, four.
    lines.Insert(3, "four");
    lines.Insert(0, "zero");
    // With zero at 0 the list is zero, one, two, three, four; deleting index 1 removes one, and
    // three, with tagB, moves to index 2.
    lines.Delete(1);
    EXPECT_EQ(lines.Text(), "zero\r\ntwo\r\nthree\r\nfour\r\n");
    EXPECT_EQ(lines.Objects(2), &tagB);
}

TEST(StringList, TextEndsEveryLineAndSplitsAtAnyLineBreak) {
    TStringList lines;
    EXPECT_EQ(lines.Text(), "");
    struct Case {
        const char* text;
        std::vector<AnsiString> lines;
    };
    // CR, LF and the pair CR LF each end a line, and a break at the end makes no empty last line;
    // in "a\n\rb" the LF comes first, so it and the CR are two breaks around an empty line.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        lines.SetText(c.text);
        std::vector<AnsiString> got;
        for (int i = 0; i < lines.Count(); ++i)
            got.push_back(lines.Strings(i));
        EXPECT_EQ(got, c.lines) << c.text;
    }
    lines.SetText("x\ny");
    // Text writes CR LF after each line whatever break SetText was given, so "x\ny" does not come
    // back as it went in.
    EXPECT_EQ(lines.Text(), "x\r\ny\r\n");
}

TEST(StringList, AMemoHearsEveryChangeOnceAndCopiesAssignedLines) {
    TTestMemo memo(nullptr);
    memo.Lines()->Add("a");
    EXPECT_EQ(memo.LineChanges, 1);
    // Three lines set at once count as one change: 2, not 4.
    memo.Lines()->SetText("x\ny\nz");
    EXPECT_EQ(memo.LineChanges, 2);

    TStringList other;
    other.Add("copied");
    // Found by the lower-case name; SetLines assigns other's lines into the memo's own list, and
    // that assignment counts as one change.
    SetObjectProp(memo, *GetPropInfo(&memo, "lines"), &other);
    EXPECT_EQ(memo.Lines()->Text(), "copied\r\n");
    EXPECT_EQ(memo.LineChanges, 3);
    EXPECT_EQ(PropType(memo, "Lines"), TTypeKind::tkClass);
    // A string list publishes no properties: its lines are reached by index.
    EXPECT_EQ(GetPropInfo(memo.Lines(), "Strings"), nullptr);
}
