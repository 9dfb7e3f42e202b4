/*
 * Reads a form stream into an existing root component: the root record's class must be the root's
 * class or one of its ancestors, and then each record's properties and nested child records are
 * read recursively, with new components owned by the root. Dotted property paths walk object
 * properties, while references to components are kept as fixups and resolved once the stream is
 * read, so a reference may name a component that comes later. TFormLoader keeps every component it
 * makes and deletes them when it is destroyed unless Commit ran, so a read that fails takes them
 * out of the root again. LoadFormFromResources applies one resource per class, from the oldest
 * form ancestor down to the form's own class, through a single loader.
 */
#include "FormLoader.h"

#include "ComponentStrings.h"
#include "FormStream.h"
#include "FormStreamStrings.h"

#include <cstdint>
#include <vector>

namespace {

// Deeper nesting of records or of collections in items is taken as damaged data.
constexpr int kMaxDepth = 64;

// A float property's value: any of the float kinds, or an integer.
double ReadNumber(TFormReader& reader) {
    switch (reader.NextValue()) {
    case TValueKind::Single:
        return reader.ReadSingle();
    case TValueKind::Date:
        return reader.ReadDate();
    case TValueKind::Currency:
        // A currency value is scaled by 10000: a stored 12345 gives 1.2345.
        return static_cast<double>(reader.ReadCurrency()) / 10000.0;
    case TValueKind::Int8:
    case TValueKind::Int16:
    case TValueKind::Int32:
    case TValueKind::Int64:
        return static_cast<double>(reader.ReadInt64());
    default:
        return reader.ReadFloat();
    }
}

class TFormLoader {
public:
    explicit TFormLoader(TComponent& root) : root_(root) {}
    TFormLoader(const TFormLoader&) = delete;
    TFormLoader& operator=(const TFormLoader&) = delete;
    // Unless Commit has been called, deletes the components made, the last first.
    ~TFormLoader();

    void Read(TStream& stream);
    // The components already belong to the root; clearing the list only stops the destructor from
    // deleting them.
    void Commit() { created_.clear(); }

private:
    // A component reference waiting for resolution: the property to set on Instance and the dotted
    // name of its target.
    struct TFixup {
        TObject* Instance;
        const TPropInfo* Info;
        AnsiString Name;
    };

    void ReadRoot(TFormReader& reader);
    void ReadObject(TFormReader& reader, TComponent& parent, int depth);
    void ReadBody(TFormReader& reader, TComponent& component, int depth);
    void ReadProperty(TFormReader& reader, TObject& instance, int depth);
    void ReadValue(TFormReader& reader, TObject& instance, const TPropInfo& info, int depth);
    void ReadCollection(TFormReader& reader, TCollection& collection, int depth);
    static void ReadStrings(TFormReader& reader, TStrings& strings);
    void ResolveFixups();

