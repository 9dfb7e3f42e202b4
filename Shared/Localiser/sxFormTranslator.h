// Keeps a program's open forms in the language in force: the helper beside TranslateForm for a
// program with more than one form, used by choice (a program that translates only its main window
// calls TranslateForm itself).
//
// Add translates a form at once when the localiser is active, so that a form opened after a language
// change shows that language; TranslateForms translates every form still open, after a change. A form
// that is destroyed leaves the list by itself (FreeNotification).
#pragma once

#include "Controls.h"

#include <vector>

class TsxLocalizer;

class TsxFormTranslator : public TComponent {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    // Translates with the localiser given, by default the program-wide one.
    explicit TsxFormTranslator(TComponent* owner, TsxLocalizer* localizer = nullptr);

    // Keeps Form (once) and translates it at once.
    void Add(TForm* Form);
    // Forgets Form; its texts stay as they are.
    void Remove(TForm* Form);
    // Translates every form kept, in the order they came.
    void TranslateForms() const;

    int Count() const { return static_cast<int>(forms_.size()); }
    // The form at index; outside 0 to Count() - 1 raises EListError "List index out of bounds (%d)".
    TForm* Forms(int index) const;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TsxLocalizer& Localizer() const;

    TsxLocalizer* localizer_;
    std::vector<TForm*> forms_;
};
