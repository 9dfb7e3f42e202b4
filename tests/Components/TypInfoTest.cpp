// Published properties through their records: lookup, every kind's accessors and conversions, and
// the errors.
#include "TestComponents.h"

#include <gtest/gtest.h>

namespace {

class TypInfoTest : public ::testing::Test {
protected:
    // Gives the record of a property of kinds by name; the tests pass only names that exist.
    const TPropInfo& Info(std::string_view name) { return FindPropInfo(kinds, name); }

    TTestKinds kinds{nullptr};
};

} // namespace

TEST_F(TypInfoTest, LooksUpPropertiesWithoutRegardToCaseThroughTheClassChain) {
    // Lookup ignores case, and the record keeps the declared spelling.
    EXPECT_STREQ(GetPropInfo(&kinds, "widetext")->Name, "WideText");
    // Tag is declared on an ancestor and is still found through TTestKinds.
    EXPECT_STREQ(GetPropInfo(&kinds, "TAG")->Name, "Tag");
    EXPECT_EQ(GetPropInfo(&kinds, "Caption"), nullptr);
    // A null instance gives null rather than raising.
    EXPECT_EQ(GetPropInfo(nullptr, "Name"), nullptr);

    TMainForm form(nullptr);
    EXPECT_STREQ(GetPropInfo(&form, "caption")->Name, "Caption");
    // Name is not declared again along the chain: the lookup from TMainForm gives the same record
    // that TComponent's class holds.
    EXPECT_EQ(GetPropInfo(TMainForm::ClassInfo, "name"), GetPropInfo(TComponent::ClassInfo, "Name"));
}

TEST_F(TypInfoTest, PropTypeGivesEachKindAndNamesAnUnknownProperty) {
    struct Case {
        const char* name;
        TTypeKind kind;
    };
    const Case cases[] = {
        {"ShortName", TTypeKind::tkString},
        {"Text", TTypeKind::tkLString},
        {"WideText", TTypeKind::tkWString},
        {"Count", TTypeKind::tkInteger},
        {"Alignment", TTypeKind::tkEnumeration},
        {"Enabled", TTypeKind::tkBool},
        {"Styles", TTypeKind::tkSet},
        {"Ratio", TTypeKind::tkFloat},
        {"Font", TTypeKind::tkClass},
        {"Buddy", TTypeKind::tkComponentRef},
        {"OnChange", TTypeKind::tkMethod},
        {"Name", TTypeKind::tkLString},
    };
    // Name has the same kind as Text; Buddy, a component reference, has a kind apart from Font's
    // tkClass.
    for (const Case& c : cases)
        EXPECT_EQ(PropType(kinds, c.name), c.kind) << c.name;

    try {
        // Unlike GetPropInfo, which gives null for an unknown name, PropType raises.
        PropType(kinds, "Caption");
        FAIL() << "no error";
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Property Caption does not exist");
    }
}

TEST_F(TypInfoTest, StringKindsGoThroughTheSetters) {
    SetStrProp(kinds, Info("Text"), "long text");
    // This overload looks the record up itself, ignoring case.
    SetStrProp(kinds, "shortname", "short");
    EXPECT_EQ(kinds.Text, "long text");
    EXPECT_EQ(kinds.ShortName, "short");
    // Both writes went through the setters, which count into Sets.
    EXPECT_EQ(kinds.Sets, 2);
    EXPECT_EQ(GetStrProp(kinds, Info("Text")), "long text");
    EXPECT_EQ(GetStrProp(kinds, Info("ShortName")), "short");
}

TEST_F(TypInfoTest, AShortStringKeepsItsFirst255Bytes) {
    // Of 300 bytes a short string keeps 255, while a long string keeps all 300.
    SetStrProp(kinds, Info("ShortName"), AnsiString(300, 'x'));
    EXPECT_EQ(kinds.ShortName, AnsiString(255, 'x'));
    SetStrProp(kinds, Info("Text"), AnsiString(300, 'x'));
    EXPECT_EQ(kinds.Text.size(), 300u);
}