    TComponent& root_;
    std::vector<TComponent*> created_;
    std::vector<TFixup> fixups_;
};

TFormLoader::~TFormLoader() {
    // Each delete takes the component out of the root through its destructor, last made first.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
        delete *it;
}

void TFormLoader::Read(TStream& stream) {
    TFormReader reader(stream);
    reader.ReadSignature();
    // created_ is kept across calls, so every stream read by this loader is rolled back together;
    // fixups are resolved for each stream on its own.
    fixups_.clear();
    ReadRoot(reader);
    ResolveFixups();
}

void TFormLoader::ReadRoot(TFormReader& reader) {
    reader.ReadPrefix();
    const AnsiString className = reader.ReadStr();
    const AnsiString name = reader.ReadStr();
    const TClassInfo* cls = &root_.ClassType();
    // The comparison ignores letter case, so a stream written for an ancestor class applies: a
    // stream for "TForm" matches a root of a class derived from TForm at the second step.
    while (cls != nullptr && !rtl::SameText(cls->Name, className))
        cls = cls->Parent;
    if (cls == nullptr)
        throw EReadError(SFormClassMismatch, {className, root_.ClassName()});
    if (!name.empty())
        root_.SetName(name);
    ReadBody(reader, root_, 0);
}

void TFormLoader::ReadObject(TFormReader& reader, TComponent& parent, int depth) {
    if (depth > kMaxDepth)
        throw EReadError(SFormNestedTooDeeply);
    const TObjectPrefix prefix = reader.ReadPrefix();
    const AnsiString className = reader.ReadStr();
    const AnsiString name = reader.ReadStr();
    TComponent* component;
    // An inherited record names a component already made by an ancestor's stream; only components
    // the root owns directly are searched.
    if ((prefix.Flags & ffInherited) != 0) {
        component = root_.FindComponent(name);
        if (component == nullptr)
            throw EReadError(SInheritedNotFound, {name});
    } else {
        const TClassInfo* cls = FindClass(className);
        if (cls == nullptr || cls->Create == nullptr || !cls->InheritsFrom(TComponent::ClassInfo))
            throw EReadError(SClassNotFound, {className});
        // Every component is owned by the root, whatever record encloses it; SetParentComponent
        // only places it.
        component = CreateComponent(*cls, root_);
        // It is kept before SetName, so a component whose name fails is still deleted on rollback.
        created_.push_back(component);
        if (!name.empty())
            component->SetName(name);
        component->SetParentComponent(&parent);
    }
    ReadBody(reader, *component, depth);
}

void TFormLoader::ReadBody(TFormReader& reader, TComponent& component, int depth) {
    // A body holds two lists in turn: properties up to an end marker, then child records up to
    // another.
    while (!reader.EndOfList())
        ReadProperty(reader, component, depth);
    reader.ReadListEnd();
    while (!reader.EndOfList())
        ReadObject(reader, component, depth + 1);
    reader.ReadListEnd();
}

void TFormLoader::ReadProperty(TFormReader& reader, TObject& instance, int depth) {
    const AnsiString path = reader.ReadStr();
    if (reader.NextValue() == TValueKind::Binary) {
        // Binary values are read past and not applied.
        reader.SkipValue();
        return;
    }
    TObject* target = &instance;
    std::string_view rest = path;
    for (std::size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        // Each segment before a dot must be an object property with a value: "Font.Size" reads
        // Size into the control's font.
        const TPropInfo* info = GetPropInfo(target, rest.substr(0, dot));
        if (info == nullptr)
            throw EPropertyError(SUnknownProperty, {path});
        if (info->Kind() != TTypeKind::tkClass)
            throw EPropertyError(SInvalidPropertyPath);
        target = GetObjectProp(*target, *info);
        if (target == nullptr)
            throw EPropertyError(SInvalidPropertyPath);
        rest.remove_prefix(dot + 1);
    }
    // "Strings" on a string list is not a property of its own; it names the list of lines.
    if (target->InheritsFrom(TStrings::ClassInfo) && rtl::SameText(rest, "Strings")) {
        ReadStrings(reader, static_cast<TStrings&>(*target));
        return;
    }
    const TPropInfo* info = GetPropInfo(target, rest);
    if (info == nullptr)
        throw EPropertyError(SUnknownProperty, {path});
    ReadValue(reader, *target, *info, depth);
}

void TFormLoader::ReadValue(TFormReader& reader, TObject& instance, const TPropInfo& info, int depth) {
    switch (info.Kind()) {
    case TTypeKind::tkInteger:
        SetOrdProp(instance, info, reader.ReadInt64());
        break;
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkBool:
        // The identifier reading takes the Boolean kinds as the words False and True.
        SetEnumProp(instance, info, reader.ReadIdent());
        break;
    // Ordinals are limited to 0 through 63 so that the shift fits in 64 bits: {fsBold,
    // fsUnderline} gives ordinals 0 and 2, so mask 5.
    case TTypeKind::tkSet: {
        std::int64_t mask = 0;
        for (const AnsiString& element : reader.ReadSet()) {
            const std::int64_t ordinal = GetEnumValue(*info.PropType->ElementType, element);
            if (ordinal < 0 || ordinal > 63)
                throw EPropertyError(SInvalidPropertyElement, {element});
            mask |= std::int64_t{1} << ordinal;
        }
        SetOrdProp(instance, info, mask);
        break;
    }
    case TTypeKind::tkFloat:
        SetFloatProp(instance, info, ReadNumber(reader));
        break;
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
        SetStrProp(instance, info, reader.ReadString());
        break;
    case TTypeKind::tkWString:
        SetWideStrProp(instance, info, reader.ReadWideString());
        break;
    case TTypeKind::tkClass: {
        // Only a collection can be read as an object value, into the object the property already
        // holds; the loader never replaces that object.
        TObject* object = GetObjectProp(instance, info);
        if (reader.NextValue() != TValueKind::Collection || object == nullptr ||
            !object->InheritsFrom(TCollection::ClassInfo))
            throw EReadError(SInvalidPropertyValue);
        ReadCollection(reader, static_cast<TCollection&>(*object), depth);
        break;
    }
    case TTypeKind::tkComponentRef:
        if (reader.NextValue() == TValueKind::Nil) {
            reader.ReadNil();
            SetObjectProp(instance, info, nullptr);
        } else {
            // Resolved after the whole stream is read, because the target may appear later in it.
            fixups_.push_back({&instance, &info, reader.ReadIdent()});
        }
        break;
    case TTypeKind::tkMethod:
        if (reader.NextValue() == TValueKind::Nil) {
            reader.ReadNil();
            SetMethodProp(instance, info, {});
        } else {
            const AnsiString name = reader.ReadIdent();
            // A handler name is looked up on the root at once, not deferred.
            const TNotifyEvent event = MethodByName(root_, name);
            if (!event)
                throw EReadError(SMethodNotFound, {name});
            SetMethodProp(instance, info, event);
        }
        break;
    }
}

void TFormLoader::ReadCollection(TFormReader& reader, TCollection& collection, int depth) {
    if (depth > kMaxDepth)
        throw EReadError(SFormNestedTooDeeply);
    reader.ReadCollectionBegin();
    // The stream's items replace the existing ones rather than being added to them.
    collection.Clear();
    while (!reader.EndOfList()) {
        // An item may be preceded by its stored index, which the order of the items makes redundant.
        switch (reader.NextValue()) {
        case TValueKind::Int8:
        case TValueKind::Int16:
        case TValueKind::Int32:
            reader.ReadInteger();
            break;
        default:
            break;
        }
        reader.ReadListBegin();
        TCollectionItem& item = *collection.Add();
        while (!reader.EndOfList())
            ReadProperty(reader, item, depth + 1);
        reader.ReadListEnd();
    }
    reader.ReadListEnd();
}

void TFormLoader::ReadStrings(TFormReader& reader, TStrings& strings) {
    reader.ReadListBegin();
    // The list reports a single change at the end, and its update count is restored if reading
    // fails.
    strings.BeginUpdate();
    try {
        strings.Clear();
        while (!reader.EndOfList())
            strings.Add(reader.ReadString());
        reader.ReadListEnd();
    } catch (...) {
        strings.EndUpdate();
        throw;
    }
    strings.EndUpdate();
}

void TFormLoader::ResolveFixups() {
    for (const TFixup& fixup : fixups_) {
        TComponent* component = &root_;
        std::string_view rest = fixup.Name;
        while (component != nullptr) {
            const std::size_t dot = rest.find('.');
            // For "Frame1.Button1" the walk looks up Frame1 on the root, then Button1 on Frame1;
            // without a dot, substr takes the whole rest.
            component = component->FindComponent(rest.substr(0, dot));
            if (dot == std::string_view::npos)
                break;
            rest.remove_prefix(dot + 1);
        }
        if (component == nullptr)
            throw EReadError(SReferenceNotFound, {fixup.Name, fixup.Info->Name});
        SetObjectProp(*fixup.Instance, *fixup.Info, component);
    }
    fixups_.clear();
}

} // namespace

void ReadForm(TComponent& root, TStream& stream) {
    TFormLoader loader(root);
    loader.Read(stream);
    // An exception thrown by Read skips Commit, so the loader's destructor deletes the components
    // it made.
    loader.Commit();
}

bool LoadFormFromResources(TForm& form, os::ModuleHandle module) {
    std::vector<const TClassInfo*> chain;
    // The chain stops before TForm, so a plain TForm has no resources and the function returns
    // false.
    for (const TClassInfo* cls = &form.ClassType(); cls != nullptr && cls != &TForm::ClassInfo;
         cls = cls->Parent)
        chain.push_back(cls);
    TFormLoader loader(form);
    bool applied = false;
    // Ancestors are read first. For TMain derived from TBase derived from TForm, TBASE is read,
    // then TMAIN, whose inherited records find the components TBASE made.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const AnsiString resource = rtl::UpperCase((*it)->Name);
        const void* data = nullptr;
        std::size_t size = 0;
        // The lookup only tests whether a resource exists; a class without one is skipped.
        if (!os::FindRCData(module, resource, data, size))
            continue;
        TResourceStream stream(module, resource);
        loader.Read(stream);
        applied = true;
    }
    loader.Commit();
    return applied;
}
