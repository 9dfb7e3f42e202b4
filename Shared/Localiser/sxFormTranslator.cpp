/*
 * Keeps a list of forms and translates each one when it is added and again on each TranslateForms
 * call, using the localiser given at construction or else the program-wide one. A free
 * notification on each kept form lets Notification drop it when it is destroyed, so the list never
 * holds a destroyed form.
 */
#include "sxFormTranslator.h"

#include "RuntimeStrings.h"
#include "sxLocalizer.h"

#include <algorithm>

constinit const TClassInfo TsxFormTranslator::ClassInfo{
    "TsxFormTranslator", &TComponent::ClassInfo, nullptr, {}, {}};

TsxFormTranslator::TsxFormTranslator(TComponent* owner, TsxLocalizer* localizer)
    : TComponent(owner), localizer_(localizer) {}

TsxLocalizer& TsxFormTranslator::Localizer() const {
    // With no localiser given, the program-wide one is looked up at each call rather than once at
    // construction.
    return localizer_ != nullptr ? *localizer_ : *::Localizer();
}

void TsxFormTranslator::Add(TForm* Form) {
    // A null form or one already kept is ignored, so each form is kept and notified only once.
    if (Form == nullptr || std::find(forms_.begin(), forms_.end(), Form) != forms_.end())
        return;
    forms_.push_back(Form);
    Form->FreeNotification(this);
    Localizer().TranslateForm(Form);
}

void TsxFormTranslator::Remove(TForm* Form) {
    // The free notification is dropped only when the form was actually in the list.
    if (std::erase(forms_, Form) > 0)
        Form->RemoveFreeNotification(this);
}

void TsxFormTranslator::TranslateForms() const {
    // A translation may open or close forms (a text's setter can do anything): each one is looked
    // up again before it is translated.
    const std::vector<TForm*> forms = forms_;
    // The loop runs over the copy, so forms added or removed during a translation do not disturb
    // it.
    for (TForm* form : forms)
        if (std::find(forms_.begin(), forms_.end(), form) != forms_.end())
            Localizer().TranslateForm(form);
}

TForm* TsxFormTranslator::Forms(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(SListIndexError, {index});
    return forms_[static_cast<std::size_t>(index)];
}

void TsxFormTranslator::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove)
        std::erase(forms_, component);
}