// The process runs in code page 1251: these bytes are "Привет".
TEST_F(TypInfoTest, AWideStringGetsTheUtf16FormOfAnAnsiText) {
    const AnsiString cyrillic = "\xCF\xF0\xE8\xE2\xE5\xF2";
    SetStrProp(kinds, Info("WideText"), cyrillic);
    EXPECT_EQ(kinds.WideText, u"Привет");
    // Reading the wide property as ANSI converts back to the code page, giving the bytes that were
    // stored.
    EXPECT_EQ(GetStrProp(kinds, Info("WideText")), cyrillic);
    EXPECT_EQ(GetWideStrProp(kinds, Info("WideText")), u"Привет");

    // UTF-16 stored into an ANSI property is held in the code page and reads back as the same
    // UTF-16.
    SetWideStrProp(kinds, Info("Text"), u"Мир");
    EXPECT_EQ(kinds.Text, "\xCC\xE8\xF0");
    EXPECT_EQ(GetWideStrProp(kinds, Info("Text")), u"Мир");
}

TEST_F(TypInfoTest, OrdinalKindsAsIntegers) {
    SetOrdProp(kinds, Info("Count"), -7);
    // 2 is taCenter's place in the declaration of TAlignment, counting from 0.
    SetOrdProp(kinds, Info("Alignment"), 2);
    SetOrdProp(kinds, Info("Enabled"), 1);
    // The set is held as a bit mask; these two flags together give 5.
    SetOrdProp(kinds, Info("Styles"), FontStyle(TFontStyle::fsBold) | FontStyle(TFontStyle::fsUnderline));
    EXPECT_EQ(kinds.Count, -7);
    EXPECT_EQ(kinds.Alignment, TAlignment::taCenter);
    EXPECT_TRUE(kinds.Enabled);
    EXPECT_EQ(kinds.Styles, 5u);
    EXPECT_EQ(GetOrdProp(kinds, Info("Count")), -7);
    EXPECT_EQ(GetOrdProp(kinds, Info("Alignment")), 2);
    EXPECT_EQ(GetOrdProp(kinds, Info("Enabled")), 1);
    EXPECT_EQ(GetOrdProp(kinds, Info("Styles")), 5);
    // Tag of a fresh component reads 0.
    EXPECT_EQ(GetOrdProp(kinds, Info("Tag")), 0);
}

TEST_F(TypInfoTest, EnumerationsAndBooleansByIdentifier) {
    // Identifiers match without regard to case and read back in their declared spelling.
    SetEnumProp(kinds, Info("Alignment"), "TARIGHTJUSTIFY");
    SetEnumProp(kinds, Info("Enabled"), "True");
    EXPECT_EQ(kinds.Alignment, TAlignment::taRightJustify);
    EXPECT_TRUE(kinds.Enabled);
    EXPECT_EQ(GetEnumProp(kinds, Info("Alignment")), "taRightJustify");
    EXPECT_EQ(GetEnumProp(kinds, Info("Enabled")), "True");

    // ElementType leads from the set type to the enumeration of its elements, where fsStrikeOut
    // has ordinal 3.
    EXPECT_EQ(GetEnumValue(*TypeInfoFontStyles.ElementType, "fsStrikeOut"), 3);
    // An unknown identifier gives -1, and an ordinal past the last, 2, or below 0 gives an empty
    // name.
    EXPECT_EQ(GetEnumValue(TypeInfoAlignment, "taNone"), -1);
    EXPECT_EQ(GetEnumName(TypeInfoAlignment, 3), "");
    EXPECT_EQ(GetEnumName(TypeInfoAlignment, -1), "");

    try {
        SetEnumProp(kinds, Info("Alignment"), "taNone");
        FAIL() << "no error";
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Invalid property element: taNone");
    }
    // The refused identifier left the earlier value.
    EXPECT_EQ(kinds.Alignment, TAlignment::taRightJustify);
}

