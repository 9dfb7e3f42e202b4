/*
 * Walks a dotted property path from a root component and writes a text to the string property or
 * list line it ends at. SetPropertyText cuts the path at each dot and lets SplitIndex strip an
 * optional bracketed index. The first segment is resolved to a component, each middle one to a
 * persistent object, and the last name and index go to WriteText.
 */
#include "sxPropertyPath.h"

#include "ComponentStrings.h"
#include "Exceptions.h"

void SplitIndex(AnsiString& Segment, std::int32_t& Index) {
    Index = -1;
    const std::size_t open = Segment.find('[');
    if (open == AnsiString::npos)
        return;
    // rest is read before Segment is reassigned, because open is an offset into the untrimmed
    // segment; for example "Columns[ 2 ]" gives Segment "Columns", rest "2 ]" and Index 2.
    const AnsiString rest = rtl::Trim(std::string_view(Segment).substr(open + 1));
    Segment = rtl::Trim(std::string_view(Segment).substr(0, open));
    const std::size_t close = rest.find(']');
    if (close == AnsiString::npos)
        throw Exception(SInvalidPropertyPath);
    Index = rtl::StrToInt(rtl::TrimView(std::string_view(rest).substr(0, close)));
}

namespace {

// The last step: writes Text to Instance's property Name, or with an index to a line of Instance.
void WriteText(TPersistent* Instance, std::string_view Name, std::int32_t Index, std::string_view Text) {
    if (Instance == nullptr)
        return;
    if (Index == -1) {
        const TPropInfo& info = FindPropInfo(*Instance, Name);
        if (IsStringKind(info.Kind()))
            SetStrProp(*Instance, info, AnsiString(Text));
        return;
    }
    if (!Instance->InheritsFrom(TStrings::ClassInfo))
        return;
    auto& lines = static_cast<TStrings&>(*Instance);
    // A negative index passes this test and reaches SetStrings, where its failure is caught.
    if (Index < lines.Count()) {
        try {
            lines.SetStrings(Index, AnsiString(Text));
        } catch (const Exception&) {
            // A line that cannot be replaced (a negative index) is passed over.
        }
    }
}

} // namespace

void SetPropertyText(TComponent* Root, std::string_view Path, std::string_view Text) {
    if (Root == nullptr || Path.empty())
        return;
    TPersistent* instance = nullptr;
    AnsiString name;
    std::int32_t index = -1;
    std::size_t position = 0;
    while (position <= Path.size()) {
        const std::size_t dot = Path.find('.', position);
        const bool last = dot == std::string_view::npos;
        name.assign(Path.substr(position, last ? std::string_view::npos : dot - position));
        // On the last segment position moves past the end so the loop stops after it; a trailing
        // dot yields an empty name and returns at the next test.
        position = last ? Path.size() + 1 : dot + 1;
        SplitIndex(name, index);
        if (name.empty())
            return;
        if (last && index == -1)
            break;
        if (instance == nullptr) {
            // The index of a component segment plays no part.
            instance = rtl::SameText(name, Root->Name()) ? Root : Root->FindComponent(name);
            continue;
        }
        const TPropInfo* info = GetPropInfo(instance, name);
        // An unknown name ends the walk, and WriteText gets the current instance with this name
        // and index.
        if (info == nullptr)
            break;
        TObject* object = IsObjectKind(info->Kind()) ? GetObjectProp(*instance, *info) : nullptr;
        // Here the index picks a collection item, and Items raises for one out of range.
        if (index >= 0 && object != nullptr && object->InheritsFrom(TCollection::ClassInfo))
            object = static_cast<TCollection*>(object)->Items(index);
        if (object == nullptr || !object->InheritsFrom(TPersistent::ClassInfo))
            return;
        instance = static_cast<TPersistent*>(object);
    }
    WriteText(instance, name, index, Text);
}
