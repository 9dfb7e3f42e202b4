/*
 * Defines the published properties and class records of fonts, controls and forms, with setters
 * that store a value and call the matching hook only when the value really changes. A control owns
 * its font and binds the font's OnChange to its own FontChanged, so changing a font value, or
 * assigning a whole font, reaches the control. The four position properties all go through
 * SetBounds, which compares all four values and calls BoundsChanged once.
 */
#include "Controls.h"

#include "ComponentStrings.h"

namespace {

// Names in TFontStyle's order, so index n names the style that FontStyle puts into bit n.
constexpr const char* FontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// Style is a set property, typed by TypeInfoFontStyles.
constexpr TPropInfo FontProps[] = {
    StrProp<&TFont::Name, &TFont::SetName>("Name"),
    IntProp<&TFont::Size, &TFont::SetSize>("Size"),
    IntProp<&TFont::Color, &TFont::SetColor>("Color"),
    OrdProp<&TFont::Style, &TFont::SetStyle>("Style", TypeInfoFontStyles),
};

// Left, Top, Width and Height are each set through SetBounds, so setting one of them calls
// BoundsChanged at most once.
constexpr TPropInfo ControlProps[] = {
    StrProp<&TControl::Caption, &TControl::SetCaption>("Caption"),
    StrProp<&TControl::Hint, &TControl::SetHint>("Hint"),
    ObjectProp<&TControl::Font, &TControl::SetFont>("Font"),
    BoolProp<&TControl::Visible, &TControl::SetVisible>("Visible"),
    BoolProp<&TControl::Enabled, &TControl::SetEnabled>("Enabled"),
    IntProp<&TControl::Left, &TControl::SetLeft>("Left"),
    IntProp<&TControl::Top, &TControl::SetTop>("Top"),
    IntProp<&TControl::Width, &TControl::SetWidth>("Width"),
    IntProp<&TControl::Height, &TControl::SetHeight>("Height"),
};

} // namespace

constinit const TTypeInfo TypeInfoFontStyle = EnumType("TFontStyle", FontStyleNames);
// The set type's elements are the values of TypeInfoFontStyle.
constinit const TTypeInfo TypeInfoFontStyles = SetType("TFontStyles", TypeInfoFontStyle);

constinit const TClassInfo TFont::ClassInfo{
    "TFont", &TPersistent::ClassInfo, &ConstructObject<TFont>, FontProps, {}};
constinit const TClassInfo TControl::ClassInfo{
    "TControl", &TComponent::ClassInfo, &ConstructObject<TControl>, ControlProps, {}};
// TForm adds no properties; its parent link makes TControl's and TComponent's reachable.
constinit const TClassInfo TForm::ClassInfo{"TForm", &TControl::ClassInfo, &ConstructObject<TForm>, {}, {}};

// ---- TFont ----

template <class T> void TFont::Change(T& field, const T& value) {
    // An equal value is ignored: SetSize(8) on a new font, whose size is 8, calls no OnChange.
    if (field == value)
        return;
    field = value;
    OnChange(this);
}

void TFont::SetName(const AnsiString& value) {
    Change(name_, value);
}
void TFont::SetSize(std::int32_t value) {
    Change(size_, value);
}
void TFont::SetColor(std::int32_t value) {
    Change(color_, value);
}
void TFont::SetStyle(TFontStyles value) {
    Change(style_, value);
}

void TFont::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TFont*>(&source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // The fields are set directly rather than through Change, so exactly one OnChange fires, even
    // when every value was already equal.
    name_ = other->name_;
    size_ = other->size_;
    color_ = other->color_;
    style_ = other->style_;
    OnChange(this);
}

// ---- TControl ----

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
    // The bound object is this control; the font passes itself as the second argument, which the
    // handler ignores and casts the bound object back to reach FontChanged.
    font_->OnChange = {[](TObject& self, TObject*) { static_cast<TControl&>(self).FontChanged(); }, this};
}

void TControl::SetFont(TFont* value) {
    if (value == nullptr)
        throw EConvertError(SAssignError, {"nil", font_->ClassName()});
    // The control keeps its own font and only copies the values, so the caller keeps ownership of
    // value.
    font_->Assign(*value);
}

void TControl::SetCaption(const AnsiString& value) {
    if (value == caption_)
        return;
    caption_ = value;
    TextChanged();
}

void TControl::SetHint(const AnsiString& value) {
    if (value == hint_)
        return;
    hint_ = value;
    HintChanged();
}

void TControl::SetVisible(bool value) {
    if (value == visible_)
        return;
    visible_ = value;
    VisibleChanged();
}

void TControl::SetEnabled(bool value) {
    if (value == enabled_)
        return;
    enabled_ = value;
    EnabledChanged();
}

void TControl::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    // All four values are compared, so a call that changes nothing calls no hook.
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    BoundsChanged();
}

namespace {

const TClassRegistration registrations[] = {
    TClassRegistration{TFont::ClassInfo},
    TClassRegistration{TControl::ClassInfo},
    TClassRegistration{TForm::ClassInfo},
};

} // namespace
