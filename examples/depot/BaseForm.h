// The base of Depot's windows: a header, a close button and a status bar that every window of the
// program has. A language file translates them once, under TDepotBaseForm, for every window
// derived from it.
#pragma once

#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <stdexcept>
#include <string>
#include <string_view>

class TDepotBaseForm : public ui::TUiForm {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    using ui::TUiForm::TUiForm;

    void CloseBTNClick(TObject* Sender);

    // The component of that name and class on the form.
    template <class T> T& Child(std::string_view name) const {
        TComponent* component = FindComponent(name);
        if (component == nullptr || !component->InheritsFrom(T::ClassInfo))
            throw std::logic_error("the form has no component " + std::string(name));
        return static_cast<T&>(*component);
    }
};