TEST_F(TypInfoTest, FloatsEventsAndObjects) {
    SetFloatProp(kinds, Info("Ratio"), 0.25);
    EXPECT_EQ(GetFloatProp(kinds, Info("Ratio")), 0.25);

    // An object-valued property gives the object held; GetOrdProp its identity.
    EXPECT_EQ(GetObjectProp(kinds, Info("Font")), kinds.Font.get());
    // The object's pointer as an integer; an unset reference gives 0.
    EXPECT_EQ(GetOrdProp(kinds, Info("Font")), reinterpret_cast<std::intptr_t>(kinds.Font.get()));
    EXPECT_EQ(GetOrdProp(kinds, Info("Buddy")), 0);

    TTestKinds buddy(nullptr);
    // Any component may be the buddy, and null clears the reference.
    SetObjectProp(kinds, Info("Buddy"), &buddy);
    EXPECT_EQ(kinds.Buddy, &buddy);
    SetObjectProp(kinds, Info("Buddy"), nullptr);
    EXPECT_EQ(kinds.Buddy, nullptr);
}

TEST_F(TypInfoTest, ASubObjectIsReachedThroughItsProperty) {
    // The returned object is the font that kinds holds, so writing through it changes kinds.Font.
    TObject* font = GetObjectProp(kinds, Info("Font"));
    SetStrProp(*font, *GetPropInfo(font, "name"), "Arial");
    EXPECT_EQ(kinds.Font->Name(), "Arial");
    EXPECT_EQ(font->ClassType().Name, std::string_view("TFont"));
}

TEST_F(TypInfoTest, WrongKindsReadOnlyPropertiesAndWrongClassesRaise) {
    TFont font;
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // Each case must raise EPropertyError. Buddy refuses a TFont, which is no component, and Font
    // is read-only because TTestKinds gives it a getter and no setter.
    const Case cases[] = {
        {"string from an integer", [&] { GetStrProp(kinds, Info("Count")); }, "Invalid property type: Count"},
        {"string into an object", [&] { SetStrProp(kinds, Info("Font"), "x"); },
         "Invalid property type: Font"},
        {"integer from a string", [&] { GetOrdProp(kinds, Info("Text")); }, "Invalid property type: Text"},
        {"float into an integer", [&] { SetFloatProp(kinds, Info("Count"), 1); },
         "Invalid property type: Count"},
        {"identifier of an integer", [&] { GetEnumProp(kinds, Info("Count")); },
         "Invalid property type: Count"},
        {"object of another class", [&] { SetObjectProp(kinds, Info("Buddy"), &font); },
         "Invalid property type: Buddy"},
        {"read-only object", [&] { SetObjectProp(kinds, Info("Font"), &font); },
         "Property Font is read-only"},
        {"unknown name", [&] { SetStrProp(kinds, "Caption", "x"); }, "Property Caption does not exist"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EPropertyError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
    }
    // The refused TFont left Buddy null.
    EXPECT_EQ(kinds.Buddy, nullptr);
}

TEST(ControlProperties, ReachTheHooksThroughTheSetters) {
    TTestLabel label(nullptr);
    SetStrProp(label, *GetPropInfo(&label, "Caption"), "OK");
    // The same caption set twice reaches TextChanged once, so the setter skips an unchanged value.
    SetStrProp(label, *GetPropInfo(&label, "Caption"), "OK");
    EXPECT_EQ(label.Caption(), "OK");
    EXPECT_EQ(label.TextChanges, 1);
    SetStrProp(label, "Hint", "Help");
    // Hint has its own hook and leaves TextChanges alone.
    SetStrProp(label, "hint", "Help");
    EXPECT_EQ(label.Hint(), "Help");
    EXPECT_EQ(label.HintChanges, 1);
    EXPECT_EQ(label.TextChanges, 1);

    TObject* font = GetObjectProp(label, *GetPropInfo(&label, "Font"));
    // The call goes to the font, yet the label's FontChanged runs.
    SetStrProp(*font, *GetPropInfo(font, "Name"), "Arial");
    EXPECT_EQ(label.FontChanges, 1);

    TFont other;
    other.SetSize(12);
    // other's name was never set, yet the label's goes from "Arial" to "Tahoma", so all of other's
    // values are taken, not only its size; the whole assignment counts as one font change.
    SetObjectProp(label, *GetPropInfo(&label, "Font"), &other);
    EXPECT_EQ(label.Font()->Size(), 12);
    EXPECT_EQ(label.Font()->Name(), "Tahoma");
    EXPECT_EQ(label.FontChanges, 2);

    try {
        // Null given to the font setter raises EConvertError rather than clearing the font.
        label.SetFont(nullptr);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a nil to a TFont");
    }
}
