/*
 * Implements the component model's base classes: assignment by asking the source to copy itself,
 * component ownership with a case-insensitive name index and two-way free notifications, owning
 * collections of items, and string lists whose change notices can be held back. A component joins
 * its owner from its constructor through InsertComponent and leaves it from its destructor through
 * RemoveComponent, and each of these sends Notification down the owner's whole tree. Collection
 * items add themselves to items_ when constructed and remove themselves when destroyed, so
 * TCollection::Clear only deletes. TStrings builds its public operations on the abstract
 * Get/Put/InsertObject hooks, which TStringList fills with a vector.
 */
#include "Classes.h"

#include "Assert.h"
#include "ComponentStrings.h"
#include "RuntimeStrings.h"

#include <algorithm>

namespace {

// Being [[noreturn]] lets each index check fall through to the indexing that follows it.
[[noreturn]] void RaiseIndexError(int index) {
    throw EListError(SListIndexError, {index});
}

// ASCII only: "_a1" passes, "1a" and "a-b" fail. An empty name fails here, so SetName tests for
// empty on its own first.
bool IsIdentifier(std::string_view name) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !letter(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// Listed in TComponent's class record so that a property looked up by name finds its getter and
// setter.
constexpr TPropInfo ComponentProps[] = {
    StrProp<&TComponent::Name, &TComponent::SetName>("Name"),
    IntProp<&TComponent::Tag, &TComponent::SetTag>("Tag"),
};

} // namespace

// A null Create marks a class that cannot be made from its record; CreateComponent and the
// TCollection constructor assert that Create is not null.
constinit const TClassInfo TPersistent::ClassInfo{"TPersistent", &TObject::ClassInfo, nullptr, {}, {}};
constinit const TClassInfo TComponent::ClassInfo{
    "TComponent", &TPersistent::ClassInfo, &ConstructObject<TComponent>, ComponentProps, {}};
constinit const TClassInfo TCollectionItem::ClassInfo{
    "TCollectionItem", &TPersistent::ClassInfo, &ConstructObject<TCollectionItem>, {}, {}};
constinit const TClassInfo TCollection::ClassInfo{"TCollection", &TPersistent::ClassInfo, nullptr, {}, {}};
constinit const TClassInfo TStrings::ClassInfo{"TStrings", &TPersistent::ClassInfo, nullptr, {}, {}};
constinit const TClassInfo TStringList::ClassInfo{
    "TStringList", &TStrings::ClassInfo, &ConstructObject<TStringList>, {}, {}};

// ---- TPersistent ----

void TPersistent::Assign(const TPersistent& source) {
    // A class that can copy itself into others overrides AssignTo; a class that can copy from
    // others overrides Assign and falls back to this for sources it does not know.
    source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& dest) const {
    // Reached only when neither side handled the copy; the message arguments are the source's
    // class, then the destination's.
    throw EConvertError(SAssignError, {ClassName(), dest.ClassName()});
}

// ---- TComponent ----

TComponent::TComponent(TComponent* owner) : owner_(nullptr) {
    // owner_ is set by InsertComponent. The owner's Notification(opInsert) runs while this base
    // constructor is still running, so virtual calls on the new component reach TComponent's
    // versions, not a derived class's.
    if (owner != nullptr)
        owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // This component is taken out of the partner's list before the partner is notified, which
    // keeps the both-ways bond consistent while the partner's Notification runs.
    while (freeNotifies_ != nullptr && !freeNotifies_->empty()) {
        TComponent* other = freeNotifies_->back();
        freeNotifies_->pop_back();
        std::erase(*other->freeNotifies_, this);
        other->Notification(this, TOperation::opRemove);
    }
    // Each child's destructor calls RemoveComponent on this component, which pops it from
    // components_; that is what ends the loop.
    while (!components_.empty())
        delete components_.back();
    // The owner is left last, so the owner and siblings hear of the removal after this component's
    // own children are gone.
    if (owner_ != nullptr)
        owner_->RemoveComponent(this);
}

void TComponent::SetName(const AnsiString& value) {
    // The comparison is exact, so a rename that changes only letter case goes on to the checks
    // below.
    if (value == name_)
        return;
    if (!value.empty() && !IsIdentifier(value))
        throw EComponentError(SInvalidName, {value});
    if (owner_ != nullptr && !value.empty()) {
        // Renaming "Button1" to "button1" finds this very component, which is allowed; any other
        // component of that name raises.
        const TComponent* other = owner_->FindComponent(value);
        if (other != nullptr && other != this)
            throw EComponentError(SDuplicateName, {value});
    }
    // Without an owner names_ is not touched: names only have to be unique among one owner's
    // components.
    if (owner_ != nullptr) {
        // The new name may differ from the old one in letter case only: the entry is made anew.
        owner_->names_.erase(name_);
        if (!value.empty())
            owner_->names_.emplace(value, this);
    }
    name_ = value;
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        RaiseIndexError(index);
    // The index was checked above, so the cast to size_t cannot wrap.
    return components_[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty())
        return nullptr;
    auto found = names_.find(name);
    return found == names_.end() ? nullptr : found->second;
}

void TComponent::FreeNotification(TComponent* component) {
    // A null or self request does nothing.
    if (component == nullptr || component == this)
        return;
    for (TComponent* side : {this, component})
        if (side->freeNotifies_ == nullptr)
            side->freeNotifies_ = std::make_unique<std::vector<TComponent*>>();
    // Pairs are always added and removed on both sides together, so checking this side alone finds
    // any duplicate.
    if (std::find(freeNotifies_->begin(), freeNotifies_->end(), component) != freeNotifies_->end())
        return;
    freeNotifies_->push_back(component);
    component->freeNotifies_->push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    // If either list was never made, no bond exists.
    if (component == nullptr || freeNotifies_ == nullptr || component->freeNotifies_ == nullptr)
        return;
    std::erase(*freeNotifies_, component);
    std::erase(*component->freeNotifies_, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // A notice sent to an owner reaches its whole subtree. Example: when B is deleted from a form
    // owning A and B, B is removed from components_ first, then the form forwards (B, opRemove) to
    // A.
    for (TComponent* owned : components_)
        owned->Notification(component, operation);
}

void TComponent::InsertComponent(TComponent* component) {
    components_.push_back(component);
    // Only a named component gets an entry in names_; FindComponent never returns an unnamed one.
    if (!component->name_.empty())
        names_.emplace(component->name_, component);
    // owner_ is set before the notice, so Notification handlers already see the new owner.
    component->owner_ = this;
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    // Owned components mostly leave the last first (the destructor's order).
    auto found = std::find(components_.rbegin(), components_.rend(), component);
    if (found != components_.rend())
        components_.erase(std::next(found).base());
    // Names are unique per owner, ignoring case, so this erases this component's own entry.
    if (!component->name_.empty())
        names_.erase(component->name_);
    component->owner_ = nullptr;
    Notification(component, TOperation::opRemove);
}

TComponent* CreateComponent(const TClassInfo& cls, TComponent& owner) {
    // Create(&owner) runs ConstructObject, which passes owner to the constructor; the new
    // component has joined owner, which owns it, before it is returned.
    rtl::Assert(cls.Create != nullptr && cls.InheritsFrom(TComponent::ClassInfo), cls.Name);
    return static_cast<TComponent*>(cls.Create(&owner));
}

std::unique_ptr<TComponent> CreateComponent(const TClassInfo& cls) {
    rtl::Assert(cls.Create != nullptr && cls.InheritsFrom(TComponent::ClassInfo), cls.Name);
    // With a null owner the component belongs to no one, so the unique_ptr is its only owner.
    return std::unique_ptr<TComponent>(static_cast<TComponent*>(cls.Create(nullptr)));
}

// ---- TCollectionItem, TCollection ----

TCollectionItem::TCollectionItem(TCollection* collection) : collection_(collection) {
    if (collection_ != nullptr)
        collection_->items_.push_back(this);
}

TCollectionItem::~TCollectionItem() {
    if (collection_ != nullptr) {
        // During the collection's destruction collection_ is already null, so this step and its
        // Update are skipped.
        std::erase(collection_->items_, this);
        collection_->Update(nullptr);
    }
}

int TCollectionItem::Index() const {
    if (collection_ == nullptr)
        return -1;
    const auto& items = collection_->items_;
    // A linear search: the cost grows with the collection's size.
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::Changed(bool allItems) {
    if (collection_ != nullptr)
        collection_->Update(allItems ? nullptr : this);
}

TCollection::TCollection(const TClassInfo& itemClass) : itemClass_(&itemClass) {
    // Add relies on Create building a TCollectionItem, which this assertion checks once, here.
    rtl::Assert(itemClass.Create != nullptr && itemClass.InheritsFrom(TCollectionItem::ClassInfo),
                itemClass.Name);
}

TCollection::~TCollection() {
    // The items must not report to a collection that is half gone.
    for (TCollectionItem* item : items_)
        item->collection_ = nullptr;
    // Each item is popped before it is deleted, so the loop moves on without help from the item's
    // destructor.
    while (!items_.empty()) {
        TCollectionItem* item = items_.back();
        items_.pop_back();
        delete item;
    }
}

TCollectionItem* TCollection::Add() {
    // Create(this) constructs the item with this collection, and that constructor appends it.
    auto* item = static_cast<TCollectionItem*>(itemClass_->Create(this));
    Update(nullptr);
    return item;
}

void TCollection::Clear() {
    // Each item's destructor removes it from items_ and calls Update(nullptr), so clearing n items
    // sends n updates.
    while (!items_.empty())
        delete items_.back();
}

TCollectionItem* TCollection::Items(int index) const {
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
    return items_[static_cast<std::size_t>(index)];
}

void TCollection::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TCollection*>(&source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    Clear();
    // Each new item is of this collection's item class and copies itself from the item at the same
    // position; an item class that cannot copy the other raises EConvertError through
    // TPersistent::Assign.
    for (const TCollectionItem* item : other->items_)
        Add()->Assign(*item);
}

void TCollection::Update(TCollectionItem*) {}

// ---- TStrings ----

AnsiString TStrings::Strings(int index) const {
    // The index is checked here, so Get and the other hooks may index without checking.
    CheckIndex(index);
    return Get(index);
}

TObject* TStrings::Objects(int index) const {
    CheckIndex(index);
    return GetObject(index);
}

void TStrings::SetStrings(int index, const AnsiString& value) {
    CheckIndex(index);
    Put(index, value);
}

void TStrings::SetObjects(int index, TObject* value) {
    CheckIndex(index);
    PutObject(index, value);
}

int TStrings::Add(const AnsiString& line) {
    return AddObject(line, nullptr);
}

int TStrings::AddObject(const AnsiString& line, TObject* object) {
    // The index before inserting is the new line's index: appending to 3 lines returns 3.
    int index = Count();
    InsertObject(index, line, object);
    return index;
}

void TStrings::Insert(int index, const AnsiString& line) {
    InsertObject(index, line, nullptr);
}

int TStrings::IndexOf(std::string_view line) const {
    for (int i = 0; i < Count(); ++i)
        if (rtl::SameText(Get(i), line))
            return i;
    return -1;
}

AnsiString TStrings::Text() const {
    AnsiString text;
    for (int i = 0; i < Count(); ++i)
        text.append(Get(i)).append("\r\n");
    return text;
}

void TStrings::SetText(std::string_view value) {
    // The whole replacement sends a single Changed. Traces: "a\r\nb\nc" gives "a", "b", "c";
    // "a\r\n" gives only "a"; "\n\n" gives two empty lines; "a\n\rb" gives "a", "", "b", because
    // an LF followed by a CR counts as two breaks.
    Updating([&] {
        Clear();
        std::size_t start = 0;
        while (start < value.size()) {
            std::size_t end = value.find_first_of("\r\n", start);
            if (end == std::string_view::npos)
                end = value.size();
            Add(AnsiString(value.substr(start, end - start)));
            start = end;
            if (start < value.size() && value[start] == '\r')
                ++start;
            if (start < value.size() && value[start] == '\n')
                ++start;
        }
    });
}

void TStrings::BeginUpdate() {
    ++updateCount_;
}

void TStrings::EndUpdate() {
    // Changed is sent when the count returns to zero, whether or not anything changed meanwhile.
    if (--updateCount_ == 0)
        Changed();
}

void TStrings::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TStrings*>(&source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // Without this, Clear would empty the source before it is copied. Objects are copied as
    // pointers and are not owned by either list.
    if (other == this)
        return;
    Updating([&] {
        Clear();
        for (int i = 0; i < other->Count(); ++i)
            AddObject(other->Get(i), other->GetObject(i));
    });
}

void TStrings::Updating(const std::function<void()>& change) {
    BeginUpdate();
    try {
        // On an exception the count is restored before rethrowing, so later changes are not held
        // back forever.
        change();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::NotifyChanged() {
    if (updateCount_ == 0)
        Changed();
}

void TStrings::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
}

void TStrings::CheckInsertIndex(int index) const {
    // Count itself is accepted, which is how AddObject appends.
    if (index < 0 || index > Count())
        RaiseIndexError(index);
}

// ---- TStringList ----

void TStringList::InsertObject(int index, const AnsiString& line, TObject* object) {
    CheckInsertIndex(index);
    lines_.insert(lines_.begin() + index, Line{line, object});
    NotifyChanged();
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    lines_.erase(lines_.begin() + index);
    NotifyChanged();
}

void TStringList::Clear() {
    // Clearing an empty list sends no change notice.
    if (lines_.empty())
        return;
    lines_.clear();
    NotifyChanged();
}

void TStringList::Put(int index, const AnsiString& value) {
    // Index checked by SetStrings, as for every hook.
    lines_[static_cast<std::size_t>(index)].Text = value;
    NotifyChanged();
}

void TStringList::PutObject(int index, TObject* value) {
    lines_[static_cast<std::size_t>(index)].Object = value;
    NotifyChanged();
}

namespace {

// Makes these three creatable classes findable by name.
const TClassRegistration registrations[] = {
    TClassRegistration{TComponent::ClassInfo},
    TClassRegistration{TCollectionItem::ClassInfo},
    TClassRegistration{TStringList::ClassInfo},
};

} // namespace
